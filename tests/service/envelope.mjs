// How the stand-in service answers: JSON envelopes, raw bodies and errors, and reading requests.

export function sendJson(res, status, body, headers = {}) {
  const text = JSON.stringify(body)
  res.writeHead(status, { 'Content-Type': 'application/json; charset=utf-8', ...headers })
  res.end(text)
}

/** The service's envelope: {data, message}; `message` is empty unless the handler sets one. */
export function sendEnvelope(res, status, data, message = '') {
  sendJson(res, status, { data: data === undefined ? null : data, message: message ?? '' })
}

export function sendRaw(res, { status = 200, headers = {}, body = '' }) {
  res.writeHead(status, headers)
  res.end(body)
}

// Every target is read against this service's own address: the Host header is checked apart.
const OWN_ORIGIN = 'http://127.0.0.1'

/**
 * The address of a request's target, or null when it cannot be read. A target in the usual form
 * is a path, whatever follows its first "/" ("//x" is a path, not another host); one in the long
 * form ("http://host/path") gives its path and query. Nothing else is a target of this service.
 */
export function readTarget(target) {
  const text = String(target ?? '')
  try {
    if (text.startsWith('/')) return new URL(OWN_ORIGIN + text)
    if (/^https?:\/\//i.test(text)) {
      const { pathname, search } = new URL(text)
      return new URL(OWN_ORIGIN + pathname + search)
    }
  } catch {
    // not an address at all
  }
  return null
}

/** A path whose part in the place of a route's parameter is no valid percent-encoding (400). */
export class MalformedPath extends Error {}

/**
 * Matches "/pro/system/user/:id/enable" against a path; answers the named parts or null. Throws a
 * MalformedPath when the path matches but a named part cannot be decoded.
 */
export function matchPattern(pattern, path) {
  if (pattern instanceof RegExp) {
    const m = pattern.exec(path)
    return m ? { ...m.groups } : null
  }
  const want = pattern.split('/')
  const got = path.split('/')
  if (want.length !== got.length) return null
  for (let i = 0; i < want.length; i += 1) {
    if (want[i].startsWith(':') ? got[i] === '' : want[i] !== got[i]) return null
  }
  const params = {}
  for (let i = 0; i < want.length; i += 1) {
    if (!want[i].startsWith(':')) continue
    const name = want[i].slice(1)
    try {
      params[name] = decodeURIComponent(got[i])
    } catch {
      throw new MalformedPath(`路径中的【${name}】不是有效的编码`)
    }
  }
  return params
}
