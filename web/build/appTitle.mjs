// Writes the application title into index.html (%APP_TITLE%) from its one copy, which the page's
// code and the shell's build read as well.
import fs from 'node:fs'

const TITLE_FILE = new URL('../core/constants/app-title.json', import.meta.url)

const escapeHtml = (text) =>
  text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;')

/** index.html with every %APP_TITLE% replaced by the title, escaped for HTML. */
export function withAppTitle(html, title) {
  return html.replaceAll('%APP_TITLE%', escapeHtml(title))
}

/** The Vite plugin. */
export function appTitle() {
  return {
    name: 'app-title',
    transformIndexHtml: (html) => withAppTitle(html, JSON.parse(fs.readFileSync(TITLE_FILE, 'utf8')).title),
  }
}
