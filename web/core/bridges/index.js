// The page's bridges to the desktop shell. Each does nothing outside the shell.
export {
  initTrayBridge,
  registerTomatoTray,
  unregisterTomatoTray,
  reportTrayState,
  handleTrayAction,
  TOMATO_ROUTE,
  TRAY_ACTION_EVENT,
} from './trayBridge.js'
export { initUpdaterBridge } from './updaterBridge.js'
export { getChannel, isStoreBuild, getCachedChannel } from './channel.js'
export { openExternalUrl } from './externalUrl.js'
export { submitCustomReminder } from './customReminder.js'
// The update check itself (`manualCheckForUpdates`) loads on demand from ./updateCheck.js.
