// Message toasts: the one place that reaches the component library's messages and notifications.
// Only one toast shows at a time (the application allows one). No message is lost to that:
// - a failure (error or warning) on screen is never replaced by a later plain message (success,
//   info); the plain message waits and shows when the failure closes (its time is up, or the user
//   closed it);
// - otherwise the newest message replaces the one on screen; messages of one burst (before the
//   next render) collapse to the newest, except that plain ones wait behind a failure;
// - a message already on screen or waiting is not added twice.
import { nextTick } from 'vue'
import { ElMessage, ElNotification } from 'element-plus'
import { redactSecrets } from './failure.js'

const FAILURES = new Set(['error', 'warning'])
const isFailure = (options) => FAILURES.has(options?.type)
const sameMessage = (a, b) => Boolean(a && b) && a.type === b.type && a.message === b.message

let onScreen = null // { options, handle } of the toast shown
let upcoming = null // the options shown at the next render
let scheduled = false
const waiting = [] // plain messages held back while a failure shows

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
  if (!upcoming && waiting.length) {
    upcoming = waiting.shift()
    schedule()
  }
}

function enqueue(options) {
  if ([onScreen?.options, upcoming, ...waiting].some((queued) => sameMessage(queued, options))) return options
  const ahead = upcoming ?? onScreen?.options
  if (isFailure(ahead) && !isFailure(options)) {
    waiting.push(options)
    return options
  }
  try {
    ElMessage.closeAll()
  } catch {
    return options // no document: nowhere to show it
  }
  // a plain message about to show steps aside for a failure instead of vanishing
  if (upcoming && !isFailure(upcoming) && isFailure(options)) waiting.unshift(upcoming)
  upcoming = options
  onScreen = null
  schedule()
  return options
}

/**
 * Shows `text` as a toast of `type` (success, info, warning, error); `options` go to the toast as
 * they are (duration, showClose, ...). Returns a handle whose close() takes the message away,
 * whether it is on screen or still waiting.
 */
export function showToast(type, text, options = {}) {
  const queued = enqueue({ grouping: false, ...options, type, message: redactSecrets(String(text)) })
  return {
    close() {
      if (upcoming === queued) upcoming = null
      const at = waiting.indexOf(queued)
      if (at >= 0) waiting.splice(at, 1)
      if (onScreen?.options === queued) onScreen.handle?.close()
    },
  }
}

/** A notice card in a corner with a title (pushed messages, reminders): these stack, unlike toasts. */
export function showNotice({ title, message, ...options }) {
  return ElNotification({
    ...options,
    title: String(title ?? ''),
    message: String(message ?? ''),
    dangerouslyUseHTMLString: false,
  })
}
