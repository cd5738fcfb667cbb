// Message toasts of the HTTP layer. Only one shows at a time: a new one closes whatever is on
// screen, so a burst of failures leaves the last one visible.
import { ElMessage } from 'element-plus'
import { redactSecrets } from './failure.js'

export function showToast(type, text) {
  try {
    ElMessage.closeAll()
    ElMessage({ type, message: redactSecrets(String(text)), grouping: false })
  } catch {
    // Without a document (a test without DOM) there is nowhere to show it.
  }
}
