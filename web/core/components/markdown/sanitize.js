// Markdown from the service or from users renders with raw HTML off and then through DOMPurify, so
// no script, event handler or script address survives; links keep only http and https (and
// in-page anchors), and open in a new window without access to this page.
import MarkdownIt from 'markdown-it'
import DOMPurify from 'dompurify'

const SAFE_LINK = /^(https?:|#)/i

let hooked = false
function purifier() {
  if (!hooked) {
    hooked = true
    DOMPurify.addHook('afterSanitizeAttributes', (node) => {
      if (node.tagName === 'A') {
        const href = node.getAttribute('href') || ''
        if (!SAFE_LINK.test(href.trim())) node.removeAttribute('href')
        else if (!href.startsWith('#')) {
          node.setAttribute('target', '_blank')
          node.setAttribute('rel', 'noopener noreferrer')
        }
      }
    })
  }
  return DOMPurify
}

/** HTML that went through the sanitiser: no scripts, handlers, frames or unsafe addresses. */
export function sanitizeHtml(html) {
  // One root element, so every HTML parser treats the first block alike.
  return purifier().sanitize(`<div class="md-root">${String(html ?? '')}</div>`, {
    USE_PROFILES: { html: true },
    FORBID_TAGS: ['style', 'iframe', 'form', 'object', 'embed', 'svg', 'math'],
    FORBID_ATTR: ['style'],
  })
}

const md = new MarkdownIt({ html: false, linkify: true, breaks: false })

/** Markdown text as safe HTML. */
export function renderMarkdown(text) {
  return sanitizeHtml(md.render(String(text ?? '')))
}
