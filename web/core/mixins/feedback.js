// The one place where the mixins reach the component library's messages, boxes and masks,
// so tests can replace it with a recorder.
import { ElLoading, ElMessage, ElMessageBox } from 'element-plus'

export function info(message) {
  ElMessage({ type: 'info', message })
}

export function warning(message) {
  ElMessage({ type: 'warning', message })
}

export function error(message) {
  ElMessage({ type: 'error', message })
}

/** Warning box titled "确认"; resolves on confirm, rejects with "cancel" or "close". */
export function confirm(message, buttons = {}) {
  return ElMessageBox.confirm(message, '确认', { type: 'warning', ...buttons })
}

/** Locking mask over `target`; returns a handle with close(). */
export function openLoading(target, text) {
  return ElLoading.service({ target, text, lock: true })
}
