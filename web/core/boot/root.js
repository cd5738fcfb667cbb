// What the root component connects when it mounts. The shell's entry points (custom reminder
// dialog, "navigate-to", the tray and updater bridges) are connected at once: a tray "自定义..." or
// a quick start that arrives while the first page is still loading must find them in place. Only
// the server-event stream waits for the first navigation, because a pop-up window (known from its
// route) opens none.
import { isInShell } from '@/core/native'
import { connectShell, startShellBridges } from './shell.js'
import { isPopupRoute } from './navigate.js'

/**
 * @param {{router: object, sse?: {connect: Function}, getVisitedViews: () => Array,
 *   openCustomReminder: () => void, loaders: object, inShell?: () => boolean}} ctx
 * @returns {Promise<void>} settles when the stream decision has been made
 */
export function connectRoot({ router, sse, getVisitedViews, openCustomReminder, loaders, inShell = isInShell }) {
  if (inShell()) {
    connectShell({ router, getVisitedViews, openCustomReminder })
    startShellBridges(loaders)
  }
  if (!sse || typeof sse.connect !== 'function') return Promise.resolve()
  return router
    .isReady()
    .catch(() => {})
    .then(() => {
      if (!isPopupRoute(router.currentRoute.value.path)) sse.connect()
    })
}
