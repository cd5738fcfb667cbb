// Periods of a review: codes, labels, colours, the window of a period and its generated title.
import {
  addDays,
  dayKeyOf,
  formatServiceTime,
  isoWeek,
  mondayOf,
  parseServiceTime,
  startOfDay,
  pad2,
} from '@/core/utils/date.js'

export const PERIOD_TYPE = Object.freeze({
  DAILY: 'DAILY',
  WEEKLY: 'WEEKLY',
  MONTHLY: 'MONTHLY',
  QUARTERLY: 'QUARTERLY',
  YEARLY: 'YEARLY',
  CUSTOM: 'CUSTOM',
})

// label, colour, what the fact summary and the daily-note line open with, the export's filter name
const PERIOD_META = Object.freeze({
  DAILY: { label: '日', color: '#52c41a', factOpening: '今天', noteOpening: '', exportName: '日复盘' },
  WEEKLY: { label: '周', color: '#1890ff', factOpening: '本周', noteOpening: '这一周', exportName: '周复盘' },
  MONTHLY: { label: '月', color: '#722ed1', factOpening: '这个月', noteOpening: '这个月', exportName: '月复盘' },
  QUARTERLY: { label: '季', color: '#13c2c2', factOpening: '这个季度', noteOpening: '这个季度', exportName: '季复盘' },
  YEARLY: { label: '年', color: '#eb2f96', factOpening: '这一年', noteOpening: '这一年', exportName: '年复盘' },
  CUSTOM: { label: '自定义', color: '#fa8c16', factOpening: '这段时间', noteOpening: '这段时间', exportName: '自定义' },
})

export const PERIOD_OPTIONS = Object.freeze(
  Object.keys(PERIOD_META).map((value) => ({ value, label: PERIOD_META[value].label })),
)
/** The service dictionary of period types, and its options when the service has none. */
export const PERIOD_DICTIONARY_CODE = 'ReviewPeriodType'
export const PERIOD_FALLBACK_OPTIONS = Object.freeze(PERIOD_OPTIONS.map(({ value, label }) => ({ code: value, label })))
export const PERIOD_COLORS = Object.freeze(
  Object.fromEntries(Object.entries(PERIOD_META).map(([k, m]) => [k, m.color])),
)

const metaOf = (type) => (Object.hasOwn(PERIOD_META, type) ? PERIOD_META[type] : null)

export const isStandardPeriod = (type) => Boolean(metaOf(type)) && type !== PERIOD_TYPE.CUSTOM
export const getPeriodColor = (type) => (metaOf(type) || PERIOD_META.CUSTOM).color
export const getPeriodLabel = (type) => metaOf(type)?.label || ''
export const factOpening = (type) => (metaOf(type) || PERIOD_META.CUSTOM).factOpening
/** The daily-note line's opening; none for a daily review. */
export const noteOpening = (type) => (metaOf(type) || PERIOD_META.CUSTOM).noteOpening
export const periodExportName = (type) => metaOf(type)?.exportName || '复盘'

const endOfDay = (date) => new Date(date.getFullYear(), date.getMonth(), date.getDate(), 23, 59, 59)
const window = (start, lastDay) => ({
  startTime: formatServiceTime(start),
  endTime: formatServiceTime(endOfDay(lastDay)),
})
// day 0 of the next month is the last day of this one; Date normalises month overflow both ways
const monthSpan = (year, month, months) => window(new Date(year, month, 1), new Date(year, month + months, 0))

/** The window of a standard period `offset` periods from the one holding `now`; null for others. */
export function computePeriodRange(type, offset = 0, now = new Date()) {
  const today = startOfDay(now)
  const n = Number(offset) || 0
  switch (type) {
    case PERIOD_TYPE.DAILY:
      return window(addDays(today, n), addDays(today, n))
    case PERIOD_TYPE.WEEKLY: {
      const monday = addDays(mondayOf(today), 7 * n)
      return window(monday, addDays(monday, 6))
    }
    case PERIOD_TYPE.MONTHLY:
      return monthSpan(today.getFullYear(), today.getMonth() + n, 1)
    case PERIOD_TYPE.QUARTERLY: {
      const q = Math.floor(today.getMonth() / 3) + n
      const year = today.getFullYear() + Math.floor(q / 4)
      const index = ((q % 4) + 4) % 4
      return monthSpan(year, index * 3, 3)
    }
    case PERIOD_TYPE.YEARLY:
      return window(new Date(today.getFullYear() + n, 0, 1), new Date(today.getFullYear() + n, 11, 31))
    default:
      return null
  }
}

const compactDay = (date) => dayKeyOf(date).replaceAll('-', '')

/** "<ISO week-year>-W<week>" of a time, or null when it does not parse. */
export function isoWeekLabel(value) {
  const date = parseServiceTime(value)
  if (!date) return null
  const { year, weekNumber } = isoWeek(date)
  return `${year}-W${pad2(weekNumber)}`
}

/** Generated title of a standard period from its start; '' when the start does not parse. */
export function buildPeriodTitle(type, startTime) {
  const start = parseServiceTime(startTime)
  if (!start) return ''
  switch (type) {
    case PERIOD_TYPE.DAILY:
      return `${compactDay(start)}日复盘`
    case PERIOD_TYPE.WEEKLY: {
      const { year, weekNumber } = isoWeek(start)
      return `${year}${pad2(weekNumber)}周复盘`
    }
    case PERIOD_TYPE.MONTHLY:
      return `${start.getFullYear()}${pad2(start.getMonth() + 1)}月复盘`
    case PERIOD_TYPE.QUARTERLY:
      return `${start.getFullYear()}${pad2(Math.floor(start.getMonth() / 3) + 1)}季复盘`
    case PERIOD_TYPE.YEARLY:
      return `${start.getFullYear()}年复盘`
    default:
      return ''
  }
}

/** Title of a custom span; '' until both ends parse. */
export function buildCustomTitle(startTime, endTime) {
  const start = parseServiceTime(startTime)
  const end = parseServiceTime(endTime)
  return start && end ? `${compactDay(start)}~${compactDay(end)}复盘` : ''
}
