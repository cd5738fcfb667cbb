// Polling that never has two requests in flight, waits while the window is hidden and ends for
// good when stopped (the page is left).

/** The document's visibility as the poller needs it; tests pass their own. */
export function documentVisibility(doc = globalThis.document) {
  return {
    isHidden: () => doc?.visibilityState === 'hidden',
    subscribe(listener) {
      doc?.addEventListener('visibilitychange', listener)
      return () => doc?.removeEventListener('visibilitychange', listener)
    },
  }
}

/**
 * `load()` runs at start and then every `intervalMs`. A tick while the previous load is still
 * running is skipped; ticks while the window is hidden are skipped and a load runs as soon as it
 * shows again. After `stop()` nothing more is started.
 */
export function createPoller(load, { intervalMs = 5000, visibility = documentVisibility() } = {}) {
  let timer = null
  let inFlight = false
  let stopped = true
  let unsubscribe = null

  async function run() {
    if (stopped || inFlight || visibility.isHidden()) return
    inFlight = true
    try {
      await load()
    } catch {
      // the load reports its own failures; polling goes on
    } finally {
      inFlight = false
    }
  }

  function onVisibilityChange() {
    if (!visibility.isHidden()) run()
  }

  return {
    start() {
      if (!stopped) return
      stopped = false
      unsubscribe = visibility.subscribe(onVisibilityChange)
      timer = setInterval(run, intervalMs)
      return run()
    },
    stop() {
      stopped = true
      clearInterval(timer)
      timer = null
      unsubscribe?.()
      unsubscribe = null
    },
    get inFlight() {
      return inFlight
    },
  }
}
