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

/** The buttons "确定" and "取消" spelled out, whatever the component library's language. */
export const OK_CANCEL = Object.freeze({ confirmButtonText: '确定', cancelButtonText: '取消' })

/**
 * The page's one confirmation box: a warning titled `title` ("确认" unless given); the other
 * options go to the box as they are (confirmButtonText, cancelButtonText, ...). Resolves on
 * confirm, rejects with "cancel" or "close".
 */
export function confirm(message, { title = '确认', ...options } = {}) {
  return ElMessageBox.confirm(message, title, { type: 'warning', ...options })
}

/** The same box as an answer: true once confirmed, false when cancelled or closed. */
export async function confirmed(message, options) {
  try {
    await confirm(message, options)
    return true
  } catch {
    return false
  }
}

/** Locking mask over `target`; returns a handle with close(). */
export function openLoading(target, text) {
  return ElLoading.service({ target, text, lock: true })
}
