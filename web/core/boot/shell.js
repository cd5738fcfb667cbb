// What the root component connects inside the desktop shell: the custom-reminder dialog entry
// points and the native events. Every native call goes through web/core/native.
import { START_LOCATION } from 'vue-router'
import * as native from '@/core/native'
import { resolveNavigateTarget } from './navigate.js'

export const SHOW_CUSTOM_REMINDER_EVENT = 'show-custom-reminder'

/**
 * Subscribes to one native event through the bridge. The bridge's `listen` arrives with the
 * shell-bridge layer; until then (and in pop-up windows, where the permission set refuses it)
 * the subscription fails and the caller logs it.
 */
export async function listenNative(event, handler) {
  // Looked up at run time: the bridge module may not offer `listen` yet.
  const listen = Reflect.get(native, 'listen')
  if (typeof listen !== 'function') throw new Error(`event ${event} is not available`)
  return listen(event, handler)
}

/**
 * Connects the shell's entry points to the page.
 * @param {{router: object, getVisitedViews: () => Array, openCustomReminder: () => void}} ctx
 */
export async function connectShell({ router, getVisitedViews, openCustomReminder }) {
  // The shell's injected script calls this global, or dispatches the DOM event when it is missing.
  window.__showCustomReminderDialog = () => openCustomReminder()
  window.addEventListener(SHOW_CUSTOM_REMINDER_EVENT, () => openCustomReminder())

  try {
    await listenNative('show-custom-reminder-dialog', () => openCustomReminder())
  } catch (err) {
    console.error('监听 show-custom-reminder-dialog 事件失败:', err)
  }
  try {
    await listenNative('navigate-to', (event) => {
      const payload = event && typeof event === 'object' && 'payload' in event ? event.payload : event
      const target = resolveNavigateTarget(payload, getVisitedViews())
      if (!target) return
      // While the first page is still on its way (its guard loading settings and menus), a second
      // navigation would be cancelled by the first one's redirect: it goes once the first is done.
      const go = () => router.push(target)
      const pushed = router.currentRoute?.value === START_LOCATION ? router.isReady().then(go) : go()
      pushed.catch((err) => console.error('导航失败:', err))
    })
  } catch (err) {
    console.error('监听 navigate-to 事件失败:', err)
  }
}

/**
 * Starts the updater and tray bridges of the shell. They are separate modules that load on demand;
 * each failure is logged and the page carries on.
 * @param {{updater?: () => Promise<{initUpdaterBridge: Function}>, tray?: () => Promise<{initTrayBridge: Function}>}} loaders
 */
export async function startShellBridges(loaders) {
  if (loaders.updater) {
    try {
      const { initUpdaterBridge } = await loaders.updater()
      await initUpdaterBridge()
    } catch (err) {
      console.error('初始化更新器桥接失败:', err)
    }
  }
  if (loaders.tray) {
    try {
      const { initTrayBridge } = await loaders.tray()
      await initTrayBridge()
    } catch (err) {
      console.error('初始化托盘桥接失败:', err)
    }
  }
}
