// While the service does not answer, one action of the user's (a navigation, a click, a key) says
// one failure: every request of a page opened during an outage fails, and its first message is
// the one that counts (the page itself says 加载失败 where its data would be). A click or a key
// is the user doing something (a save, a tick): there the HTTP client's own text only says that a
// request failed, and the page's text about it (a save that kept what the user typed) says more,
// so it may follow the client's once.

let serviceOut = () => false
/** What the action is: 'navigation' (a page opened) or 'input' (a click or a key). */
let actionKind = 'navigation'
/** What the action has said: nothing yet, the client's generic text, or a page's own. */
let said = null

/** How the toasts learn whether the service is out (set once where the HTTP client is built). */
export function setOutageCheck(isOut) {
  serviceOut = isOut
}

/** A new action of the user's begins (`kind`: 'input' or 'navigation'): it may say one failure. */
export function startAction(kind = 'input') {
  actionKind = kind
  said = null
}

/**
 * Whether a failure message may show now (`generic`: the HTTP client's text): during an outage the
 * first one of an action takes its turn, and after a click or a key a page's own text may still
 * follow the client's.
 */
export function mayShowFailure({ generic = false } = {}) {
  if (!serviceOut()) return true
  const kind = generic ? 'generic' : 'own'
  const followsClient = actionKind === 'input' && said === 'generic' && kind === 'own'
  if (said !== null && !followsClient) return false
  said = kind
  return true
}
