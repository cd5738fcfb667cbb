// A question before a change: dismissed shows "已取消"; confirmed runs the request, then what
// follows (a reload), whether the request went through or the HTTP client has shown its failure.
import { confirm } from '@/core/mixins/feedback.js'
import { showToast } from '@/core/request/toast.js'

export async function confirmThen(question, request, after) {
  try {
    await confirm(question)
  } catch {
    showToast('info', '已取消')
    return false
  }
  try {
    await request()
  } catch {
    /* shown by the HTTP client */
  }
  await after?.()
  return true
}
