// One action of the user's (a navigation, a click, a key) says one failure, whatever failed: a
// refused connection, a gateway's status, the service answering 500. A page opened while the
// service fails has every request fail, and the page itself says 加载失败 where its data would be;
// a click that fails says why once. The page's own text of the action says more than the HTTP
// client's generic one (a save that kept what the user typed), so the client's text waits a turn
// (toast.js) and gives way to it; once an action said a failure, it says no other. Once the page
// said its own text of an action, the service's message about the same action says nothing more.
// A refusal is different: the service said why (a 400 with its message), and no text of the page's
// knows better. The reason waits its turn as the client's text does, and the page's own text of
// the action says nothing, unless it says the reason too (a text that adds what became of the
// user's work).

/**
 * What the action has said: nothing yet (null), the client's generic failure ('generic'), a page's
 * own text ('own'), or a refusal's reason ({ reason: text }).
 */
let failureSaid = null
let pageSpoke = false
/** Requests sent and not yet answered: while some run, the page may still say its own text. */
let inFlight = 0

/** A new action of the user's begins (a navigation, a click, a key): it may say one failure. */
export function startAction() {
  failureSaid = null
  pageSpoke = false
}

/**
 * Whether a page's text says a refusal's reason: it holds the reason, perhaps without the reason's
 * closing punctuation (a page that goes on after it drops that).
 */
export function saysReason(text, reason) {
  const core = String(reason).replace(/[\s。．.！!，,；;]+$/u, '')
  return Boolean(core) && String(text).includes(core)
}

/**
 * Whether a failure message may show now (`generic`: the HTTP client's text; `reason`: the
 * service's reason of a refusal; `text`: the message): the first failure of an action takes its
 * turn, no other follows it, except a page's text that says the reason said before and more.
 */
export function mayShowFailure({ generic = false, reason = false, text = '' } = {}) {
  if (failureSaid === null) {
    failureSaid = reason ? { reason: text } : generic ? 'generic' : 'own'
    return true
  }
  const saysTheReason = !generic && !reason && failureSaid.reason && saysReason(text, failureSaid.reason)
  if (!saysTheReason) return false
  failureSaid = 'own'
  return true
}

/** The page said a text of its own in this action. */
export function notePageSpoke() {
  pageSpoke = true
}

/** Whether the page already said a text of its own in this action (the service's then waits). */
export const pageHasSpoken = () => pageSpoke

/** A request was sent (`requestSettled` when it is answered or failed). */
export function requestSent() {
  inFlight += 1
}

const idleListeners = new Set()

export function requestSettled() {
  inFlight = Math.max(0, inFlight - 1)
  if (inFlight > 0) return
  const listeners = [...idleListeners]
  idleListeners.clear()
  for (const fn of listeners) fn()
}

/**
 * Runs `fn` once no request runs any more (at once when none does): a page waiting for them has
 * not said its text yet. Answers the unsubscribe.
 */
export function whenRequestsIdle(fn) {
  if (inFlight === 0) {
    fn()
    return () => {}
  }
  idleListeners.add(fn)
  return () => idleListeners.delete(fn)
}
