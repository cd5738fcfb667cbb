// Turning table entries into API objects over the request facade, without the whole table: the
// sign-in screen builds its few objects here and every endpoint loads after sign-in (index.js).
import { request } from '@/core/request'
import { buildApiObject, COMMON_METHOD } from './common-method.js'

export { get, post, put, del, upload, download, stamped } from './factory.js'
export { COMMON_METHOD }

/** The API object of one table entry ({serveUrl, template, ops}) over the application's requests. */
export function defineEntry(entry) {
  return buildApiObject(entry, request)
}

/**
 * An API object of a feature page's own (sign-in, anniversaries, holidays, daily notes …), built
 * the same way as those of `$api`: `defineApi("/anniversary/anniversary/", {listByYear:
 * get("listByYear", "year")}, {template: true})`.
 */
export function defineApi(serveUrl, operations = {}, { template = false } = {}) {
  return defineEntry({ serveUrl, template, ops: operations })
}
