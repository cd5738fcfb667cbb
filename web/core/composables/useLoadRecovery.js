// A page whose load failed does not stay failed: it loads again when it is shown again (a page kept
// alive in its tab) and when the service answers again after an outage. A page that loaded well
// and is shown again asks again in place (`revalidate`): what it shows stays until the answer. A
// kept page whose quiet refresh failed (it still shows what it had) is stale: it is asked again in
// place when the service answers again, as a failed page is reloaded.
// While one endpoint stays dead and the rest answer, the service counts as back again and again:
// a failed ask is followed by one wait (RETRY_DELAYS_MS, growing with each failure in a row), never
// by an ask at every answer, until a load of the page succeeds. Shown again, the page asks at
// once; its 重试 calls `reload` itself.
import { getCurrentScope, onScopeDispose, watch } from 'vue'
import { onServiceBack } from '../request/serviceState.js'
import { useShownAgain } from './useShownAgain.js'

/** Waits after each failure in a row before the page is asked again; the last one repeats. */
export const RETRY_DELAYS_MS = Object.freeze([1000, 2000, 4000, 8000, 15000, 30000])

/** The wait after the `failures`-th failure in a row (1 for the first). */
export const retryDelay = (failures) => RETRY_DELAYS_MS[Math.min(Math.max(failures, 1), RETRY_DELAYS_MS.length) - 1]

/**
 * `hasFailed()` tells whether a part of the page is failed (and not loading again already);
 * `reload()` loads the page again; `revalidate()` (optional) refreshes a page that did not fail,
 * quietly; `isStale()` (optional) tells whether a quiet refresh of it failed. Both tests read
 * reactive state: each time one of them turns true counts as one failure, and the wait before the
 * next ask is counted from it. `now`, `setTimer` and `clearTimer` are the clock. Answers `retry`
 * (asks again once the wait due is over, only when something failed or is stale) and `succeeded()`,
 * which the page calls when a load of it succeeded and nothing is failed any more: the waits start
 * from the first again. Outside a component (a plain test) nothing is subscribed. Every
 * registration ends with the page.
 */
export function useLoadRecovery(
  hasFailed,
  reload,
  revalidate = undefined,
  {
    isStale = () => false,
    now = () => Date.now(),
    setTimer = (fn, ms) => setTimeout(fn, ms),
    clearTimer = (id) => clearTimeout(id),
  } = {},
) {
  let failures = 0
  let lastFailure = -Infinity
  let timer = null
  let gone = false
  const wanted = () => hasFailed() || isStale()

  // a failed page loads again whole; a stale one is refreshed in place, keeping what it shows
  function run() {
    if (hasFailed()) reload()
    else revalidate?.()
  }
  function retry() {
    if (gone || timer !== null || !wanted()) return
    const left = failures === 0 ? 0 : lastFailure + retryDelay(failures) - now()
    if (left <= 0) {
      run()
      return
    }
    timer = setTimer(() => {
      timer = null
      if (!gone && wanted()) run()
    }, left)
  }
  function succeeded() {
    failures = 0
    lastFailure = -Infinity
  }

  // counted the moment the page turns failed (or stale), so the wait runs from the failure itself
  const stopCounting = watch(
    wanted,
    (isWanted) => {
      if (!isWanted) return
      failures += 1
      lastFailure = now()
    },
    { flush: 'sync' },
  )

  useShownAgain(() => {
    if (hasFailed()) reload()
    else revalidate?.()
  })
  if (getCurrentScope()) {
    const unsubscribe = onServiceBack(retry)
    onScopeDispose(() => {
      gone = true
      stopCounting()
      unsubscribe()
      if (timer !== null) clearTimer(timer)
      timer = null
    })
  }
  return { retry, succeeded }
}
