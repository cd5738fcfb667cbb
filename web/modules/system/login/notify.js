// Toasts of the account pages. One toast shows at a time; the toast on screen leaves only after
// its close has been rendered, so the new one is shown a moment after closing the old.
import { ElMessage } from 'element-plus'

export function notify(type, text) {
  try {
    ElMessage.closeAll()
  } catch {
    return
  }
  setTimeout(() => ElMessage({ type, message: String(text), grouping: false }), 0)
}
