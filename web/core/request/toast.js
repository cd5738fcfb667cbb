// Message toasts of the HTTP layer. Only one shows at a time (the configuration provider limits
// toasts to one), and in a burst the last one is the one that matters: each new toast closes what
// is on screen and takes its place. The library forgets a closed toast only once its leave
// transition starts on the next render, and until then it refuses any new toast as "over the
// limit"; so the newest text waits for that render, and a newer one arriving meanwhile replaces it.
import { nextTick } from 'vue'
import { ElMessage } from 'element-plus'
import { redactSecrets } from './failure.js'

let pending = null

export function showToast(type, text) {
  const first = pending === null
  pending = { type, message: redactSecrets(String(text)) }
  if (!first) return
  try {
    ElMessage.closeAll()
  } catch {
    // Without a document (a test without DOM) there is nowhere to show it.
  }
  nextTick(() => {
    const next = pending
    pending = null
    try {
      ElMessage({ ...next, grouping: false })
    } catch {
      // as above
    }
  })
}
