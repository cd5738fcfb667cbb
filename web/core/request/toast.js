// Message toasts, of the HTTP layer and of the pages' feedback alike. Only one shows at a time (the
// configuration provider limits toasts to one), and in a burst the last one is the one that
// matters: each new toast closes what is on screen and takes its place. The library forgets a
// closed toast only once its leave transition starts on the next render, and until then it refuses
// any new toast as "over the limit"; so the newest one waits for that render, and a newer one
// arriving meanwhile replaces it.
import { nextTick } from 'vue'
import { ElMessage } from 'element-plus'
import { redactSecrets } from './failure.js'

let pending = null

/** Shows one message (the library's options) in place of any other. */
export function showOneMessage(options) {
  try {
    ElMessage.closeAll()
  } catch {
    // Without a document (a test without DOM) there is nowhere to show it.
    return
  }
  const scheduled = pending !== null
  pending = options
  if (scheduled) return
  nextTick(() => {
    const next = pending
    pending = null
    try {
      ElMessage(next)
    } catch {
      // as above
    }
  })
}

export function showToast(type, text) {
  showOneMessage({ type, message: redactSecrets(String(text)), grouping: false })
}
