// Text helpers shared by every page.

/** "ENTITY_MODEL" and "view_button-type" become "entityModel" and "viewButtonType". */
function toCamelCase(text) {
  return String(text ?? '')
    .toLowerCase()
    .replace(/[-_]+([a-z])/g, (_, letter) => letter.toUpperCase())
}

export const StringUtil = Object.freeze({ toCamelCase })

/** At most n characters; a longer text is cut to n and followed by "……". */
export function abbreviate(text, n) {
  if (text === null || text === undefined || text === '') return ''
  const value = String(text)
  const chars = Array.from(value)
  if (chars.length <= n) return value
  return `${chars.slice(0, Math.max(0, n)).join('')}……`
}

/** "elColorPrimary" gives "el-color-primary". */
export function humpToUnderline(text) {
  if (!text) return ''
  return String(text)
    .replace(/([A-Z])/g, '-$1')
    .toLowerCase()
}

/** "el-color-primary" gives "elColorPrimary". */
export function underlineToHump(text) {
  if (!text) return ''
  return String(text).replace(/-([a-zA-Z])/g, (_, letter) => letter.toUpperCase())
}

/** Text that goes into HTML a chart draws (tooltips, labels) is written as text. */
export function escapeHtml(text) {
  return String(text ?? '').replace(
    /[&<>"']/g,
    (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c],
  )
}
