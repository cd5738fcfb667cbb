// Pure rules of the list query protocol: what a page, an export or a batch action sends.

export { DEFAULT_PAGE_NUM, DEFAULT_PAGE_SIZE, DEFAULT_PAGE_SIZE_ARR, NO_ITEM_SELECTED } from '../constants/common.js'
export const DEFAULT_SORT = Object.freeze({ sort_field: 'orderNo', sort_sortType: 'ascending' })
/** What a list provides its pager: a function answering whether the rows shown come from an answer. */
export const LIST_ANSWERED = 'listAnswered'

/** A multiple-choice filter travels as its elements joined by ","; everything else as it is. */
export function joinArrayValues(params) {
  const out = {}
  for (const [key, value] of Object.entries(params || {})) {
    out[key] = Array.isArray(value) ? value.join(',') : value
  }
  return out
}

/** Filters, then paging, then sort; later keys win. */
export function buildQueryParams(queryCondition, pageInfo, sortInfo) {
  return joinArrayValues({ ...queryCondition, ...pageInfo, ...sortInfo })
}

/** An export sends the filters only: no paging, no sort. */
export function buildExportParams(queryCondition) {
  return joinArrayValues({ ...queryCondition })
}

/**
 * The filters of a query sent (`buildQueryParams`' result): without its paging and sort keys
 * (`pageInfo`, `sortInfo`, whose keys are left out).
 */
export function filtersOfSent(sent, pageInfo, sortInfo) {
  const out = { ...sent }
  for (const key of [...Object.keys(pageInfo || {}), ...Object.keys(sortInfo || {})]) delete out[key]
  return out
}

/** Batch operations address their rows as "a,b,c," (every id followed by a comma). */
export function toIdList(ids) {
  return ids.map((id) => `${id},`).join('')
}

/** Text filters carry their comparison operator in front: "(LK)word". */
export function withOperator(type, text) {
  return text === '' || text == null ? '' : `(${type})${text}`
}

/** What a query text box shows for a bound value: everything after the first ")". */
export function stripOperator(value) {
  if (value == null) return ''
  const text = String(value)
  const at = text.indexOf(')')
  return at < 0 ? text : text.slice(at + 1)
}

export const IMPORT_EXTENSIONS = ['xls', 'xlsx']
export const IMPORT_SIZE_LIMIT_MB = 10

/**
 * Checks a file chosen for an Excel import; answers the error text, or null when it may go.
 * The extension is compared without regard to case, so "BOOK.XLSX" is accepted too.
 */
export function checkImportFile(file) {
  const name = String(file?.name ?? '')
  const dot = name.lastIndexOf('.')
  const ext = dot < 0 ? '' : name.slice(dot + 1).toLowerCase()
  if (!IMPORT_EXTENSIONS.includes(ext)) return '导入文件只能是xls、xlsx格式'
  if (Number(file?.size || 0) / 1024 / 1024 >= IMPORT_SIZE_LIMIT_MB) return '上传文件大小不能超过 10MB'
  return null
}
