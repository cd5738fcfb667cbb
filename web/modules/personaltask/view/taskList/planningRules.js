// Rules of the week plan, the status board and the priority quadrants as plain functions.
import { HOUR_MS, addDays, mondayOf, parseServiceTime } from '@/core/utils/date.js'

const num = (value) => {
  const n = Number(value)
  return value === null || value === undefined || value === '' || !Number.isFinite(n) ? 0 : n
}

/** Toolbar figures: totals with two decimals and the rate computed from those totals. */
export function weekTotals(summary) {
  const planned = num(summary?.plannedTotal).toFixed(2)
  const actual = num(summary?.actualTotal).toFixed(2)
  const rate = Number(planned) === 0 ? '0.00' : ((Number(actual) / Number(planned)) * 100).toFixed(2)
  return { planned, actual, rate }
}

/** The per-row investment: a whole-number rate, the bar's fill and its colour. */
export function rowInvestment(row) {
  const planned = num(row?.plannedDuration)
  const actual = num(row?.weekActualDuration)
  const rate = planned === 0 ? 0 : Math.round((actual / planned) * 100)
  const color = rate >= 100 ? 'var(--color-success)' : rate >= 60 ? 'var(--color-warning)' : 'var(--color-chart-1)'
  return { rate, fill: Math.min(rate, 100), label: `${rate}%`, color }
}

/** Rows whose edited planned hours differ from the stored ones: [{id, value}]. */
export function changedPlannedRows(rows, edits) {
  return rows
    .filter((row) => Object.hasOwn(edits, row.id) && num(edits[row.id]) !== num(row.plannedDuration))
    .map((row) => ({ id: row.id, value: num(edits[row.id]) }))
}

/** "2026.10.5 - 2026.10.11": month and day without leading zeros. */
export function weekPlanRangeText(day) {
  const monday = mondayOf(day)
  const sunday = addDays(monday, 6)
  const text = (d) => `${d.getFullYear()}.${d.getMonth() + 1}.${d.getDate()}`
  return `${text(monday)} - ${text(sunday)}`
}

/**
 * The first `count` rows in the order the week's table shows them under its sort `{ prop, order }`
 * (none: as given): values compared as they are, equal ones kept in their order, all reversed for
 * "descending", as the table sorts.
 */
export function firstRowsOf(rows, sort, count) {
  if (!sort?.prop || !sort.order) return rows.slice(0, count)
  const reverse = sort.order === 'descending' ? -1 : 1
  const compare = (a, b) => {
    const x = a.row[sort.prop]
    const y = b.row[sort.prop]
    return (x < y ? -1 : x > y ? 1 : a.index - b.index) * reverse
  }
  return rows
    .map((row, index) => ({ row, index }))
    .sort(compare)
    .slice(0, count)
    .map(({ row }) => row)
}

/** Categories of the charts: the planned ones, then the actual ones not yet listed. */
export function chartCategories(summary) {
  const planned = Object.keys(summary?.categoryPlanned || {})
  return [...planned, ...Object.keys(summary?.categoryActual || {}).filter((key) => !planned.includes(key))]
}

// --- quadrants ---------------------------------------------------------------------------------

export const QUADRANTS = Object.freeze([
  { key: 'q1', title: '重要且紧急', important: true, urgent: true, priority: 'HIGH' },
  { key: 'q2', title: '重要不紧急', important: true, urgent: false, priority: 'MEDIUM' },
  { key: 'q3', title: '不重要但紧急', important: false, urgent: true, priority: 'LOW' },
  { key: 'q4', title: '不重要不紧急', important: false, urgent: false, priority: 'LOW' },
])

export const isImportant = (task) => task?.priority === 'HIGH' || task?.priority === 'MEDIUM'

/** EXPIRED, or the end (else the start) no later than now + 24 hours. */
export function isUrgent(task, now = new Date()) {
  if (task?.status === 'EXPIRED') return true
  const due = parseServiceTime(task?.endTime) || parseServiceTime(task?.startTime)
  return Boolean(due) && due.getTime() <= now.getTime() + 24 * HOUR_MS
}

/** The quadrant key of a task; a task dropped during this showing keeps where it was dropped. */
export function quadrantOf(task, now = new Date(), pinned = {}) {
  if (task && Object.hasOwn(pinned, task.id)) return pinned[task.id]
  const important = isImportant(task)
  const urgent = isUrgent(task, now)
  return QUADRANTS.find((q) => q.important === important && q.urgent === urgent).key
}

/** The priority to send when a task is dropped on a quadrant, or null when it already has it. */
export function priorityOnDrop(task, quadrantKey) {
  const target = QUADRANTS.find((q) => q.key === quadrantKey)?.priority
  return target && target !== task?.priority ? target : null
}

// --- status board ------------------------------------------------------------------------------

// Cards drawn per column at first and per step after: a card is some 60 px and a column shows about
// ten at 800 px, so this many keep a column's end beyond the distance at which more are drawn,
// while seven columns of fifty were three times what the window shows.
export const BOARD_CHUNK = 24

/** Columns {code, label, tasks} in the dictionary's order; tasks of unknown statuses are left out. */
export function boardColumns(statusItems, tasks) {
  return (Array.isArray(statusItems) ? statusItems : []).map((item) => ({
    code: item.code,
    label: item.label ?? item.name ?? item.code,
    tasks: (Array.isArray(tasks) ? tasks : []).filter((task) => task.status === item.code),
  }))
}
