// Turning a failed request into the one toast the user sees. Pure apart from reading a Blob body,
// so the whole status table is tested without a network.
import {
  BAD_REQUEST,
  CONFLICT,
  FORBIDDEN,
  INTERNAL_SERVER_ERROR,
  METHOD_NOT_ALLOWED,
  NOT_FOUND,
  UNAUTHORIZED,
} from './status.js'

export const TEXT_NO_ANSWER = '请求远程服务器失败'
export const TEXT_UNAUTHORIZED = '未登录或会话超时，请重新登录'
export const TEXT_SERVER_ERROR = '服务器错误，请稍后重试'
export const TEXT_BAD_ANSWER = '服务器返回的数据无法识别，请稍后重试'

const FIXED_TEXTS = {
  [UNAUTHORIZED]: { type: 'warning', text: TEXT_UNAUTHORIZED },
  [FORBIDDEN]: { type: 'error', text: '您没有权限访问此资源' },
  [NOT_FOUND]: { type: 'error', text: '未找到服务，请确认' },
  [METHOD_NOT_ALLOWED]: { type: 'error', text: '请求的方法不支持，请确认' },
}

/** Longest service text a toast shows; longer bodies are cut and end in "…". */
export const TOAST_TEXT_LIMIT = 200

export function shortenText(text, limit = TOAST_TEXT_LIMIT) {
  const chars = Array.from(text)
  return chars.length > limit ? `${chars.slice(0, limit).join('')}…` : text
}

// An error page may echo the request address, and the sign-in address carries the password:
// whatever a toast or a console line shows has such values blanked first.
const SECRET_PARAM = /\b(x-token|token|password|oldPassword|newPassword|checkPassword|access_token)=([^&\s"'<>]*)/gi

export function redactSecrets(text) {
  if (typeof text !== 'string') return text
  return text.replace(SECRET_PARAM, (_, name) => `${name}=***`)
}

const SECRET_KEYS = new Set([
  'x-token',
  'token',
  'password',
  'oldpassword',
  'newpassword',
  'checkpassword',
  'access_token',
])
const SECRET_JSON_FIELD =
  /("(?:password|oldPassword|newPassword|checkPassword|token|X-Token)"\s*:\s*)"(?:[^"\\]|\\.)*"/g

function redactParams(params) {
  if (!params || typeof params !== 'object') return params
  return Object.fromEntries(
    Object.entries(params).map(([key, value]) => [key, SECRET_KEYS.has(key.toLowerCase()) ? '***' : value]),
  )
}

/**
 * Blanks the secrets a failed request's error still holds (the sign-in address and body carry the
 * password, the token travels in a header), so a caller that logs the error logs none of them.
 * The response stays attached.
 */
export function scrubError(error) {
  const config = error?.config
  if (config) {
    if (typeof config.url === 'string') config.url = redactSecrets(config.url)
    config.params = redactParams(config.params)
    if (typeof config.data === 'string') config.data = config.data.replace(SECRET_JSON_FIELD, '$1"***"')
    else if (config.data && typeof config.data === 'object' && !(config.data instanceof FormData)) {
      config.data = redactParams(config.data)
    }
    if (config.headers?.['X-Token']) config.headers['X-Token'] = '***'
  }
  // The underlying request object remembers the full address and cannot be changed.
  if (error && typeof error === 'object' && 'request' in error) delete error.request
  return error
}

const ENTITIES = { amp: '&', lt: '<', gt: '>', quot: '"', '#39': "'", apos: "'", nbsp: ' ' }

function htmlToText(html) {
  const title = /<title[^>]*>([\s\S]*?)<\/title>/i.exec(html)
  const source = title && title[1].trim() ? title[1] : html
  return source
    .replace(/<(script|style)[^>]*>[\s\S]*?<\/\1>/gi, ' ')
    .replace(/<[^>]*>/g, ' ')
    .replace(/&(amp|lt|gt|quot|#39|apos|nbsp);/g, (_, name) => ENTITIES[name])
    .replace(/\s+/g, ' ')
    .trim()
}

function looksLikeHtml(text, contentType) {
  return /text\/html/i.test(contentType || '') || /^\s*<(!doctype|html|head|body|\?xml)/i.test(text)
}

/** A body as the client received it: parsed JSON, text, or a Blob/ArrayBuffer (blob requests). */
export async function readBody(data) {
  let value = data
  try {
    if (typeof Blob !== 'undefined' && value instanceof Blob) value = await value.text()
    else if (value instanceof ArrayBuffer) value = new TextDecoder().decode(value)
  } catch {
    return undefined
  }
  if (typeof value === 'string') {
    const trimmed = value.trim()
    if (trimmed.startsWith('{')) {
      try {
        return JSON.parse(trimmed)
      } catch {
        // not JSON after all: shown as text
      }
    }
  }
  return value
}

/** The text of a 400/500 body: its `message`, else the body's own text, else nothing. */
export function bodyMessage(body, contentType) {
  if (body && typeof body === 'object' && !Array.isArray(body)) {
    const message = body.message
    return message === undefined || message === null ? '' : String(message).trim()
  }
  if (typeof body === 'string') {
    const text = looksLikeHtml(body, contentType) ? htmlToText(body) : body.trim()
    return text
  }
  return ''
}

// A refusal says why: a request the service could not take (400) or a write over a record changed
// elsewhere since it was read (409).
const isRefusal = (status) => status === BAD_REQUEST || status === CONFLICT

const contentTypeOf = (response) => response.headers?.['content-type'] ?? response.headers?.get?.('content-type')
const shownText = (text) => shortenText(redactSecrets(text))

/**
 * What the user is told about a failed request: {type, text, unauthorized, reason}. `error` is the
 * HTTP library's error (with `response` when the service answered). `reason` is true for a refusal
 * that says why (a 400 or 409 with the service's message): its text is the service's, and it is said in
 * place of any text of the page's own. A 5xx, a fixed status text or no answer at all has no reason.
 */
export async function describeFailure(error) {
  const response = error?.response
  if (!response) return { type: 'error', text: TEXT_NO_ANSWER, unauthorized: false, reason: false }
  const status = response.status
  const fixed = FIXED_TEXTS[status]
  if (fixed) return { ...fixed, unauthorized: status === UNAUTHORIZED, reason: false }
  if (status === BAD_REQUEST || status === CONFLICT || status === INTERNAL_SERVER_ERROR) {
    const text = bodyMessage(await readBody(response.data), contentTypeOf(response))
    return {
      type: 'error',
      text: text ? shownText(text) : TEXT_NO_ANSWER,
      unauthorized: false,
      reason: isRefusal(status) && Boolean(text),
    }
  }
  return { type: 'error', text: TEXT_SERVER_ERROR, unauthorized: false, reason: false }
}

/**
 * The service's reason of a refused request as the client said it (a 400 or 409 with a message), or ''
 * when the failure has none (no answer, a 5xx, a fixed status text). A page that tells what became
 * of the user's work after a refusal puts this text in its own, so that it is the one said.
 */
export function refusalReason(error) {
  const response = error?.response
  if (!isRefusal(response?.status)) return ''
  const text = bodyMessage(response.data, contentTypeOf(response))
  return text ? shownText(text) : ''
}
