// Opening outside addresses: with the system's default handler inside the shell, in a new tab in
// a browser. Only http and https addresses open; anything else is refused and logged.
import * as native from '@/core/native'
import { isWebUrl } from '@/core/utils/url.js'

export async function openExternalUrl(url) {
  if (typeof url !== 'string' || url.trim() === '') return false
  if (!isWebUrl(url)) {
    console.warn('只能打开 http 或 https 地址:', url)
    return false
  }
  const address = url.trim()
  if (native.isInShell()) {
    try {
      await native.openUrl(address)
      return true
    } catch (error) {
      console.error('打开外部链接失败:', error)
      return false
    }
  }
  // The new tab gets no handle back to this page.
  window.open(address, '_blank', 'noopener,noreferrer')
  return true
}
