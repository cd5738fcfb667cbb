// Copying a text to the clipboard with the page's messages, and the success message the
// recognition pages show.
import { copyText } from '@/modules/personaltask/components/clipboard.js'
import { error, info, warning } from '@/core/mixins/feedback.js'
import { showOneMessage } from '@/core/request/toast.js'

export const success = (message) => showOneMessage({ type: 'success', message })

/** Copies and says so: "复制成功", else the warning "复制失败". */
export async function copyWithMessage(text) {
  if (await copyText(String(text ?? ''))) info('复制成功')
  else warning('复制失败')
}

/** The recognition tool's copy: success "复制成功", else the error "复制失败，请手动复制". */
export async function copyOrAskToCopyByHand(text) {
  if (await copyText(String(text ?? ''))) success('复制成功')
  else error('复制失败，请手动复制')
}
