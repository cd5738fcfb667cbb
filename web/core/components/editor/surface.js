// Set-up of the editing surface library. It would fetch its optional helpers (highlighting, maths,
// diagrams, formatting, image cropping, full screen) from a public CDN at run time; the program
// runs offline and never runs downloaded code, so those helpers are switched off or pointed at
// nothing, and the surface works with what ships in the bundle.
import { config } from 'md-editor-v3'
import { getBackendBaseUrl } from '@/core/request/base-url.js'

let configured = false

export function configureSurface() {
  if (configured) return
  configured = true
  config({
    editorExtensions: {
      highlight: { js: '', css: {} },
      prettier: { standaloneJs: '', parserMarkdownJs: '' },
      cropper: { js: '', css: '' },
      screenfull: { js: '' },
      mermaid: { js: '' },
      katex: { js: '', css: '' },
      echarts: { js: '' },
    },
  })
}

// Our toolbar words to the surface's; "clear" and "hr" are our own buttons (numbers index them).
const TOOL_NAMES = {
  undo: 'revoke',
  redo: 'next',
  h: 'title',
  bold: 'bold',
  italic: 'italic',
  strikethrough: 'strikeThrough',
  quote: 'quote',
  ul: 'unorderedList',
  ol: 'orderedList',
  table: 'table',
  link: 'link',
  image: 'image',
  code: 'code',
  save: 'save',
  preview: 'preview',
  '|': '-',
}
export const CUSTOM_TOOLS = ['clear', 'hr']

/** "undo redo clear | h bold …" as the surface's toolbar list. */
export function toolbarFor(spec) {
  return String(spec ?? '')
    .split(/\s+/)
    .filter(Boolean)
    .map((word) => (CUSTOM_TOOLS.includes(word) ? CUSTOM_TOOLS.indexOf(word) : TOOL_NAMES[word]))
    .filter((name) => name !== undefined)
}

/** The address of an uploaded editor image (on the service host). */
export function imageAddress(id) {
  return getBackendBaseUrl(`/support/attachment/${encodeURIComponent(id)}/getImage`)
}
