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
