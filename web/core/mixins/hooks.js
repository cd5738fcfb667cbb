// Hook runners shared by the list, dialog and picker composables: a page hook may throw or
// return a rejecting promise, and neither may break the page around it.
import { showToast } from '@/core/request/toast.js'

/** Reasons with which a message box reports that it was dismissed without confirming. */
export const CANCEL_REASONS = ['cancel', 'close']

export function runHookSafely(hook, hookName, context, ...args) {
  if (typeof hook !== 'function') return true
  const report = (err) => console.error(`[mixin] ${hookName} 执行异常:`, err)
  try {
    const result = hook.apply(context, args)
    if (result && typeof result.then === 'function') result.then(undefined, report)
    return true
  } catch (err) {
    report(err)
    return false
  }
}

export function notifyIfCanceled(_context, action, reason) {
  if (CANCEL_REASONS.includes(reason)) {
    showToast('info', '已取消')
    return
  }
  console.error(`[mixin] ${action} 失败:`, reason)
}

export function emitSafely(context, eventName, ...args) {
  try {
    context.emit(eventName, ...args)
  } catch (err) {
    console.error(`[mixin] 事件 ${eventName} 的父级处理器执行异常:`, err)
  }
}
