// One query engine for every record type: the query string of a list or page request becomes a
// filter, a sort and a page. Pure functions over plain records, so the rules have a table test.
//
// A query key names a record field; its value is
//   "x"               equal (as text),
//   "a,b,c"           one of ("in"); a trailing comma is allowed,
//   "(LK)x"           contains, "(NE)x" not equal, "(EQ)x" equal,
//   "(GT)x" "(GE)x" "(LT)x" "(LE)x"  a range bound (numbers as numbers, times as text),
//   ""                no condition.
// `<field>Begin` / `<field>End` bound a field from below / above (inclusive); the list pages' search
// forms send the same bounds as `<field>BeginForQuery` / `<field>EndForQuery`.
// A type with an interval ([startField, endField]) reads the query's start and end fields together
// as an overlap: a record counts when its [start, end] meets (from, to), touching ends excluded;
// a record with one time only is a point at that time; a record without either never overlaps.
// Sorting: `sort_field` + `sort_sortType` (ascending/descending), or `orderBy` + `order` (asc/desc).
// Paging: `pageNum` (from 1) and `pageSize`. The control names (CONTROL_KEYS below) never filter.

// Query keys that steer a request and never name a record field: paging, sorting, the session
// token a file download carries in its address (the page fetches files with `X-Token=` in the
// query), the page's switch for its success toast, the list's "all levels" box and cache-busting
// stamps. One list: every reader of a list query skips them as filters.
export const CONTROL_KEYS = Object.freeze([
  'pageNum',
  'pageSize',
  'sort_field',
  'sort_sortType',
  'sort',
  'order',
  'orderBy',
  'X-Token',
  'token',
  'showInfo',
  'ignoreParent',
  '_',
  '_t',
])
const CONTROLS = new Set(CONTROL_KEYS)

/** Whether a query key steers the request (see CONTROL_KEYS) instead of naming a field. */
export const isControlKey = (key) => CONTROLS.has(key)

const OPERATOR = /^\((LK|EQ|NE|GT|GE|LT|LE|IN)\)(.*)$/is

function compare(a, b) {
  const x = a ?? ''
  const y = b ?? ''
  if (typeof x === 'number' && typeof y === 'number') return x - y
  const nx = Number(x)
  const ny = Number(y)
  if (x !== '' && y !== '' && Number.isFinite(nx) && Number.isFinite(ny) && typeof x !== 'boolean') return nx - ny
  return String(x).localeCompare(String(y), 'zh-CN')
}

/** Tells whether one field value satisfies one query value (see the header). */
function fieldMatches(field, raw) {
  const text = raw == null ? '' : String(raw)
  const m = OPERATOR.exec(text)
  const op = m ? m[1].toUpperCase() : text.includes(',') ? 'IN' : 'EQ'
  const value = m ? m[2] : text
  if (value === '') return true
  const have = field == null ? '' : Array.isArray(field) ? field : String(field)
  switch (op) {
    case 'LK':
      return String(have).toLowerCase().includes(value.toLowerCase())
    case 'NE':
      return String(have) !== value
    case 'IN': {
      const wanted = value.split(',').filter((v) => v !== '')
      return Array.isArray(have) ? have.some((v) => wanted.includes(String(v))) : wanted.includes(have)
    }
    case 'GT':
      return have !== '' && compare(field, value) > 0
    case 'GE':
      return have !== '' && compare(field, value) >= 0
    case 'LT':
      return have !== '' && compare(field, value) < 0
    case 'LE':
      return have !== '' && compare(field, value) <= 0
    default:
      return Array.isArray(have) ? have.map(String).includes(value) : have === value
  }
}

/** Whether a record's [start, end] meets the open interval (from, to); see the header. */
export function overlaps(record, [startField, endField], from, to) {
  const start = record[startField] || record[endField] || ''
  const end = record[endField] || record[startField] || ''
  if (!start) return false
  if (from && to && start === end) return start >= from && start < to
  if (to && !(start < to)) return false
  if (from && !(end > from)) return false
  return true
}

/**
 * Filters records by a query. `interval` ([startField, endField]) turns those two keys into an
 * overlap; `filters` ({key: (record, value, query) => boolean}) are a type's own keys; `ownKeys`
 * lists keys the operation reads itself, which are no record field to filter on.
 */
export function filterRecords(records, query = {}, { interval, filters = {}, ownKeys = [] } = {}) {
  const conditions = []
  const notFields = new Set(ownKeys)
  if (interval) {
    const [s, e] = interval
    const from = query[s] || ''
    const to = query[e] || ''
    if (from || to) conditions.push((r) => overlaps(r, interval, from, to))
    notFields.add(s).add(e)
  }
  for (const [key, value] of Object.entries(query)) {
    if (isControlKey(key) || notFields.has(key)) continue
    if (filters[key]) {
      if (value !== '' && value != null) conditions.push((r) => filters[key](r, value, query))
      continue
    }
    const bound = /^(.+)(Begin|End)(?:ForQuery)?$/.exec(key)
    if (bound && !(key in (records[0] || {})) && value !== '') {
      const [, field, side] = bound
      conditions.push((r) => fieldMatches(r[field], `(${side === 'Begin' ? 'GE' : 'LE'})${value}`))
      continue
    }
    conditions.push((r) => fieldMatches(r[key], value))
  }
  return records.filter((r) => conditions.every((c) => c(r)))
}

/** Sorts by the query's sort keys, else by `fallback` ([[field, 1 | -1], ...]); stable. */
export function sortRecords(records, query = {}, fallback = []) {
  let keys = fallback
  if (query.sort_field && /^(asc|desc)/i.test(query.sort_sortType || '')) {
    keys = [[query.sort_field, /^desc/i.test(query.sort_sortType) ? -1 : 1]]
  } else if (query.orderBy) {
    keys = [[query.orderBy, /^desc/i.test(query.order || '') ? -1 : 1]]
  }
  if (!keys.length) return [...records]
  return [...records].sort((a, b) => {
    for (const [field, direction] of keys) {
      const c = compare(a[field], b[field])
      if (c) return c * direction
    }
    return 0
  })
}

/** One page: {records, total, pageNum, pageSize}; pages start at 1, the default size is 10. */
export function pageOf(records, query = {}) {
  const pageNum = Math.max(1, Math.floor(Number(query.pageNum)) || 1)
  const pageSize = Math.max(1, Math.floor(Number(query.pageSize)) || 10)
  return {
    records: records.slice((pageNum - 1) * pageSize, pageNum * pageSize),
    total: records.length,
    pageNum,
    pageSize,
  }
}
