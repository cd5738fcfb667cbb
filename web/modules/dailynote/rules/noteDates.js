// Days of the daily notes as "YYYY-MM-DD" texts in local time. Shared with the periodic reviews,
// which show the notes of their window.
import dayjs from 'dayjs'
import { parseDayKey } from '@/core/utils/date.js'

const WEEKDAYS = ['周日', '周一', '周二', '周三', '周四', '周五', '周六']
const DAY_TEXT = /^(\d{4})-(\d{2})-(\d{2})/

/** The day text of a local date (a Date, a time stamp or a date text). */
export function dateText(value = new Date()) {
  const d = dayjs(value)
  return d.isValid() ? d.format('YYYY-MM-DD') : ''
}

/** Today's day text by the page's clock. */
export function todayText() {
  return dateText(new Date())
}

/** The leading "YYYY-MM-DD" of a value, else "". */
export function normaliseDate(value) {
  const m = typeof value === 'string' ? DAY_TEXT.exec(value) : null
  return m ? m[0] : ''
}

/** Whether a text names a real calendar day ("2025-02-30" does not). */
export function isValidDate(value) {
  return parseDayKey(value) !== null
}

/** Whether a day lies after today (texts of one shape compare as days). */
export function isFutureDate(date, today = todayText()) {
  return date > today
}

/** The day a route asks for: its valid, not future `date`, else today. */
export function routeDate(queryDate, today = todayText()) {
  const date = normaliseDate(Array.isArray(queryDate) ? queryDate[0] : queryDate)
  return isValidDate(date) && !isFutureDate(date, today) ? date : today
}

/** A day moved by whole days. */
export function addDays(date, days) {
  return dayjs(date).add(days, 'day').format('YYYY-MM-DD')
}

/** "今天 · 6月15日 周日", "昨天 · 6月14日 周六", else "2025-06-01 周日"; "" without a day. */
export function dateLabel(date, today = todayText()) {
  if (!isValidDate(date)) return ''
  const d = dayjs(date)
  const weekday = WEEKDAYS[d.day()]
  const short = `${d.month() + 1}月${d.date()}日 ${weekday}`
  if (date === today) return `今天 · ${short}`
  if (date === addDays(today, -1)) return `昨天 · ${short}`
  return `${date} ${weekday}`
}
