// Date notions of task lists: due day, spanned days, overdue, row state and due texts.
// Every rule takes `now` so a page can pin the moment of its last load.
import { DONE_STATUS, TASK_STATUS } from '@/core/constants/task.js'
import {
  addDays,
  clockOf,
  dayKeyOf,
  daySeparated,
  daysBetween,
  hasTimeOfDay,
  parseDayKey,
  parseServiceTime,
  weekRange,
} from '@/core/utils/date.js'

const WEEKDAY_NAMES = ['周日', '周一', '周二', '周三', '周四', '周五', '周六']

export const isYes = (value) => value === 'YES' || value === true

// Each rule below over parsed times, so a list's span reads each time text of a task once.
const exclusiveEnd = (start, end) => !!(start && end && end > start && !hasTimeOfDay(end))
const dueOf = (start, end) => {
  if (end) return dayKeyOf(exclusiveEnd(start, end) ? addDays(end, -1) : end)
  return start ? dayKeyOf(start) : null
}
const firstOf = (start, due) => (due && start && start <= parseDayKey(due) ? dayKeyOf(start) : due)
const timesOf = (task) => [parseServiceTime(task?.startTime), parseServiceTime(task?.endTime)]

/** An end at midnight after its start: the task's last day is the day before. */
export function isExclusiveMidnightEnd(task) {
  return exclusiveEnd(...timesOf(task))
}

/** The day a task is due, as a day key, or null. */
export function dueDay(task) {
  return dueOf(...timesOf(task))
}

/** The first day: the start's day unless the start lies after the due day. */
export function firstDay(task) {
  const [start, end] = timesOf(task)
  return firstOf(start, dueOf(start, end))
}

// Lists of thousands of tasks ask for the same span many times per load: keep it per record
// (and per time texts, so an edited record is read again).
const spans = new WeakMap()

/** {first, due} day keys of a task, or null without a due day. */
export function taskSpan(task) {
  if (!task || typeof task !== 'object') return null
  const known = spans.get(task)
  if (known && known.startTime === task.startTime && known.endTime === task.endTime) return known.span
  const [start, end] = timesOf(task)
  const due = dueOf(start, end)
  const span = due ? { first: firstOf(start, due), due } : null
  spans.set(task, { startTime: task.startTime, endTime: task.endTime, span })
  return span
}

/** Whether a task's days meet the days from `from` to `to`. */
export function spansInto(task, from, to) {
  const span = taskSpan(task)
  return !!span && span.first <= to && span.due >= from
}

/** Day keys from the first to the due day, clipped to [from, to] (either optional). */
export function spannedDays(task, from, to) {
  const span = taskSpan(task)
  if (!span) return []
  const due = span.due
  let day = parseDayKey(span.first)
  const last = parseDayKey(due)
  if (from && dayKeyOf(day) < from) day = parseDayKey(from)
  const out = []
  while (day <= last) {
    const key = dayKeyOf(day)
    if (to && key > to) break
    out.push(key)
    day = addDays(day, 1)
  }
  return out
}

/** The end passed and the task is not finished. */
export function isOverdue(task, now = new Date()) {
  const end = parseServiceTime(task?.endTime)
  return !!(end && end < now && !DONE_STATUS.includes(task.status))
}

export function rowState(task, now = new Date()) {
  if (task.status === TASK_STATUS.COMPLETED) return 'completed'
  if (isYes(task.topFlag)) return 'top'
  if (isOverdue(task, now)) return 'overdue'
  if (parseServiceTime(task.startTime)) return 'scheduled'
  return 'noDate'
}

export const weekdayName = (date) => WEEKDAY_NAMES[date.getDay()]

/** Start and end on different days (an exclusive midnight end counts as the day before). */
export function isMultiDay(task) {
  const start = parseServiceTime(task?.startTime)
  if (!start || !parseServiceTime(task?.endTime)) return false
  return dayKeyOf(start) !== dueDay(task)
}

/** The moment a single-day due text names. */
function dueMoment(task) {
  const end = parseServiceTime(task.endTime)
  if (end) return isExclusiveMidnightEnd(task) ? parseDayKey(dueDay(task)) : end
  return parseServiceTime(task.startTime)
}

const ymd = (date) => daySeparated(date, '/')

function sameWeek(a, b) {
  return weekRange(a).dayKeys[0] === weekRange(b).dayKeys[0]
}

function relativeDayName(date, now) {
  const names = { 0: '今天', 1: '明天', '-1': '昨天', 2: '后天' }
  const diff = daysBetween(now, date)
  if (Object.hasOwn(names, diff)) return names[diff]
  if (sameWeek(date, now)) return weekdayName(date)
  return `${date.getMonth() + 1}月${date.getDate()}日`
}

const withTime = (text, date) => (hasTimeOfDay(date) ? `${text} ${clockOf(date)}` : text)

/**
 * The due text of a row. `inDayGroup`: day groups show it only for multi-day tasks. `view`:
 * "next7Days" names days relative to today.
 */
export function dueText(task, { now = new Date(), view = '', inDayGroup = false } = {}) {
  const multi = isMultiDay(task)
  if (!dueDay(task) || (inDayGroup && !multi)) return ''
  const relative = view === 'next7Days'
  if (multi) {
    const first = parseServiceTime(task.startTime)
    const last = dueMoment(task)
    if (relative)
      return `${withTime(relativeDayName(first, now), first)} → ${withTime(relativeDayName(last, now), last)}`
    const longForm = first.getFullYear() !== now.getFullYear() || last.getFullYear() !== now.getFullYear()
    const day = (d) => (longForm ? ymd(d) : daySeparated(d, '/').slice(5))
    return `${withTime(day(first), first)} → ${withTime(day(last), last)}`
  }
  const moment = dueMoment(task)
  if (relative) return withTime(relativeDayName(moment, now), moment)
  const diff = daysBetween(now, moment)
  if (diff === 0) return hasTimeOfDay(moment) ? clockOf(moment) : '今天'
  if (diff === 1) return withTime('明天', moment)
  return withTime(ymd(moment), moment)
}

/** Accessible label of a due text. */
export function dueLabel(task, text, now = new Date()) {
  return isOverdue(task, now) ? `${text}，已逾期` : `到期时间 ${text}`
}
