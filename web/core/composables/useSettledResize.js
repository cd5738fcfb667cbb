// Follows the width of an element the way a calendar needs it: once a burst of size changes has
// settled, `onWidthChange()` runs if the width moved by more than half a pixel (a calendar that
// re-measured on every frame of a resize, or on a sub-pixel jitter, would redraw for nothing).
import { onBeforeUnmount, onMounted } from 'vue'

export const SETTLE_MS = 320

/** Observes `elementRef`'s element from mount to unmount. */
export function useSettledResize(elementRef, onWidthChange, { settleMs = SETTLE_MS } = {}) {
  let observer = null
  let lastWidth = 0
  let settle = null
  const widthOf = () => elementRef.value?.getBoundingClientRect().width ?? 0

  onMounted(() => {
    if (typeof ResizeObserver === 'undefined' || !elementRef.value) return
    lastWidth = widthOf()
    observer = new ResizeObserver(() => {
      clearTimeout(settle)
      settle = setTimeout(() => {
        const width = widthOf()
        if (Math.abs(width - lastWidth) > 0.5) {
          lastWidth = width
          onWidthChange()
        }
      }, settleMs)
    })
    observer.observe(elementRef.value)
  })
  onBeforeUnmount(() => {
    observer?.disconnect()
    clearTimeout(settle)
  })
}
