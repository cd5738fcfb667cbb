// Task pages' message boxes beyond the shared ones: confirmations titled "提示".
import { ElMessageBox } from 'element-plus'

/** Warning box titled "提示" with "确定"/"取消"; resolves on confirm, rejects otherwise. */
export function confirmTip(message, buttons = {}) {
  return ElMessageBox.confirm(message, '提示', { type: 'warning', confirmButtonText: '确定', cancelButtonText: '取消', ...buttons })
}
