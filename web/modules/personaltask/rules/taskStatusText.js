// Short texts of tasks and time logs shared by hover cards, lists and statistics rows.
import { addDays, clockOf, dayKeyOf, parseServiceTime } from '@/core/utils/date.js'

/** The text of each task status. */
export const STATUS_TEXT = Object.freeze({
  PENDING: '待安排',
  TO_DO: '未开始',
  IN_PROGRESS: '进行中',
  EXPIRED: '已过期',
  PAUSED: '已挂起',
  CANCELED: '已取消',
  COMPLETED: '已完成',
})

/** Reads a Date or a service time text into its day and "HH:mm"; null otherwise. */
function readPoint(value) {
  const date = parseServiceTime(value)
  return date ? { date: dayKeyOf(date), time: clockOf(date) } : null
}

/**
 * The time-range text of hover cards: whole days, one day, or two points. Whole days end at the
 * midnight after their last day (an exclusive end), so that midnight names the day before it.
 */
export function formatLogTimeRange(start, end, allDay = false) {
  const from = readPoint(start)
  const to = readPoint(end)
  if (!from && !to) return '-'
  if (!from || !to) {
    const one = from || to
    return `${one.date} ${one.time}`
  }
  if (allDay || (from.time === '00:00' && to.time === '00:00')) {
    const last = to.time === '00:00' && to.date > from.date ? dayKeyOf(addDays(parseServiceTime(end), -1)) : to.date
    return from.date === last ? `${from.date} 全天` : `${from.date} ~ ${last} 全天`
  }
  if (from.date === to.date) return `${from.date} ${from.time} - ${to.time}`
  return `${from.date} ${from.time} ~ ${to.date} ${to.time}`
}

/** Hours as "1.5h"; "-" for empty, non-numeric or negative values. */
export function formatHoursShort(hours) {
  if (hours === null || hours === undefined || hours === '') return '-'
  const value = Number(hours)
  if (!Number.isFinite(value) || value < 0) return '-'
  return `${value.toFixed(2).replace(/0+$/, '').replace(/\.$/, '')}h`
}

/** A non-blank text trimmed, a finite number as text, else "". */
export function toDisplayText(value) {
  if (typeof value === 'string') return value.trim()
  if (typeof value === 'number' && Number.isFinite(value)) return String(value)
  return ''
}

/** The service's name when given, else the status's own text, else "-". */
export function taskStatusLabel(status, name) {
  const given = toDisplayText(name)
  if (given) return given
  return Object.hasOwn(STATUS_TEXT, status) ? STATUS_TEXT[status] : '-'
}

const BLOCK_TAG = /<\s*(?:br\s*\/?|\/?\s*(?:p|div|li|tr|h[1-6])(?:\s[^>]*)?)\s*>/gi

/** Rich text as plain lines: block tags become line breaks, other tags go, blanks collapse. */
export function richTextToPlain(text) {
  if (text === null || text === undefined) return ''
  return String(text)
    .replace(BLOCK_TAG, '\n')
    .replace(/<[^>]*>/g, '')
    .replace(/\r\n?/g, '\n')
    .replace(/[ \t\u00a0]+/g, ' ')
    .replace(/ *\n */g, '\n')
    .replace(/\n{3,}/g, '\n\n')
    .trim()
}
