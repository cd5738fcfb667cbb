// API objects are data: a base path (`serveUrl`) and operation descriptors. One factory turns the
// descriptors into functions over the request facade, so the list of endpoints reads as a table
// and no operation is written out by hand twice.
import dayjs from 'dayjs'

/**
 * An operation descriptor:
 * - `verb`: GET, POST, PUT, DELETE, UPLOAD (multipart POST) or DOWNLOAD;
 * - `path`: after the base path; `{name}` places an argument in it; `absolute` uses it as it is;
 * - `args`: parameter names in call order, written "name", "name=default" (a JSON value used when
 *   the argument is undefined) or "name?" (left out of the query when empty);
 * - `query`: for verbs other than GET, the arguments sent as query parameters (a GET sends every
 *   argument not placed in the path); an argument named `params` is an object spread into the query;
 * - `body`: an argument name (its value is the body) or a list of names (an object of them); for
 *   verbs other than GET an argument named `data` is the body unless stated;
 * - `options`: the argument whose object is merged into the request (for example `silent`);
 * - `fixedParams`: query parameters always sent; `request`: fixed request options;
 * - `keep`: {name: predicate} that decides whether a query argument is sent;
 * - `blank`: arguments sent as "" when null or undefined;
 * - `file`: the download's file name, a text or a function of the current time.
 */

function parseArg(spec) {
  const optional = spec.endsWith('?')
  const text = optional ? spec.slice(0, -1) : spec
  const eq = text.indexOf('=')
  if (eq < 0) return { name: text, optional, hasDefault: false }
  return { name: text.slice(0, eq), optional, hasDefault: true, fallback: JSON.parse(text.slice(eq + 1)) }
}

function words(value) {
  if (!value) return []
  return Array.isArray(value) ? value : value.split(/\s+/).filter(Boolean)
}

function define(verb, path, args, extra = {}) {
  return { verb, path, args: words(args).map(parseArg), ...extra, query: words(extra.query), blank: words(extra.blank) }
}

export const get = (path, args, extra) => define('GET', path, args, extra)
export const post = (path, args, extra) => define('POST', path, args, extra)
export const put = (path, args, extra) => define('PUT', path, args, extra)
export const del = (path, args, extra) => define('DELETE', path, args, extra)
export const upload = (path, args, extra) => define('UPLOAD', path, args, extra)
export const download = (path, args, extra) => define('DOWNLOAD', path, args, extra)

/** A file name with the local time as YYYYMMDDHHmmss between a label and an extension. */
export const stamped = (label, extension) => () => `${label}${dayjs().format('YYYYMMDDHHmmss')}${extension}`

// A value placed in the path stays one path segment: every character but "," (the id separator of
// multi-id paths) is percent-encoded. A value of only dots would climb to a parent path (addresses
// resolve "." and ".." even when encoded), so it is refused.
function pathValue(value) {
  const text = Array.isArray(value) ? value.map((id) => `${id},`).join('') : String(value ?? '')
  if (/^\.+$/.test(text)) throw new Error(`invalid path argument: ${text}`)
  return text
    .split(',')
    .map((part) => encodeURIComponent(part))
    .join(',')
}

function isEmpty(value) {
  return value === undefined || value === null || value === ''
}

const PLACEHOLDER = /\{(\w+)\}/g

/** Checks that every argument of a descriptor has a place; a table mistake fails at load time. */
function placesOf(op, where) {
  const inPath = new Set([...op.path.matchAll(PLACEHOLDER)].map((m) => m[1]))
  const bodyNames = op.body === undefined ? [] : Array.isArray(op.body) ? op.body : [op.body]
  for (const arg of op.args) {
    const { name } = arg
    const placed =
      inPath.has(name) ||
      bodyNames.includes(name) ||
      op.query.includes(name) ||
      op.options === name ||
      op.verb === 'GET' ||
      op.verb === 'DOWNLOAD' ||
      (name === 'data' && op.body === undefined) ||
      (op.verb === 'UPLOAD' && name === 'formData')
    if (!placed) throw new Error(`${where}: argument ${name} has no place`)
  }
  for (const name of inPath) {
    if (!op.args.some((arg) => arg.name === name)) throw new Error(`${where}: {${name}} is not an argument`)
  }
}

function buildOperation(serveUrl, op, request) {
  const send = buildSender(serveUrl, op, request)
  return (...callArgs) => {
    try {
      return send(...callArgs)
    } catch (error) {
      return Promise.reject(error)
    }
  }
}

function buildSender(serveUrl, op, request) {
  return (...callArgs) => {
    const values = {}
    op.args.forEach((arg, i) => {
      let value = callArgs[i]
      if (value === undefined && arg.hasDefault) value = arg.fallback
      if (op.blank.includes(arg.name) && (value === undefined || value === null)) value = ''
      values[arg.name] = value
    })

    const inPath = new Set()
    const path = op.path.replace(PLACEHOLDER, (_, name) => {
      inPath.add(name)
      return pathValue(values[name])
    })
    const url = op.absolute ? path : `${serveUrl}${path}`

    const queryNames =
      op.verb === 'GET' || op.verb === 'DOWNLOAD'
        ? op.args.map((arg) => arg.name).filter((name) => !inPath.has(name) && name !== op.options && name !== op.body)
        : op.query
    let params
    for (const name of queryNames) {
      const arg = op.args.find((a) => a.name === name)
      const value = values[name]
      if (arg?.optional && isEmpty(value)) continue
      if (op.keep?.[name] && !op.keep[name](value)) continue
      params = params || {}
      if (name === 'params') Object.assign(params, value && typeof value === 'object' ? value : {})
      else params[name] = value
    }
    if (op.fixedParams) params = { ...(params || {}), ...op.fixedParams }

    const options = { ...(op.options ? values[op.options] : undefined), ...op.request, url }
    if (params) options.params = params

    if (op.body !== undefined) {
      options.data = Array.isArray(op.body)
        ? Object.fromEntries(op.body.map((name) => [name, values[name]]))
        : values[op.body]
    } else if ('data' in values && op.verb !== 'GET') {
      options.data = values.data
    } else if (op.verb === 'UPLOAD') {
      options.data = values.formData
    }

    switch (op.verb) {
      case 'GET':
        return request.get(options)
      case 'POST':
        return request.post(options)
      case 'PUT':
        return request.put(options)
      case 'DELETE':
        return request.delete(options)
      case 'UPLOAD':
        return request.upload(options)
      case 'DOWNLOAD': {
        const file = typeof op.file === 'function' ? op.file() : op.file
        return request.download({ url, params: options.params, ...(file ? { fileName: file } : {}) })
      }
      default:
        throw new Error(`unknown verb ${op.verb}`)
    }
  }
}

/**
 * Builds one API object. `operations` maps names to descriptors or to functions
 * `(self, request, build) => operation` for the few operations with their own logic; with `template`, the
 * common operations come first and an own operation of the same name replaces one.
 */
export function createApi(serveUrl, operations, request, { template } = {}) {
  const self = { serveUrl }
  const all = { ...(template || {}), ...operations }
  for (const [name, op] of Object.entries(all)) {
    if (typeof op === 'function') continue
    placesOf(op, `${serveUrl}${name}`)
    self[name] = buildOperation(serveUrl, op, request)
  }
  const build = (op) => {
    placesOf(op, serveUrl)
    return buildOperation(serveUrl, op, request)
  }
  for (const [name, op] of Object.entries(all)) {
    if (typeof op === 'function') self[name] = op(self, request, build)
  }
  return self
}
