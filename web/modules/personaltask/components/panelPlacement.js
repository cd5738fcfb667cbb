// Where the recurrence editor's floating panel and its submenus go, kept inside the viewport.

const MARGIN = 8
const GAP = 4

/** The panel under its trigger (above when it would end too close to the bottom). */
export function placePanel(trigger, panelHeight, viewport) {
  const width = Math.min(Math.max(trigger.width, 240), viewport.width - 2 * MARGIN)
  const left = Math.min(Math.max(trigger.left, MARGIN), viewport.width - MARGIN - width)
  let top = trigger.bottom + GAP
  if (top + panelHeight > viewport.height - MARGIN) top = Math.max(MARGIN, trigger.top - GAP - panelHeight)
  return { width, left, top, maxHeight: viewport.height - 2 * MARGIN }
}

const SUBMENU_WIDTH = 236
const SUBMENU_HEIGHT = 88

/** A group's submenu: right of its row, or left of it when there is no room. */
export function placeSubmenu(row, viewport) {
  const left =
    row.right + SUBMENU_WIDTH + MARGIN > viewport.width ? row.left - MARGIN - SUBMENU_WIDTH : row.right + MARGIN
  const top = Math.min(Math.max(row.top - GAP, MARGIN), viewport.height - SUBMENU_HEIGHT - MARGIN)
  return { left, top }
}
