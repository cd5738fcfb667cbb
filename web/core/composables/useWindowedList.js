// Draws a long list a window's worth at a time: the first `chunk` records, then another chunk each
// time the end of what is drawn comes near the visible part of the window (the user scrolled or
// paged down). A page of a heavy user's records drew them all at once and froze the window for
// seconds; drawing what the window shows costs the same whatever the list holds.
//
// The end is watched through marker elements (one or several: a board has one per column) seen by
// an IntersectionObserver rooted at the area that scrolls them, with a margin below it.
// WindowedListMore.vue of core/components is the marker a page draws below its list.
import { computed, getCurrentInstance, nextTick, onBeforeUnmount, ref, toValue, watch } from 'vue'

// Two dozen records fill a window of cards (three or four in a row, four rows in view) with some
// ahead; the next chunk follows a frame later while the end is still near. Fifty cards with their
// buttons, tags and bars made at once took a quarter of a second in the program.
export const WINDOW_CHUNK = 24
// how far below the window's edge the end may be for the next chunk to be drawn
const NEAR_END_PX = 600

/**
 * `total`: the number of records (a ref, getter or number). Answers `limit` (how many are drawn;
 * slice with it), `left` (records not drawn yet), `slice(list)`, `watchMarker(el)` (an element below
 * the list; answers the function that stops watching it) and `reset()` (back to one chunk, for a
 * list replaced by another).
 */
export function useWindowedList(total, { chunk = WINDOW_CHUNK } = {}) {
  const limit = ref(chunk)
  const left = computed(() => Math.max(0, toValue(total) - limit.value))
  const markers = new Set()
  const near = new Set()
  // one observer per scroll area the markers sit in: a margin counts only around the observer's
  // root, so the root is the area that scrolls (the window when none does)
  const observers = new Map()
  const observerOf = new Map()

  function seen(entries) {
    for (const entry of entries) {
      if (entry.isIntersecting) near.add(entry.target)
      else near.delete(entry.target)
    }
    if (near.size) drawMore()
  }
  function observerFor(root) {
    if (!observers.has(root))
      observers.set(root, new IntersectionObserver(seen, { root, rootMargin: `0px 0px ${NEAR_END_PX}px 0px` }))
    return observers.get(root)
  }

  // Reports already queued were measured over what was drawn before: they are dropped, and each
  // marker is observed afresh, as a marker still near would not be reported again.
  function observeAfresh() {
    near.clear()
    for (const observer of observers.values()) observer.takeRecords()
    for (const el of markers) {
      observerOf.get(el).unobserve(el)
      observerOf.get(el).observe(el)
    }
  }

  let drawing = false
  // Another chunk while a marker is near, the markers observed afresh once it is drawn.
  async function drawMore() {
    if (drawing || left.value === 0) return
    drawing = true
    limit.value += chunk
    await nextTick()
    drawing = false
    observeAfresh()
  }
  // The same when the list itself changes: a report of the marker at the top of the empty list,
  // delivered once the records had come in, drew a second chunk the window had no room for.
  watch(() => toValue(total), observeAfresh, { flush: 'post' })

  function watchMarker(el) {
    if (typeof IntersectionObserver === 'undefined') return () => {}
    const observer = observerFor(scrollAreaOf(el))
    markers.add(el)
    observerOf.set(el, observer)
    observer.observe(el)
    return () => {
      markers.delete(el)
      near.delete(el)
      observerOf.delete(el)
      observer.unobserve(el)
    }
  }

  function reset() {
    limit.value = chunk
  }

  if (getCurrentInstance()) onBeforeUnmount(() => observers.forEach((observer) => observer.disconnect()))

  return {
    limit,
    left,
    slice: (list) => (list.length > limit.value ? list.slice(0, limit.value) : list),
    watchMarker,
    reset,
  }
}

// The nearest ancestor that scrolls its content, or null for the window. A box that may scroll but
// grows with its content (a card's body) is passed over: its edge is not what the user sees.
function scrollAreaOf(el) {
  for (let node = el.parentElement; node; node = node.parentElement) {
    if (node.scrollHeight > node.clientHeight && /auto|scroll|overlay/.test(getComputedStyle(node).overflowY))
      return node
  }
  return null
}

/**
 * Grouped records cut to `limit` records in all, in order: each group drawn keeps `total` (its
 * whole count, for its heading) and the records under `key` that fit; groups past the cut are left
 * out until the user scrolls to them.
 */
export function sliceGroups(groups, limit, key = 'items') {
  let room = limit
  const drawn = []
  for (const group of groups) {
    if (room <= 0) break
    const records = group[key]
    drawn.push({ ...group, [key]: records.length > room ? records.slice(0, room) : records, total: records.length })
    room -= records.length
  }
  return drawn
}
