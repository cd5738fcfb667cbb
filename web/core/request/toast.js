// Message toasts: the one place that reaches the component library's messages and notifications.
// Only one toast shows at a time (the application allows one), and every action says one thing:
// - a new message shows at once, replacing the one on screen, whatever either's type: nothing
//   waits behind a warning (a message shown just before the page reloads must be seen);
// - messages of one burst (before the next render) collapse to the newest, except that a failure
//   (error, warning) of the burst shows first and the plain messages (success, info) follow it;
// - the service's message after a change (`fromService`, SERVICE_MESSAGE_HOLD_MS) and the HTTP
//   client's failure text (`generic`, a turn) wait, and for the requests running: when the page
//   says its own text of the action in the meantime, the page's text speaks for the action alone;
// - the service's reason of a refusal (`reason`) waits its turn as the client's text does, but the
//   page's own failure text of the action replaces it only when it says that reason too;
// - a text already on screen or about to show is not shown again, whatever its type;
// - one action says one failure, whatever failed (actions.js).
import { h, nextTick } from 'vue'
import { ElMessage, ElNotification } from 'element-plus'
import { redactSecrets } from './failure.js'
import { mayShowFailure, notePageSpoke, pageHasSpoken, saysReason, whenRequestsIdle } from './actions.js'

/** How long the service's and the client's texts wait for the page's own text of the action. */
export const SERVICE_MESSAGE_HOLD_MS = 300

const FAILURES = new Set(['error', 'warning'])
const isFailure = (options) => FAILURES.has(options?.type)
const sameText = (a, b) => Boolean(a && b) && a.message === b.message

let onScreen = null // { options, handle } of the toast shown
let upcoming = null // the options shown at the next render
let scheduled = false
const afterFailure = [] // plain messages of a burst whose failure shows first
const held = new Set() // the service's and client's texts waiting for the page's own text: { options, timer }

function show() {
  scheduled = false
  const options = upcoming
  upcoming = null
  if (!options) return
  const entry = { options, handle: null }
  try {
    // The component library drops a new message while a closed one still counts as shown (until
    // the next render) and while a message of a page's own is up: make room first.
    ElMessage.closeAll()
    onScreen = entry
    entry.handle = ElMessage({ ...options, onClose: () => closed(entry) })
  } catch {
    // Without a document (a test without DOM) there is nowhere to show it.
    onScreen = null
  }
}

function schedule() {
  if (scheduled) return
  scheduled = true
  nextTick(show)
}

function closed(entry) {
  entry.options.onClose?.()
  if (onScreen !== entry) return // replaced: its successor is on its way
  onScreen = null
  if (!upcoming && afterFailure.length) {
    upcoming = afterFailure.shift()
    schedule()
  }
}

function enqueue(options) {
  if ([onScreen?.options, upcoming, ...afterFailure].some((queued) => sameText(queued, options))) return
  // a failure of this burst shows first; a plain message of the burst follows it
  if (scheduled && isFailure(upcoming) && !isFailure(options)) {
    afterFailure.push(options)
    return
  }
  try {
    ElMessage.closeAll()
  } catch {
    return // no document: nowhere to show it
  }
  if (scheduled && upcoming && !isFailure(upcoming) && isFailure(options)) afterFailure.unshift(upcoming)
  upcoming = options
  onScreen = null
  schedule()
}

// The page spoke: the service's messages held back say nothing more, and after a failure of the
// page's own neither does the client's.
function dropHeld(ownFailure) {
  for (const entry of held) {
    if (isFailure(entry.options) && !ownFailure) continue
    clearTimeout(entry.timer)
    entry.stopWaiting()
    held.delete(entry)
  }
}

function dropHeldGeneric() {
  for (const entry of held) {
    if (entry.reason || !isFailure(entry.options)) continue
    clearTimeout(entry.timer)
    entry.stopWaiting()
    held.delete(entry)
  }
}

// Whether a held text may speak when its turn comes.
function mayStillSpeak({ options, reason }) {
  if (reason) return mayShowFailure({ reason: true, text: options.message })
  return isFailure(options) ? mayShowFailure({ generic: true }) : !pageHasSpoken()
}

// A held text waits its turn (`turnMs`), then for the requests still running (the page says its
// text once they are answered) and a turn more; it speaks unless the page did.
function hold(options, turnMs, { reason = false } = {}) {
  const entry = { options, reason, timer: null, stopWaiting: () => {} }
  const decide = () => {
    held.delete(entry)
    if (mayStillSpeak(entry)) enqueue(options)
  }
  const afterRequests = () => {
    entry.timer = setTimeout(decide, turnMs)
  }
  entry.timer = setTimeout(() => {
    // none running: it speaks now; else a turn after the last one was answered
    let waited = false
    entry.stopWaiting = whenRequestsIdle(() => (waited ? afterRequests() : decide()))
    waited = true
  }, turnMs)
  held.add(entry)
  return entry
}

/**
 * Shows `text` as a toast of `type` (success, info, warning, error); `options` go to the toast as
 * they are (duration, showClose, ...), except `fromService` (the service's message after a change,
 * which the page's own text replaces) and `generic` (the HTTP client's own failure text, which a
 * page's failure text about the same action replaces) and `reason` (the service's reason of a
 * refusal, which a page's failure text replaces only when it says it too). Returns a handle whose close() takes the
 * message away, whether it is on screen or still waiting.
 */
export function showToast(type, text, { fromService = false, generic = false, reason = false, ...options } = {}) {
  const queued = { grouping: false, ...options, type, message: redactSecrets(String(text)) }
  let heldEntry = null
  if (reason) {
    // the service's own words about this refusal say more than the client's generic texts held;
    // they wait a turn too, for a page's text that says them and more
    dropHeldGeneric()
    heldEntry = hold(queued, 0, { reason: true })
  } else if (fromService || generic) {
    if (fromService && pageHasSpoken()) return { close() {} }
    // the page's text about a failure follows the client's at once; its text after a change may
    // take a moment more
    heldEntry = hold(queued, fromService ? SERVICE_MESSAGE_HOLD_MS : 0)
  } else {
    const failure = isFailure(queued)
    // a refusal's reason waiting for its turn speaks for the action, unless this text says it too
    const reasonHeld = [...held].find((entry) => entry.reason)
    if (failure && reasonHeld && !saysReason(queued.message, reasonHeld.options.message)) return { close() {} }
    notePageSpoke()
    dropHeld(failure)
    if (failure && !mayShowFailure({ text: queued.message })) return { close() {} }
    enqueue(queued)
  }
  return {
    close() {
      if (heldEntry && held.delete(heldEntry)) {
        clearTimeout(heldEntry.timer)
        heldEntry.stopWaiting()
      }
      if (upcoming === queued) upcoming = null
      const at = afterFailure.indexOf(queued)
      if (at >= 0) afterFailure.splice(at, 1)
      if (onScreen?.options === queued) onScreen.handle?.close()
    },
  }
}

/**
 * A notice card in a corner with a title (pushed messages, reminders): these stack, unlike toasts.
 * `message` is a text, or a function giving it whose reactive reads keep the card up to date.
 */
export function showNotice({ title, message, ...options }) {
  return ElNotification({
    ...options,
    title: String(title ?? ''),
    message: typeof message === 'function' ? () => h('p', String(message())) : String(message ?? ''),
    dangerouslyUseHTMLString: false,
  })
}
