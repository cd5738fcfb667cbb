// The operations every API object marked `template` inherits. The one description of them: the API
// factory builds the calls from it and `$constant.COMMON_METHOD` shows it to pages.
import { createApi, del, get, post, put } from './factory.js'

export const COMMON_METHOD = {
  init: get('init'),
  get: get('{id}', 'id'),
  add: post('', 'data'),
  modify: put('', 'data'),
  remove: del('{ids}', 'ids'),
  page: get('page', 'params'),
  list: get('list', 'params'),
  addByCopy: post('{ids}', 'ids'),
  addSingleByCopy: post('{id}/addSingleByCopy', 'id'),
}

/** The template as plain words: verb, path, and what carries the argument otherwise. */
export function describeCommonMethods(template = COMMON_METHOD) {
  const out = {}
  for (const [name, op] of Object.entries(template)) {
    const entry = { method: op.verb, path: op.path }
    const arg = op.args[0]?.name
    if (arg === 'data') entry.body = 'data'
    if (arg === 'params') entry.query = 'params'
    out[name] = Object.freeze(entry)
  }
  return Object.freeze(out)
}

/** The API object of one table entry ({serveUrl, template, ops}) over a request facade. */
export function buildApiObject({ serveUrl, template, ops }, request) {
  return createApi(serveUrl, ops, request, template ? { template: COMMON_METHOD } : {})
}
