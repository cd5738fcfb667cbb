// The page application's HTTP layer, wired once: `service` (the client) and `request` (the facade).
// Pages reach the service through the API objects (core/api), which call `request`.
import { getToken } from '@/core/cache'
import { clearAppCache, CLEAR_REASON } from '@/core/stores/clear-app-cache.js'
import * as native from '@/core/native'
import { createService } from './client.js'
import { TEXT_UNAUTHORIZED } from './failure.js'
import { createDownloader } from './download.js'
import { createRequest } from './facade.js'
import { openOverlay } from './overlay.js'
import { serviceWatch, setServiceProbe } from './serviceState.js'
import { createSessionExpiry } from './session.js'
import { showToast } from './toast.js'
import { requestSent, requestSettled, startAction } from './actions.js'
import { pageShown } from '@/core/helpers/pageShown.js'

export { getBackendBaseUrl, resolveServiceHost } from './base-url.js'
export { onSessionExpired, RELOAD_DELAY_MS } from './session.js'
export * from './status.js'
export { onServiceBack } from './serviceState.js'

// What the watch asks while the service is out: a small read every signed-in page makes anyway
// (without a session the service answers 401, which is an answer all the same).
const PROBE_PATH = '/notification/systemMessage/getUnreadMessageCount'
const PROBE_TIMEOUT_MS = 10000

const expireSession = createSessionExpiry({
  clearCache: () => clearAppCache({ reason: CLEAR_REASON.SESSION_EXPIRED }),
})

export const service = createService({
  getToken,
  isDesktop: native.isInShell,
  // the client's failure texts are generic: a page's own text about the same action says more;
  // a refusal's reason says what no text of the page's knows; an expired session is said at once,
  // before the page reloads
  toast: (type, text, { reason = false } = {}) =>
    showToast(type, text, reason ? { reason } : { generic: text !== TEXT_UNAUTHORIZED }),
  onUnauthorized: expireSession,
  onAnswer: serviceWatch.noteAnswer,
  onOutage: serviceWatch.noteOutage,
  holdAnswer: pageShown,
})
// what the toasts hold back waits for the requests running (see toast.js)
service.interceptors.request.use(
  (config) => {
    requestSent()
    return config
  },
  null,
  { synchronous: true },
)
service.interceptors.response.use(
  (response) => {
    requestSettled()
    return response
  },
  (error) => {
    requestSettled()
    return Promise.reject(error)
  },
)
setServiceProbe(() => service.get(PROBE_PATH, { silent: true, timeout: PROBE_TIMEOUT_MS }))
// Each press of a key or a pointer is a new action of the user's (navigations start one too,
// in the router), and so is each file chosen or dropped (the choice ends in the system's file
// dialog, after the press that opened it): each action says one failure.
const choosesFiles = (event) => event.type === 'drop' || event.target?.type === 'file'
if (typeof window !== 'undefined') {
  for (const type of ['pointerdown', 'keydown']) window.addEventListener(type, startAction, true)
  for (const type of ['change', 'drop'])
    window.addEventListener(type, (event) => choosesFiles(event) && startAction(), true)
}

const downloader = createDownloader({ service, toast: showToast, getToken, native, openOverlay })

export const request = createRequest(service, {
  toast: showToast,
  download: downloader.download,
  saveText: downloader.saveTextFile,
})

export const saveTextFile = downloader.saveTextFile
export const saveLinkedFile = downloader.saveLinkedFile

export default request
