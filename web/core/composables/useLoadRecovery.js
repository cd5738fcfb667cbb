// A page whose load failed does not stay failed: it loads again when it is shown again (a page kept
// alive in its tab) and when the service answers again after an outage. A page that loaded well
// and is shown again asks again in place (`revalidate`): what it shows stays until the answer.
// While one endpoint stays dead and the rest answer, the service counts as back again and again:
// the page then asks again after a growing wait (RETRY_DELAYS_MS), never at every answer, until a
// load of it succeeds. Shown again, the page asks at once; its 重试 calls `reload` itself.
import { getCurrentScope, onScopeDispose } from 'vue'
import { onServiceBack } from '../request/serviceState.js'
import { useShownAgain } from './useShownAgain.js'

/** Waits between the automatic reloads of a page that stays failed; the last one repeats. */
export const RETRY_DELAYS_MS = Object.freeze([1000, 2000, 4000, 8000, 15000, 30000])

/**
 * `hasFailed()` tells whether a part of the page is failed (and not loading again already);
 * `reload()` loads the page again; `revalidate()` (optional) refreshes a page that did not fail,
 * quietly. `now`, `setTimer` and `clearTimer` are the clock. Answers `retry` (reloads, after the
 * wait due, only when something failed) and `succeeded()`, which the page calls when a load of it
 * succeeded and nothing is failed any more: the waits start from the first again. Outside a
 * component (a plain test) nothing is subscribed. Every registration ends with the page.
 */
export function useLoadRecovery(
  hasFailed,
  reload,
  revalidate = undefined,
  { now = () => Date.now(), setTimer = (fn, ms) => setTimeout(fn, ms), clearTimer = (id) => clearTimeout(id) } = {},
) {
  let tries = 0
  let lastTry = -Infinity
  let timer = null
  let gone = false

  function run() {
    tries += 1
    lastTry = now()
    reload()
  }
  function retry() {
    if (gone || timer !== null || !hasFailed()) return
    const wait = tries === 0 ? 0 : RETRY_DELAYS_MS[Math.min(tries, RETRY_DELAYS_MS.length) - 1]
    const left = lastTry + wait - now()
    if (left <= 0) {
      run()
      return
    }
    timer = setTimer(() => {
      timer = null
      if (!gone && hasFailed()) run()
    }, left)
  }
  function succeeded() {
    tries = 0
    lastTry = -Infinity
  }

  useShownAgain(() => {
    if (hasFailed()) reload()
    else revalidate?.()
  })
  if (getCurrentScope()) {
    const unsubscribe = onServiceBack(retry)
    onScopeDispose(() => {
      gone = true
      unsubscribe()
      if (timer !== null) clearTimer(timer)
      timer = null
    })
  }
  return { retry, succeeded }
}
