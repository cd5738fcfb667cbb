// The window's one watch of the service (see serviceWatch.js). The HTTP client reports to it; pages
// subscribe with `onServiceBack` without pulling in the client itself.
import { createServiceWatch } from './serviceWatch.js'

let probe = () => Promise.resolve()
const hasDocument = typeof document !== 'undefined'

export const serviceWatch = createServiceWatch({
  probe: () => probe(),
  isHidden: () => hasDocument && document.visibilityState === 'hidden',
  onVisible: (fn) => {
    if (!hasDocument) return
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible') fn()
    })
  },
})

/** How the watch asks the service while it is out (set once where the client is built). */
export function setServiceProbe(fn) {
  probe = fn
}

/** Runs fn each time the service answers again after an outage; answers the unsubscribe. */
export const onServiceBack = (fn) => serviceWatch.onBack(fn)
