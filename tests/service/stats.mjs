// Figures computed from stored time logs by small deterministic functions: the hours that fall in
// a window (a log spanning the window's edge counts with the share of its interval inside), per
// category, per day, per hour, per task. Hours are rounded to two decimals only at the end.
import { formatDate, parseDateTime } from './clock.mjs'

const HOUR = 3600 * 1000
const DAY = 24 * HOUR

export const round2 = (n) => Math.round(n * 100) / 100

/** A log's recorded hours (its `duration`, else the length of its interval). */
export function hoursOf(log) {
  const d = Number(log.duration)
  if (Number.isFinite(d) && log.duration !== '' && log.duration != null) return Math.max(0, d)
  const s = parseDateTime(log.startTime)
  const e = parseDateTime(log.endTime)
  return s && e && e > s ? (e - s) / HOUR : 0
}

/** The hours of a log inside [from, to) (Dates): its hours times the share of its interval inside. */
export function hoursWithin(log, from, to) {
  const s = parseDateTime(log.startTime)
  const e = parseDateTime(log.endTime)
  if (!s) return 0
  const end = e && e > s ? e : s
  if (end.getTime() === s.getTime()) return s >= from && s < to ? hoursOf(log) : 0
  const inside = Math.min(end, to) - Math.max(s, from)
  if (inside <= 0) return 0
  return (hoursOf(log) * inside) / (end - s)
}

/** Local midnight of a "YYYY-MM-DD[ ...]" text or Date. */
export function dayStart(value) {
  const d = value instanceof Date ? new Date(value) : parseDateTime(String(value).slice(0, 10))
  if (!d) return null
  d.setHours(0, 0, 0, 0)
  return d
}

export function addDays(date, n) {
  const d = new Date(date)
  d.setDate(d.getDate() + n)
  return d
}

/** Monday 00:00 of the week holding `date`. */
export function mondayOf(date) {
  const d = dayStart(date)
  const weekday = (d.getDay() + 6) % 7
  return addDays(d, -weekday)
}

/** {list: [{category, categoryName, sumDuration}], totalDuration} for [from, to), largest first. */
export function byCategory(logs, from, to, nameOf = () => '') {
  const sums = new Map()
  for (const log of logs) {
    const h = hoursWithin(log, from, to)
    if (h <= 0) continue
    const key = log.category || ''
    sums.set(key, (sums.get(key) || 0) + h)
  }
  const list = [...sums]
    .map(([category, hours]) => ({ category, categoryName: nameOf(category), sumDuration: round2(hours) }))
    .sort((a, b) => b.sumDuration - a.sumDuration || a.category.localeCompare(b.category))
  const total = [...sums.values()].reduce((a, b) => a + b, 0)
  return { list, totalDuration: round2(total) }
}

/** One row per day from `from` for `days` days: {label: "YYYY-MM-DD", valueDecimal}. */
export function perDay(logs, from, days) {
  return Array.from({ length: days }, (_, i) => {
    const start = addDays(from, i)
    const end = addDays(from, i + 1)
    const hours = logs.reduce((sum, log) => sum + hoursWithin(log, start, end), 0)
    return { label: formatDate(start), valueDecimal: round2(hours) }
  })
}

/** One row per hour of a day: {label: "HH:00", hour, valueDecimal}. */
export function perHour(logs, day) {
  const start = dayStart(day)
  return Array.from({ length: 24 }, (_, h) => {
    const from = new Date(start.getTime() + h * HOUR)
    const to = new Date(from.getTime() + HOUR)
    const hours = logs.reduce((sum, log) => sum + hoursWithin(log, from, to), 0)
    return { label: `${String(h).padStart(2, '0')}:00`, hour: h, valueDecimal: round2(hours) }
  })
}

/**
 * Hours per task and category in [from, to), largest first: {taskId, taskIdName, category,
 * categoryName, sumDuration}; logs without a task have an empty `taskId`, logs without a category
 * an empty `category`.
 */
export function taskRanking(
  logs,
  from,
  to,
  { taskName = () => '', taskStatus = () => '', categoryName = () => '' } = {},
) {
  // A task logged under two categories, and time without a task, keep each category's hours
  // apart, so the rows add up per category to what byCategory gives.
  const groups = new Map()
  for (const log of logs) {
    const h = hoursWithin(log, from, to)
    if (h <= 0) continue
    const taskId = log.taskId || ''
    const category = log.category || ''
    const key = JSON.stringify([taskId, category])
    const group = groups.get(key) || { taskId, category, hours: 0 }
    group.hours += h
    groups.set(key, group)
  }
  return [...groups.values()]
    .map((g) => ({
      taskId: g.taskId,
      taskIdName: g.taskId ? taskName(g.taskId) : '',
      taskStatus: g.taskId ? taskStatus(g.taskId) : '',
      category: g.category,
      categoryName: categoryName(g.category),
      sumDuration: round2(g.hours),
    }))
    .sort(
      (a, b) =>
        b.sumDuration - a.sumDuration || a.taskId.localeCompare(b.taskId) || a.category.localeCompare(b.category),
    )
}

/** Hours of all logs in [from, to). */
export function totalHours(logs, from, to) {
  return round2(logs.reduce((sum, log) => sum + hoursWithin(log, from, to), 0))
}

export { DAY, HOUR }
