// Copying a text to the clipboard with the page's messages.
import { copyText } from '@/modules/personaltask/components/clipboard.js'
import { showToast } from '@/core/request/toast.js'

/** Copies and says so: "复制成功", else the warning "复制失败". */
export async function copyWithMessage(text) {
  if (await copyText(String(text ?? ''))) showToast('info', '复制成功')
  else showToast('warning', '复制失败')
}

/** The recognition tool's copy: success "复制成功", else the error "复制失败，请手动复制". */
export async function copyOrAskToCopyByHand(text) {
  if (await copyText(String(text ?? ''))) showToast('success', '复制成功')
  else showToast('error', '复制失败，请手动复制')
}
