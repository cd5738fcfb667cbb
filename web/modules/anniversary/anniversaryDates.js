// Anniversary dates on the page side: parsing, next occurrences, colours, and the calendar events
// that every calendar (the anniversary grid, the task calendar) draws.
import { isLunarLeapMonth, lunarToSolar } from '@/core/utils/lunar/lunarCalendar.js'
import { dayKeyOf, daysBetween, parseDayOfText, startOfDay } from '@/core/utils/date.js'

export const ANNIVERSARY_EVENT_PREFIX = '【纪念日】'
export const UNNAMED_ANNIVERSARY = '未命名纪念日'

/** The same month and day in another year; 29 February becomes 28 February in a common year. */
export function sameDayInYear(date, year) {
  const last = new Date(year, date.getMonth() + 1, 0).getDate()
  return new Date(year, date.getMonth(), Math.min(date.getDate(), last))
}

/** YEARLY: this year's date, or next year's when this year's has passed; ONCE: the date. */
export function nextOccurrence(date, repeatType, today = new Date()) {
  if (!date) return null
  if (repeatType === 'ONCE') return startOfDay(date)
  const day = startOfDay(today)
  const thisYear = sameDayInYear(date, day.getFullYear())
  return thisYear < day ? sameDayInYear(date, day.getFullYear() + 1) : thisYear
}

export function daysUntilNext(date, repeatType, today = new Date()) {
  const next = nextOccurrence(date, repeatType, today)
  return next ? daysBetween(today, next) : null
}

export function isExpiredOnce(date, repeatType, today = new Date()) {
  return Boolean(date) && repeatType === 'ONCE' && startOfDay(date) < startOfDay(today)
}

export function isHexColor(text) {
  return typeof text === 'string' && /^#(?:[0-9a-fA-F]{3}|[0-9a-fA-F]{6})$/.test(text)
}

/** "#rrggbb"/"#rgb" → "RGBA(r,g,b,alpha)" ("RGB(r,g,b)" without alpha); other text in lower case. */
export function hexToRgba(hex, alpha) {
  if (!isHexColor(hex)) return String(hex ?? '').toLowerCase()
  let digits = hex.slice(1)
  if (digits.length === 3) digits = [...digits].map((c) => c + c).join('')
  const [r, g, b] = [0, 2, 4].map((i) => parseInt(digits.slice(i, i + 2), 16))
  return alpha === undefined || alpha === null ? `RGB(${r},${g},${b})` : `RGBA(${r},${g},${b},${alpha})`
}

/** The solar date of an anniversary's lunar month and day in lunar year `year`, or null. */
export function lunarDateInYear(item, year) {
  const month = Number(item.lunarMonth)
  const day = Number(item.lunarDay)
  const leap = item.lunarLeap === 'YES' && isLunarLeapMonth(year, month)
  const solar = lunarToSolar(year, month, day, leap)
  return solar ? new Date(solar.year, solar.month - 1, solar.day) : null
}

const isLunar = (item) => item.dateType === 'LUNAR' && Number(item.lunarMonth) >= 1 && Number(item.lunarDay) >= 1

function toEvent(item, date, prefix) {
  const dateKey = dayKeyOf(date)
  const expired = item.repeatType === 'ONCE' && item.expired === true
  const color = typeof item.color === 'string' ? item.color.trim() : ''
  const name = typeof item.name === 'string' && item.name.trim() ? item.name : UNNAMED_ANNIVERSARY
  const event = {
    id: `${item.id}#${dateKey}`,
    title: `${prefix}${name}`,
    start: dateKey,
    allDay: true,
    editable: false,
    eventOrder: '1',
    classNames: expired ? ['anniversary-event', 'anniversary-event--expired'] : ['anniversary-event'],
    extendedProps: {
      anniversaryId: item.id,
      dateKey,
      name: item.name,
      category: item.category,
      repeatType: item.repeatType,
      dateType: item.dateType,
      color,
      expired,
    },
  }
  if (color) {
    event.backgroundColor = hexToRgba(color, 0.12)
    event.borderColor = color
    event.textColor = color
  } else {
    event.textColor = 'var(--el-color-primary)'
  }
  return event
}

/**
 * Calendar events of the anniversaries for the span [start, end). Yearly lunar dates are taken
 * from the lunar year before the span's first year as well: 冬月 and 腊月 of one lunar year fall in
 * January or February of the next solar year.
 */
export function buildAnniversaryEvents(list, start, end, prefix = '') {
  if (!Array.isArray(list) || list.length === 0) return []
  const first = start instanceof Date ? startOfDay(start) : parseDayOfText(start)
  const exclusive = end instanceof Date ? startOfDay(end) : parseDayOfText(end)
  if (!first || !exclusive || Number.isNaN(first.getTime()) || Number.isNaN(exclusive.getTime())) return []
  const last = new Date(exclusive.getFullYear(), exclusive.getMonth(), exclusive.getDate() - 1)
  if (last < first) return []
  const inSpan = (date) => date && date >= first && date <= last

  const events = []
  for (const item of list) {
    if (!item || !item.id || !item.targetDate || item.status === 'ARCHIVED') continue
    if (item.repeatType === 'ONCE') {
      const date = parseDayOfText(String(item.targetDate))
      if (inSpan(date)) events.push(toEvent(item, date, prefix))
      continue
    }
    const lunar = isLunar(item)
    const solarDate = lunar ? null : parseDayOfText(item.targetDate)
    if (!lunar && !solarDate) continue
    for (let year = first.getFullYear() - (lunar ? 1 : 0); year <= last.getFullYear(); year++) {
      const date = lunar ? lunarDateInYear(item, year) : sameDayInYear(solarDate, year)
      if (inSpan(date)) events.push(toEvent(item, date, prefix))
    }
  }
  return events
}

/**
 * The days a month grid of six weeks, Monday first, shows for the month of `day`: its first and
 * last day keys (both shown).
 */
export function monthGridSpan(day) {
  const first = new Date(day.getFullYear(), day.getMonth(), 1)
  const start = new Date(first.getFullYear(), first.getMonth(), 1 - ((first.getDay() + 6) % 7))
  const last = new Date(start.getFullYear(), start.getMonth(), start.getDate() + 41)
  return { start: dayKeyOf(start), end: dayKeyOf(last) }
}
