// While the service does not answer, one action of the user's (a navigation, a click, a key) says
// one failure: every request of a page opened during an outage fails, and its first message is
// the one that counts (the page itself says 加载失败 where its data would be). A page's own text
// of the failure (a save that kept what the user typed) says more than the HTTP client's: the
// client's waits a turn, and is dropped when the page spoke meanwhile.

let serviceOut = () => false
let actionFailed = false

/** How the toasts learn whether the service is out (set once where the HTTP client is built). */
export function setOutageCheck(isOut) {
  serviceOut = isOut
}

/** True while the service does not answer. */
export const isServiceOut = () => serviceOut()

/** A new action of the user's begins: it may say one failure. */
export function startAction() {
  actionFailed = false
}

/** Whether a failure message may show now; the first one of an action during an outage takes its turn. */
export function mayShowFailure() {
  if (!serviceOut()) return true
  if (actionFailed) return false
  actionFailed = true
  return true
}
