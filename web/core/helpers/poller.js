// Polling that never has two requests in flight, waits while the window is hidden and ends for
// good when stopped (the page is left). The timers and the visibility listener come from
// @vueuse/core; a poller made inside a component also stops when the component goes.
import { useEventListener, useIntervalFn, useTimeoutFn } from '@vueuse/core'

/** The document's visibility as the poller needs it; tests pass their own. */
export function documentVisibility(doc = globalThis.document) {
  return {
    isHidden: () => doc?.visibilityState === 'hidden',
    subscribe: (listener) => (doc ? useEventListener(doc, 'visibilitychange', listener) : () => {}),
  }
}

/**
 * `load()` runs every `intervalMs`, the first time at start, or `delayMs` after it when given. A
 * tick while the previous load is still running is skipped; ticks while the window is hidden are
 * skipped and a load runs as soon as it shows again. With `afterSettle` each load starts
 * `intervalMs` after the previous one settled instead (a long poll the service holds open passes
 * 0). With `overlap` every tick loads, even while earlier loads still run (a poll that counts its
 * asks, such as a code that expires after so many). After `stop()` nothing more is started;
 * `load` may call it to end the polling itself.
 */
export function createPoller(
  load,
  { intervalMs = 5000, delayMs = 0, afterSettle = false, overlap = false, visibility = documentVisibility() } = {},
) {
  let running = 0
  let stopped = true
  let unsubscribe = null
  const beat = useIntervalFn(() => run(), intervalMs, { immediate: false })
  const next = useTimeoutFn(() => run(), intervalMs, { immediate: false })
  const first = useTimeoutFn(
    () => {
      if (!afterSettle) beat.resume()
      run()
    },
    delayMs,
    { immediate: false },
  )

  async function run() {
    if (stopped || (running > 0 && !overlap) || visibility.isHidden()) return
    running += 1
    try {
      await load()
    } catch {
      // the load reports its own failures; polling goes on
    } finally {
      running -= 1
    }
    if (afterSettle && !stopped) next.start()
  }

  function onVisibilityChange() {
    if (!visibility.isHidden()) run()
  }

  return {
    start() {
      if (!stopped) return
      stopped = false
      unsubscribe = visibility.subscribe(onVisibilityChange)
      if (delayMs > 0) return first.start()
      if (!afterSettle) beat.resume()
      return run()
    },
    stop() {
      stopped = true
      beat.pause()
      next.stop()
      first.stop()
      unsubscribe?.()
      unsubscribe = null
    },
    get inFlight() {
      return running > 0
    },
  }
}
