// A confirmed administrator action: ask, then send; a dismissed box shows "已取消", a failed request
// was already shown by the HTTP client and changes nothing.
import * as feedback from '@/core/mixins/feedback.js'
import { notifyIfCanceled } from '@/core/mixins/hooks.js'

/** Resolves true when the request went through, false otherwise; never rejects. */
export async function confirmThen(question, actionWord, request) {
  try {
    await feedback.confirm(question)
  } catch (reason) {
    notifyIfCanceled(null, actionWord, reason)
    return false
  }
  try {
    await request()
    return true
  } catch {
    return false
  }
}
