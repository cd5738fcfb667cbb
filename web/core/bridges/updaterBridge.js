// The updater bridge: publishes `window.__checkForUpdates`, which the tray's check-update item
// runs by injected script. The update check itself loads on demand.
import * as native from '@/core/native'

let initialised = false

export function initUpdaterBridge() {
  if (initialised || !native.isInShell()) return
  initialised = true
  window.__checkForUpdates = async () => {
    try {
      const { manualCheckForUpdates } = await import('./updateCheck.js')
      await manualCheckForUpdates()
    } catch (error) {
      console.error('检查更新失败:', error)
    }
  }
  console.info('更新器桥接已初始化')
}
