// A page whose load failed does not stay failed: it loads again when it is shown again (a page kept
// alive in its tab) and when the service answers again after an outage. A page that loaded well
// and is shown again asks again in place (`revalidate`): what it shows stays until the answer.
import { getCurrentScope, onScopeDispose } from 'vue'
import { onServiceBack } from '../request/serviceState.js'
import { useShownAgain } from './useShownAgain.js'

/**
 * `hasFailed()` tells whether a part of the page is failed (and not loading again already);
 * `reload()` loads the page again; `revalidate()` (optional) refreshes a page that did not fail,
 * quietly. Answers `retry`, which reloads only when something failed. Outside a component (a plain
 * test) nothing is subscribed.
 */
export function useLoadRecovery(hasFailed, reload, revalidate = undefined) {
  const retry = () => {
    if (hasFailed()) reload()
  }
  useShownAgain(() => {
    if (hasFailed()) reload()
    else revalidate?.()
  })
  if (getCurrentScope()) onScopeDispose(onServiceBack(retry))
  return retry
}
