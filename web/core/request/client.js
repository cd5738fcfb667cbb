// The configured HTTP client (`service`): one axios instance whose interceptors add the session
// headers, encode GET queries by hand and turn every failure into one toast. Built by a factory so
// tests run it against a recording adapter with their own token, toast and 401 reaction.
import axios from 'axios'
import { getBackendBaseUrl } from './base-url.js'
import { describeFailure, scrubError, TEXT_BAD_ANSWER } from './failure.js'
import { buildGetQuery, appendQuery, formEncode } from './query.js'
import { isOutage } from './serviceWatch.js'
import { REQUEST_TIMEOUT_MS } from './status.js'

const FORM_URLENCODED = 'application/x-www-form-urlencoded'

/** Request interceptor: headers, body and query as the service expects them. */
export function prepareRequest(config, { getToken, isDesktop }) {
  const headers = config.headers
  const token = getToken()
  if (token) headers.set('X-Token', token)
  headers.set('X-Platform', isDesktop() ? 'DESKTOP' : 'WEB')
  headers.set('Content-Type', config.headersType || 'application/json')

  const method = (config.method || 'get').toLowerCase()
  if (method === 'post' && config.headersType === FORM_URLENCODED) {
    config.data = formEncode(config.data)
  }
  let url = config.url ?? ''
  if (method === 'get' && config.params) {
    url = appendQuery(url, buildGetQuery(config.params))
    config.params = {}
  }
  config.url = /^https?:\/\//i.test(url) ? url : getBackendBaseUrl(url)
  return config
}

/**
 * Whether a successful answer is the service's envelope: a JSON object with `data` or `message`.
 * Blob downloads carry the file itself and are not checked.
 */
export function isEnvelope(response) {
  if (response?.config?.responseType === 'blob') return true
  const body = response?.data
  return Boolean(body) && typeof body === 'object' && !Array.isArray(body) && ('data' in body || 'message' in body)
}

/**
 * Builds the client. `getToken` answers the stored session token, `isDesktop` whether the page runs
 * in the shell, `toast(type, text, { reason })` shows a message (`reason`: a refusal's own words) and `onUnauthorized` reacts to a 401;
 * `onAnswer()` hears every answer of the service and `onOutage()` every request it did not answer
 * (silent ones too). `holdAnswer()` may answer a promise every answer waits for before it is handled
 * (the frame that shows a page being opened).
 */
export function createService({
  getToken,
  isDesktop,
  toast,
  onUnauthorized,
  onAnswer = () => {},
  onOutage = () => {},
  holdAnswer = () => null,
  adapter,
} = {}) {
  // The session travels in the token header, never in a cookie: no XSRF cookie is read. Reading it
  // costs a same-origin request one frame (the cookie store answers asynchronously).
  const service = axios.create({
    timeout: REQUEST_TIMEOUT_MS,
    withXSRFToken: false,
    ...(adapter ? { adapter } : {}),
  })

  // Synchronous: a request leaves in the call that makes it. Queued behind promise steps, a page's
  // first requests (sent while it is made) left only after the page was built and mounted, its
  // answer waiting out that whole task; now the service works while the page is built.
  service.interceptors.request.use(
    (config) => prepareRequest(config, { getToken, isDesktop }),
    (error) => {
      console.error('请求拦截器错误:', error)
      return Promise.reject(error)
    },
    { synchronous: true },
  )

  // before anything hears of it, so a failure's toast waits as its data would
  service.interceptors.response.use(
    (response) => holdAnswer()?.then(() => response) ?? response,
    (error) => {
      const hold = holdAnswer()
      return hold ? hold.then(() => Promise.reject(error)) : Promise.reject(error)
    },
  )
  service.interceptors.response.use(
    (response) => {
      onAnswer()
      if (isEnvelope(response)) return response
      // A proxy's HTML page or a cut-off body answered with 2xx: a failure the user is told about,
      // never an empty success that leaves a form or a loading mask behind.
      if (!response?.config?.silent) toast('error', TEXT_BAD_ANSWER)
      const error = new Error(TEXT_BAD_ANSWER)
      error.config = response?.config
      error.response = response
      return Promise.reject(scrubError(error))
    },
    async (error) => {
      if (isOutage(error)) onOutage()
      else if (error?.response) onAnswer()
      if (!error?.config?.silent) {
        const failure = await describeFailure(error)
        if (failure.reason) toast(failure.type, failure.text, { reason: true })
        else toast(failure.type, failure.text)
        if (failure.unauthorized) onUnauthorized()
      }
      return Promise.reject(scrubError(error))
    },
  )
  return service
}
