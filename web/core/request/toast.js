// Message toasts. Only one shows at a time: a new one closes whatever is on screen, so a burst
// of messages leaves the last one visible.
import { nextTick } from 'vue'
import { ElMessage } from 'element-plus'
import { redactSecrets } from './failure.js'

let pending = null

/**
 * Shows one message in place of any other. The component library drops a new message while a
 * closed one still counts as shown (until the next render), so the newest one is shown after it.
 */
export function showOneMessage(options) {
  try {
    ElMessage.closeAll()
  } catch {
    return
  }
  const scheduled = pending !== null
  pending = options
  if (scheduled) return
  nextTick(() => {
    const next = pending
    pending = null
    try {
      ElMessage.closeAll()
      ElMessage(next)
    } catch {
      // Without a document (a test without DOM) there is nowhere to show it.
    }
  })
}

export function showToast(type, text) {
  showOneMessage({ type, message: redactSecrets(String(text)), grouping: false })
}
