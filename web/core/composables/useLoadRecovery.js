// A page whose load failed does not stay failed: it loads again when it is shown again (a page kept
// alive in its tab) and when the service answers again after an outage. A page that loaded well is
// left alone; the user's own refresh stays the way to see newer data.
import { getCurrentInstance, getCurrentScope, onActivated, onScopeDispose } from 'vue'
import { onServiceBack } from '../request/serviceState.js'

/**
 * `hasFailed()` tells whether a part of the page is failed (and not loading again already);
 * `reload()` loads the page again. Answers `retry`, which reloads only when something failed.
 * Outside a component (a plain test) nothing is subscribed.
 */
export function useLoadRecovery(hasFailed, reload) {
  const retry = () => {
    if (hasFailed()) reload()
  }
  if (getCurrentInstance()) onActivated(retry)
  if (getCurrentScope()) onScopeDispose(onServiceBack(retry))
  return retry
}
