// How the program was distributed: "msix" (store package), "msi" (installer) or "web" (a plain
// browser). Asked once per page load; the answer is kept.
import * as native from '@/core/native'

let cached = null

export async function getChannel() {
  if (cached) return cached
  if (!native.isInShell()) {
    cached = 'web'
    return cached
  }
  try {
    const answer = await native.distributionChannel()
    cached = answer === 'msix' ? 'msix' : 'msi'
  } catch (error) {
    console.warn('获取分发渠道失败，默认按 msi 处理:', error)
    cached = 'msi'
  }
  return cached
}

export async function isStoreBuild() {
  return (await getChannel()) === 'msix'
}

/** The answer of an earlier `getChannel`, or null. */
export function getCachedChannel() {
  return cached
}
