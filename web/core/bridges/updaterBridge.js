// The updater bridge: publishes `window.__checkForUpdates`, which the tray's check-update item
// runs by injected script. The update check itself loads on demand.
import * as native from '@/core/native'
import { createSingleFlight } from '@/core/utils/singleFlight.js'

let initialised = false
// One check at a time: a check lasts until its question or answer box is closed, and the tray
// item clicked again meanwhile would open another box over it.
const checks = createSingleFlight()

async function checkOnce() {
  try {
    const { manualCheckForUpdates } = await import('./updateCheck.js')
    await manualCheckForUpdates()
  } catch (error) {
    console.error('检查更新失败:', error)
  }
}

export function initUpdaterBridge() {
  if (initialised || !native.isInShell()) return
  initialised = true
  window.__checkForUpdates = async () => {
    const run = checks.run('check', checkOnce)
    if (!run) {
      console.info('更新检查尚未结束，已忽略')
      return
    }
    await run
  }
  console.info('更新器桥接已初始化')
}
