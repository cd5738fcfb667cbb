// The one doorway from the page to the desktop shell. The shell injects `window.__orvela` (frozen)
// into the top frame of its own pages:
//   invoke(command, args) -> Promise   resolves with the JSON value, rejects with the error text
//   listen(event, handler) -> Promise<unlisten>   handler gets {event, id, payload}
//   emit(event, payload), label (this window's label), _dispatch (the shell's event entry)
// Every other page module goes through the functions here, so tests replace the global with a fake
// (see ./testing.js) and nothing else in the page knows the global's name.
import { isWebUrl } from '@/core/utils/url.js'

function bridge() {
  try {
    const value = typeof window === 'undefined' ? undefined : window.__orvela
    return value && typeof value === 'object' ? value : null
  } catch {
    return null
  }
}

/** True when the page runs inside the desktop shell (the shell's bridge object is present). */
export function isInShell() {
  return bridge() !== null
}

/** The text of a native failure: the shell rejects with a plain string, other paths with an Error. */
export function errorText(error) {
  if (typeof error === 'string') return error
  if (error && typeof error.message === 'string' && error.message !== '') return error.message
  if (error === undefined || error === null) return ''
  return String(error)
}

/**
 * Runs a native command. Rejects when the page is not inside the shell or the bridge offers no
 * invoke function, so callers have one failure path for "no shell" and "the shell refused".
 */
export function invoke(command, args = {}) {
  const target = bridge()
  if (!target || typeof target.invoke !== 'function') {
    return Promise.reject(new Error(`native command ${command} is not available outside the shell`))
  }
  try {
    return Promise.resolve(target.invoke(command, args))
  } catch (error) {
    return Promise.reject(error)
  }
}

/**
 * Subscribes to a native event. The handler receives the event's payload. Answers a promise of
 * the function that ends the subscription; rejects where the shell refuses events (pop-up windows).
 */
export async function listen(event, handler) {
  const target = bridge()
  if (!target || typeof target.listen !== 'function') {
    throw new Error(`native event ${event} is not available outside the shell`)
  }
  const unlisten = await target.listen(event, (message) => {
    const payload = message && typeof message === 'object' && 'payload' in message ? message.payload : message
    return handler(payload)
  })
  return typeof unlisten === 'function' ? unlisten : () => {}
}

/** This window's label ("main", "notification-<kind>-<seconds>"), or null when unknown. */
export function windowLabel() {
  const target = bridge()
  if (!target) return null
  try {
    const label = target.label
    return typeof label === 'string' && label !== '' ? label : null
  } catch {
    return null
  }
}

export const POPUP_LABEL_PREFIX = 'notification-'
const POPUP_ROUTE = /^#\/notification(?:[?/]|$)/

/**
 * True in the shell's pop-up windows. The label decides; while it is unknown, the pop-up page's
 * address does (the shell opens every pop-up on it).
 */
export function isPopupWindow() {
  if (!isInShell()) return false
  const label = windowLabel()
  if (label !== null) return label.startsWith(POPUP_LABEL_PREFIX)
  try {
    return POPUP_ROUTE.test(window.location.hash || '')
  } catch {
    return false
  }
}

// ---- dialogs ---------------------------------------------------------------------------------

/**
 * Opens the platform's save dialog. Answers the chosen path, or null when the user cancelled.
 * `options.defaultPath` is the suggested path, `options.title` the dialog's title.
 */
export async function saveDialog(options = {}) {
  const args = {}
  if (typeof options.title === 'string') args.title = options.title
  if (typeof options.defaultPath === 'string') args.defaultPath = options.defaultPath
  const chosen = await invoke('dialog|save', args)
  return typeof chosen === 'string' && chosen !== '' ? chosen : null
}

/** Opens the platform's file chooser; answers the chosen path or null. */
export async function openDialog(options = {}) {
  const args = typeof options.title === 'string' ? { title: options.title } : {}
  const chosen = await invoke('dialog|open', args)
  return typeof chosen === 'string' && chosen !== '' ? chosen : null
}

/** Shows a native message box; `kind` is "info", "warning" or "error". */
export function messageDialog(message, { title, kind } = {}) {
  const args = { message: String(message ?? '') }
  if (typeof title === 'string') args.title = title
  if (typeof kind === 'string') args.kind = kind
  return invoke('dialog|message', args)
}

// ---- files and paths -------------------------------------------------------------------------

/** Writes bytes (or a text, as UTF-8) to a path the user chose in the save dialog. */
export function writeFile(path, data) {
  // The bridge speaks JSON: bytes travel as an array of byte values.
  const contents =
    typeof data === 'string' ? data : Array.from(data instanceof Uint8Array ? data : new Uint8Array(data))
  return invoke('fs|write_file', { path, contents })
}

/** The user's downloads folder, or null when the shell cannot name one. */
export async function downloadDir() {
  try {
    const dir = await invoke('core:path|resolve_directory', { directory: 'download' })
    return typeof dir === 'string' && dir !== '' ? dir : null
  } catch {
    return null
  }
}

/** Joins path parts with the platform's separator. */
export function joinPath(...paths) {
  return invoke('core:path|join', { paths: paths.map(String) })
}

/** The folder part of a path. */
export function dirname(path) {
  return invoke('core:path|dirname', { path: String(path) })
}

// ---- outside addresses -----------------------------------------------------------------------

/**
 * Opens a web address with the system's default handler. Only http and https addresses open;
 * anything else rejects without reaching the shell.
 */
export function openUrl(url) {
  if (!isWebUrl(url)) return Promise.reject(new Error(`only http and https addresses are opened: ${url}`))
  return invoke('shell|open', { url: String(url).trim() })
}

// ---- application facts -----------------------------------------------------------------------

export function appVersion() {
  return invoke('core:app|version')
}

/** "msix" or "msi" as the shell answers it (see bridges/channel for the cached page-side rule). */
export function distributionChannel() {
  return invoke('get_distribution_channel')
}

// ---- updater ---------------------------------------------------------------------------------

export const UPDATER_PROGRESS_EVENT = 'updater-progress'

/** Asks the update client for a newer release: null, or {updateId, version, currentVersion, notes, pubDate}. */
export async function checkForUpdate() {
  const answer = await invoke('updater|check')
  return answer && typeof answer === 'object' ? answer : null
}

/**
 * Downloads, verifies and stages the release of a check. `onProgress` receives the client's
 * {event: "Started"|"Progress"|"Finished", data} reports while the download runs; without event
 * support the download still runs, only without reports.
 */
export async function downloadAndInstallUpdate(updateId, onProgress) {
  let unlisten = null
  if (typeof onProgress === 'function') {
    try {
      unlisten = await listen(UPDATER_PROGRESS_EVENT, onProgress)
    } catch (error) {
      console.warn('更新进度不可用:', error)
    }
  }
  try {
    return await invoke('updater|download_and_install', { updateId })
  } finally {
    if (unlisten) {
      try {
        await unlisten()
      } catch {
        // the subscription dies with the page anyway
      }
    }
  }
}

/** Restarts the program so that a staged update takes effect. */
export function relaunchAfterUpdate() {
  return invoke('updater|relaunch')
}

// ---- the program's own commands ----------------------------------------------------------------
// One wrapper per command, so that a search for a command name finds its one caller here.

/** Hands the Pomodoro tray state (see bridges/trayState) to the tray. */
export function updateTrayState(state) {
  return invoke('update_tray_state', { state })
}

/** Starts the shell's own reminder in `minutes` minutes. */
export function setCustomReminder(minutes) {
  return invoke('set_custom_reminder', { minutes })
}

/** Shows a pop-up notice: {title, body, notificationType}. */
export function createTomatoNotification(notice) {
  return invoke('create_tomato_notification', notice)
}

/** A pop-up asks to be shown (it starts hidden until its page is ready). */
export function showNotificationWindow(label) {
  return invoke('show_notification_window', { label })
}

export function closeNotificationWindow(label) {
  return invoke('close_notification_window', { label })
}

/** Brings the main window forward and opens `route` in it. */
export function activateMainWindowAndNavigate(route) {
  return invoke('activate_main_window_and_navigate', { route })
}

/** The tray's quick start: the main window opens the Pomodoro page and starts a round. */
export function openTomatoQuickStart() {
  return invoke('open_tomato_quick_start')
}
