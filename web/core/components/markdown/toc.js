// The table of contents of rendered Markdown: headings in document order, indented from the
// smallest level found.

/** Headings of a rendered element: [{level, text, anchor, el}] and the base level. */
export function collectHeadings(root) {
  const list = Array.from(root?.querySelectorAll('h1, h2, h3, h4, h5, h6') ?? []).map((el, index) => ({
    level: Number(el.tagName[1]),
    text: el.textContent.trim(),
    anchor: el.getAttribute('data-v-md-heading') || el.id || `heading-${index}`,
    el,
  }))
  const base = list.length ? Math.min(...list.map((h) => h.level)) : 1
  return { list, base }
}

/** Left padding of a contents line in pixels. */
export const tocIndent = (level, base) => (level - base) * 16 + 12

/** The nearest enclosing element that scrolls vertically, or null. */
export function scrollParent(el) {
  for (let node = el?.parentElement; node; node = node.parentElement) {
    const overflow = getComputedStyle(node).overflowY
    if ((overflow === 'auto' || overflow === 'scroll') && node.scrollHeight > node.clientHeight) return node
  }
  return null
}
