// The one place where the pages reach the component library's boxes (confirm, alert, prompt)
// and masks, so tests can replace it with a recorder. Messages are toasts: showToast in
// core/request/toast.js.
import { ElLoading, ElMessageBox } from 'element-plus'
import { notifyIfCanceled } from './hooks.js'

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

/**
 * The confirmed action: asks `question` (the box's `options` as confirm() takes them), then runs
 * `request()`. A dismissed box shows "已取消"; a failed request was already shown by the HTTP
 * client. Resolves true when the request went through, false otherwise; never rejects.
 */
export async function confirmThen(question, request, options) {
  try {
    await confirm(question, options)
  } catch (reason) {
    notifyIfCanceled(null, 'confirm', reason)
    return false
  }
  try {
    await request()
    return true
  } catch {
    return false
  }
}

/** A box that only informs: resolves when closed with its button. */
export function alert(message, title, options) {
  return ElMessageBox.alert(message, title, options)
}

/** A box asking for one text: resolves with { value } on confirm, rejects when cancelled. */
export function prompt(message, title, options) {
  return ElMessageBox.prompt(message, title, options)
}

/**
 * A loading mask with the component library's options: every mask of the page is made here (the
 * `v-loading` directive, the full-window overlays, the import masks). Returns the library's handle.
 */
export function openMask(options) {
  return ElLoading.service(options)
}

/** Locking mask over `target` (the whole window without one); returns a handle with close(). */
export function openLoading(target, text) {
  return openMask({ target, text, lock: true })
}
