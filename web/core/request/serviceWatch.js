// Whether the service answers, as the HTTP client sees it, and the one signal pages recover on:
// "the service answers again". A request that got no answer (network error, time-out) or a
// gateway's 502/503/504 means the service is out; the next answer of any kind after that means it
// is back. A 500 or a 4xx is the service itself answering, so it never counts as an outage.
//
// While the service is out and no page asks it anything, a silent probe asks on its own, with
// growing delays and never while the window is hidden: a page whose first loads failed (the program
// started before the service listened) must not wait for the user to do something.

/** Delays of the probe while the service is out, one after the other; the last one repeats. */
export const PROBE_DELAYS_MS = Object.freeze([1000, 2000, 4000, 8000, 15000, 30000])
/**
 * The service must answer this long before a new outage starts the delays from the first again:
 * one endpoint that keeps failing while the rest answer is then asked ever less often.
 */
export const STEADY_MS = 60000

const OUTAGE_STATUSES = new Set([502, 503, 504])

/**
 * Whether a failed request says that the service is out: the HTTP library got no answer, or a
 * gateway's status. A request the page cancelled, or one that failed before it was sent, says
 * nothing about the service.
 */
export function isOutage(error) {
  if (!error?.isAxiosError || error.code === 'ERR_CANCELED') return false
  const status = error.response?.status
  return status === undefined || OUTAGE_STATUSES.has(status)
}

/**
 * The watch. `probe()` asks the service once (its answer reaches the watch through the client, like
 * any other request's); `setTimer`/`clearTimer` and `now` are the clock; `isHidden()` tells whether
 * the window is hidden and `onVisible(fn)` runs fn each time it is shown again.
 */
export function createServiceWatch({
  probe,
  setTimer = (fn, ms) => setTimeout(fn, ms),
  clearTimer = (id) => clearTimeout(id),
  now = () => Date.now(),
  isHidden = () => false,
  onVisible = () => {},
} = {}) {
  const listeners = new Set()
  let out = false
  let step = 0
  let answeringSince = -Infinity
  let timer = null
  let probing = false
  let waitingForWindow = false

  function schedule() {
    if (!out || timer !== null || probing || waitingForWindow) return
    const delay = PROBE_DELAYS_MS[Math.min(step, PROBE_DELAYS_MS.length - 1)]
    step += 1
    timer = setTimer(() => {
      timer = null
      ask()
    }, delay)
  }

  function ask() {
    if (!out) return
    if (isHidden()) {
      waitingForWindow = true
      return
    }
    probing = true
    Promise.resolve()
      .then(probe)
      .catch(() => {})
      .finally(() => {
        probing = false
        schedule()
      })
  }

  onVisible(() => {
    if (!waitingForWindow) return
    waitingForWindow = false
    ask()
  })

  return {
    /** A request got no answer, or a gateway's outage status. */
    noteOutage() {
      if (!out) {
        out = true
        if (now() - answeringSince >= STEADY_MS) step = 0
      }
      schedule()
    },
    /** The service answered a request (whatever its status). */
    noteAnswer() {
      if (!out) return
      out = false
      answeringSince = now()
      waitingForWindow = false
      if (timer !== null) clearTimer(timer)
      timer = null
      for (const fn of [...listeners]) {
        try {
          fn()
        } catch (error) {
          console.error('服务恢复后的处理失败', error)
        }
      }
    },
    /** True while the service is out. */
    isOut: () => out,
    /** Runs fn each time the service answers again after an outage; answers the unsubscribe. */
    onBack(fn) {
      listeners.add(fn)
      return () => listeners.delete(fn)
    },
  }
}
