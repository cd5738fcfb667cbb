// Rows keyed by id: a new answer is laid over the rows shown so that a row whose content did not
// change keeps its object (the table neither redraws it nor forgets that it is ticked), and only
// the rows that changed are replaced.

import { toRaw } from 'vue'

const rowKey = (row) => row?.id

/** Structural equality of plain data (what a service answers): objects, arrays and primitives. */
export function sameData(a, b) {
  if (a === b) return true
  if (a === null || b === null || typeof a !== 'object' || typeof b !== 'object')
    return Number.isNaN(a) && Number.isNaN(b)
  if (Array.isArray(a) !== Array.isArray(b)) return false
  if (Array.isArray(a)) return a.length === b.length && a.every((item, i) => sameData(item, b[i]))
  const keys = Object.keys(a)
  if (keys.length !== Object.keys(b).length) return false
  return keys.every((key) => Object.hasOwn(b, key) && sameData(a[key], b[key]))
}

/**
 * The answer's rows in the answer's order, each one the shown row of the same id when their
 * content is equal; a row without an id, or whose content changed, is the answer's own.
 */
export function mergeRows(shown, answer) {
  const byKey = new Map()
  for (const row of shown || []) if (rowKey(row) != null) byKey.set(rowKey(row), row)
  return (answer || []).map((row) => {
    const old = rowKey(row) == null ? undefined : byKey.get(rowKey(row))
    // compared without the reactive wrapper: reading a thousand rows through it cost more than the rest
    return old !== undefined && sameData(toRaw(old), row) ? old : row
  })
}

/**
 * Lays `answer` over the array `target` in place: only the places whose row changed are written,
 * the array keeps its identity. Answers whether anything changed.
 */
export function applyRows(target, answer) {
  const rows = mergeRows(target, answer)
  let changed = rows.length !== target.length
  rows.forEach((row, i) => {
    if (target[i] === row) return
    target[i] = row
    changed = true
  })
  if (target.length > rows.length) target.splice(rows.length)
  return changed
}

/** The ticked rows that are still listed, as the rows listed now (matched by id), in ticking order. */
export function keepSelection(selection, rows) {
  const byKey = new Map((rows || []).map((row) => [rowKey(row), row]))
  return (selection || []).map((row) => byKey.get(rowKey(row))).filter((row) => row !== undefined)
}
