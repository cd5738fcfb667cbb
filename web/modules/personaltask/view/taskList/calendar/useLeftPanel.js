// The task calendar's resizable left panel (the long-term list and the collection box): its width
// by dragging, arrow keys or a double click back to the default, stored in local storage and kept
// inside the content area; the calendar is re-measured whenever its room changes.
import { computed, onBeforeUnmount, ref } from 'vue'
import { LEFT_PANEL_STEP, LEFT_PANEL_STORAGE_KEY, clampLeftPanel, leftPanelMax } from '../taskCalendarRules.js'

/**
 * @param {{calendar: () => object|undefined, contentRef: import('vue').Ref<HTMLElement|null>,
 *   calendarBox: import('vue').Ref<HTMLElement|null>, listCount: () => number}} deps
 */
export function useLeftPanel({ calendar, contentRef, calendarBox, listCount }) {
  const panelWidth = ref(null)
  const contentWidth = ref(0)
  const panelMax = computed(() => leftPanelMax(contentWidth.value))
  const panelStyle = computed(() => {
    if (panelWidth.value !== null) return { width: `${panelWidth.value}px` }
    return { width: listCount() === 2 ? '33.333%' : '16.667%' }
  })

  let remeasureTimers = []
  function remeasure() {
    calendar()?.updateSize()
    remeasureTimers.forEach(clearTimeout)
    remeasureTimers = [setTimeout(() => calendar()?.updateSize(), 60), setTimeout(() => calendar()?.updateSize(), 360)]
  }

  function storeWidth(width) {
    panelWidth.value = width
    localStorage.setItem(LEFT_PANEL_STORAGE_KEY, String(Math.round(width)))
  }

  // What the bar between the panel and the calendar does (see PaneSeparator.vue).
  let drag = null
  let dragFrame = 0
  const shownWidth = (e) =>
    panelWidth.value ?? e.currentTarget.previousElementSibling?.getBoundingClientRect().width ?? 0
  const endDrag = () => {
    if (!drag) return
    if (drag.moved && panelWidth.value !== null) storeWidth(panelWidth.value)
    drag = null
    remeasure()
  }
  const separatorEvents = {
    pointerdown(e) {
      if (e.button !== 0) return
      drag = { x: e.clientX, start: shownWidth(e), moved: panelWidth.value !== null }
      e.currentTarget.setPointerCapture?.(e.pointerId)
    },
    pointermove(e) {
      if (!drag) return
      const dx = e.clientX - drag.x
      if (!drag.moved && Math.abs(dx) < 3) return
      drag.moved = true
      panelWidth.value = clampLeftPanel(drag.start + dx, contentWidth.value)
      if (!dragFrame) {
        dragFrame = requestAnimationFrame(() => {
          dragFrame = 0
          calendar()?.updateSize()
        })
      }
    },
    pointerup: endDrag,
    pointercancel: endDrag,
    keydown(e) {
      const step = e.key === 'ArrowLeft' ? -LEFT_PANEL_STEP : e.key === 'ArrowRight' ? LEFT_PANEL_STEP : 0
      if (!step) return
      e.preventDefault()
      storeWidth(clampLeftPanel(shownWidth(e) + step, contentWidth.value))
      remeasure()
    },
    dblclick() {
      panelWidth.value = null
      localStorage.removeItem(LEFT_PANEL_STORAGE_KEY)
      remeasure()
    },
  }

  function measureContent() {
    contentWidth.value = contentRef.value?.getBoundingClientRect().width || 0
    if (panelWidth.value !== null && contentWidth.value) {
      const clamped = clampLeftPanel(panelWidth.value, contentWidth.value)
      if (clamped !== panelWidth.value) storeWidth(clamped)
    }
  }

  /** Takes the stored width (clamped to the content area). */
  function restoreWidth() {
    const stored = Number(localStorage.getItem(LEFT_PANEL_STORAGE_KEY))
    measureContent()
    if (Number.isFinite(stored) && stored > 0) {
      panelWidth.value = stored
      measureContent()
    }
  }

  // When the calendar area changes size (settled for 320 ms) the calendar is re-measured if its
  // width changed, and the panel width is clamped again.
  let observer = null
  let settle = null
  let lastCalendarWidth = 0
  function observeContent() {
    if (typeof ResizeObserver === 'undefined' || !contentRef.value) return
    observer = new ResizeObserver(() => {
      clearTimeout(settle)
      settle = setTimeout(() => {
        const width = calendarBox.value?.getBoundingClientRect().width || 0
        if (Math.abs(width - lastCalendarWidth) > 0.5) {
          lastCalendarWidth = width
          remeasure()
        }
        measureContent()
      }, 320)
    })
    observer.observe(contentRef.value)
  }

  onBeforeUnmount(() => {
    observer?.disconnect()
    clearTimeout(settle)
    remeasureTimers.forEach(clearTimeout)
  })

  return { panelWidth, panelMax, panelStyle, remeasure, restoreWidth, observeContent, separatorEvents }
}
