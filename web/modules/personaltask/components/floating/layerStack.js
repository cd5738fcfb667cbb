// Where a floating side panel of the task detail goes, and which open panels a click or Escape
// closes. Panels stack: a panel opened from another one (a date picker layer from the recurrence
// panel) sits above it, so a click inside the later one must not close the earlier one.

export const LAYER_MARGIN = 12
export const LAYER_GAP = 8
export const LAYER_MIN_WIDTH = 280
export const LAYER_DEFAULT_WIDTH = 336
export const LAYER_ASSUMED_HEIGHT = 480
const FALLBACK_VIEWPORT = Object.freeze({ width: 1024, height: 768 })

const positive = (n) => Number.isFinite(n) && n > 0

/**
 * The layer's box: `{left, top, width, maxHeight}` from the anchor's rectangle, the wanted width,
 * the measured height (assumed until measured) and the window size (1024 × 768 when unknown).
 */
export function placeFloatingLayer({ anchor, width = LAYER_DEFAULT_WIDTH, height, viewport } = {}) {
  const vw = positive(viewport?.width) ? viewport.width : FALLBACK_VIEWPORT.width
  const vh = positive(viewport?.height) ? viewport.height : FALLBACK_VIEWPORT.height
  const a = {
    left: Number(anchor?.left) || 0,
    top: Number(anchor?.top) || 0,
    bottom: Number(anchor?.bottom) || 0,
    width: Number(anchor?.width) || 0,
  }
  const h = positive(height) ? height : LAYER_ASSUMED_HEIGHT

  const wanted = a.width > 0 ? Math.max(a.width, LAYER_MIN_WIDTH) : positive(width) ? width : LAYER_DEFAULT_WIDTH
  const w = Math.min(Math.max(wanted, LAYER_MIN_WIDTH), vw - 2 * LAYER_MARGIN)
  const left = Math.min(Math.max(a.left, LAYER_MARGIN), vw - w - LAYER_MARGIN)

  let top = a.bottom + LAYER_GAP
  if (top + h > vh - LAYER_MARGIN) {
    const above = a.top - LAYER_GAP - h
    top = above >= LAYER_MARGIN ? above : LAYER_MARGIN
  }
  return { left, top, width: w, maxHeight: vh - 2 * LAYER_MARGIN }
}

/**
 * The layers a click closes, from the stack (oldest first) and where the click landed:
 * `insideIndex` is the newest layer holding the target (-1 for none); `exempt` a click inside a
 * pop-up, picker, overlay or message box of the component library, which closes nothing.
 */
export function layersClosedByClick(stack, insideIndex, exempt) {
  if (exempt) return []
  return stack.slice(insideIndex + 1)
}

/** Escape closes only the newest layer. */
export function layerClosedByEscape(stack) {
  return stack.length ? stack[stack.length - 1] : null
}

// Clicks landing in these belong to a pop-up of the component library opened from a layer.
export const LIBRARY_POPUP_SELECTOR =
  '.el-popper, .el-picker-panel, .el-overlay, .el-message-box, .el-select-dropdown, .el-message'

// The open layers of the page, oldest first, each `{element: () => Element, close}`.
const stack = []

function onPointerDown(event) {
  const target = event.target
  const exempt = !!target?.closest?.(LIBRARY_POPUP_SELECTOR)
  let inside = -1
  stack.forEach((entry, i) => {
    if (entry.element()?.contains(target)) inside = i
  })
  for (const entry of layersClosedByClick(stack, inside, exempt).reverse()) entry.close()
}

function onKeyDown(event) {
  if (event.key !== 'Escape' || event.isComposing) return
  // an open select or picker inside the layer takes this Escape for itself
  const target = event.target
  if (target?.closest?.(LIBRARY_POPUP_SELECTOR) || target?.closest?.('[aria-expanded="true"]')) return
  const top = layerClosedByEscape(stack)
  if (!top) return
  event.stopPropagation()
  top.close()
}

/** Puts a layer on the stack; the answer takes it off again. */
export function pushLayer(entry) {
  if (!stack.length) {
    document.addEventListener('mousedown', onPointerDown, true)
    document.addEventListener('keydown', onKeyDown, true)
  }
  stack.push(entry)
  return () => {
    const at = stack.indexOf(entry)
    if (at >= 0) stack.splice(at, 1)
    if (!stack.length) {
      document.removeEventListener('mousedown', onPointerDown, true)
      document.removeEventListener('keydown', onKeyDown, true)
    }
  }
}

/** How many layers are open (the detail card leaves Escape to them while any is). */
export const openLayerCount = () => stack.length
