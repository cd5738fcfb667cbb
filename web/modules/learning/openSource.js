// Opening learning material: only web addresses reach the opener; anything else is refused with
// a warning and nothing is launched.
import { openExternalUrl } from '@/core/bridges/externalUrl.js'
import { isWebUrl } from '@/core/utils/url.js'
import { showToast } from '@/core/request/toast.js'

export const REFUSED_URL = '只能打开 http 或 https 链接'

export async function openSource(url) {
  if (!isWebUrl(url)) {
    showToast('warning', REFUSED_URL)
    return false
  }
  return openExternalUrl(url)
}
