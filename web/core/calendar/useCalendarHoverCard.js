// The hover card of calendar entries: 120 ms after the pointer enters an entry, the card shows
// the model built for it beside the entry; leaving, scrolling anywhere or resizing hides it.
import { getCurrentInstance, nextTick, onBeforeUnmount, reactive } from 'vue'
import { createRequestSeq } from '../helpers/requestSeq.js'

export const HOVER_SHOW_DELAY_MS = 120
const GAP = 8
const MARGIN = 8

/**
 * Where the card goes beside the entry's rectangle: right of it (else left, else against the
 * right margin), below it (else above), then kept inside the window margins.
 */
export function placeHoverCard(rect, size, viewport) {
  const { width, height } = size
  let horizontal = 'right'
  let left = rect.right + GAP
  if (left + width > viewport.width - MARGIN) {
    horizontal = 'left'
    left = rect.left - GAP - width
    if (left < MARGIN) left = viewport.width - MARGIN - width
  }
  let vertical = 'bottom'
  let top = rect.bottom + GAP
  if (top + height > viewport.height - MARGIN) {
    vertical = 'top'
    top = rect.top - GAP - height
  }
  left = Math.min(Math.max(left, MARGIN), Math.max(MARGIN, viewport.width - MARGIN - width))
  top = Math.min(Math.max(top, MARGIN), Math.max(MARGIN, viewport.height - MARGIN - height))
  return { left, top, placement: `${vertical}-${horizontal}` }
}

/**
 * `buildModel(event, info)` gets the hovered entry (FullCalendar's event) and answers a model
 * {title, badge?, rows, detail, detailPreserveLines} or nothing (no card).
 */
export function useCalendarHoverCard(buildModel) {
  const state = reactive({ visible: false, measuring: false, model: null, left: 0, top: 0, placement: 'bottom-right' })
  let cardEl = null
  let timer = null
  const token = createRequestSeq()

  const cancel = () => {
    if (timer) clearTimeout(timer)
    timer = null
    token.next()
  }

  function hideNow() {
    cancel()
    state.visible = false
    state.measuring = false
  }

  function setCardEl(el) {
    cardEl = el || null
  }

  async function show(model, anchor, mine) {
    state.model = model
    state.measuring = true
    state.visible = true
    await nextTick()
    if (!token.isLatest(mine)) return
    const box = cardEl?.getBoundingClientRect?.() || { width: 0, height: 0 }
    const rect = anchor.getBoundingClientRect()
    const place = placeHoverCard(
      rect,
      { width: box.width, height: box.height },
      {
        width: window.innerWidth,
        height: window.innerHeight,
      },
    )
    Object.assign(state, place, { measuring: false })
  }

  function onEventMouseEnter(info) {
    cancel()
    let model = null
    try {
      model = buildModel(info?.event, info)
    } catch (error) {
      console.error(error)
    }
    const anchor = info?.el
    if (!model || !anchor) {
      hideNow()
      return
    }
    const mine = token.current()
    timer = setTimeout(() => {
      timer = null
      if (!token.isLatest(mine)) return
      if (!anchor.isConnected) {
        hideNow()
        return
      }
      show(model, anchor, mine)
    }, HOVER_SHOW_DELAY_MS)
  }

  function onEventMouseLeave() {
    hideNow()
  }

  const onScroll = () => hideNow()
  const onResize = () => hideNow()
  window.addEventListener('scroll', onScroll, true)
  window.addEventListener('resize', onResize)
  const dispose = () => {
    cancel()
    window.removeEventListener('scroll', onScroll, true)
    window.removeEventListener('resize', onResize)
  }
  if (getCurrentInstance()) onBeforeUnmount(dispose)

  return { state, setCardEl, onEventMouseEnter, onEventMouseLeave, hideNow, dispose }
}
