// The one place where the mixins reach the component library's messages, boxes and masks,
// so tests can replace it with a recorder.
import { ElLoading, ElMessageBox } from 'element-plus'
import { showOneMessage } from '../request/toast.js'

// One message at a time, the newest one, as the request layer shows its own.
function show(type, message) {
  showOneMessage({ type, message })
}

export function info(message) {
  show('info', message)
}

export function warning(message) {
  show('warning', message)
}

export function error(message) {
  show('error', message)
}

/**
 * Warning box titled "确认" (or `options.title`); resolves on confirm, rejects with "cancel" or
 * "close". Other options (button texts and types) go to the box.
 */
export function confirm(message, options = {}) {
  const { title = '确认', ...buttons } = options
  return ElMessageBox.confirm(message, title, { type: 'warning', ...buttons })
}

/** Locking mask over `target`; returns a handle with close(). */
export function openLoading(target, text) {
  return ElLoading.service({ target, text, lock: true })
}
