// Conversion between solar (Gregorian) dates and the Chinese lunisolar calendar for the lunar
// years 1900-2100, driven by the tables in lunarData.js. Every conversion answers null (or -1 for
// the numeric lookups) instead of throwing, so callers can draw "nothing" for a refused date.
import { LUNAR_MONTH_NAMES, LUNAR_DAY_NAMES } from '../../constants/anniversary.js'
import { LUNAR_INFO, S_TERM_INFO } from './lunarData.js'

export const MIN_YEAR = 1900
export const MAX_YEAR = 2100
const DAY_MS = 86400000
// Lunar 1900, 正月初一.
const EPOCH_DAY = Date.UTC(1900, 0, 31) / DAY_MS

export const SOLAR_TERMS = Object.freeze([
  '小寒',
  '大寒',
  '立春',
  '雨水',
  '惊蛰',
  '春分',
  '清明',
  '谷雨',
  '立夏',
  '小满',
  '芒种',
  '夏至',
  '小暑',
  '大暑',
  '立秋',
  '处暑',
  '白露',
  '秋分',
  '寒露',
  '霜降',
  '立冬',
  '小雪',
  '大雪',
  '冬至',
])

export const LUNAR_FESTIVALS = Object.freeze({
  正月初一: '春节',
  二月初二: '龙抬头',
  五月初五: '端午节',
  七月初七: '七夕节',
  七月十五: '中元节',
  八月十五: '中秋节',
  九月初九: '重阳节',
  腊月初八: '腊八节',
  腊月廿三: '小年',
  腊月三十: '除夕',
})

const isInt = (n) => Number.isInteger(n)
const inYears = (y) => isInt(y) && y >= MIN_YEAR && y <= MAX_YEAR

/** The leap month of lunar year y (1-12), 0 for none or a year outside the table. */
export function leapMonth(y) {
  return inYears(y) ? LUNAR_INFO[y - MIN_YEAR] & 0xf : 0
}

/** Days of the leap month of lunar year y: 29, 30, or 0 without one. */
export function leapDays(y) {
  if (!leapMonth(y)) return 0
  return LUNAR_INFO[y - MIN_YEAR] & 0x10000 ? 30 : 29
}

/** Days of the normal month m of lunar year y (29 or 30); -1 outside the table. */
export function monthDays(y, m) {
  if (!inYears(y) || !isInt(m) || m < 1 || m > 12) return -1
  return LUNAR_INFO[y - MIN_YEAR] & (0x10000 >> m) ? 30 : 29
}

/** Days of lunar year y, leap month included; -1 outside the table. */
export function lYearDays(y) {
  if (!inYears(y)) return -1
  let sum = 348
  for (let bit = 0x8000; bit > 0x8; bit >>= 1) sum += LUNAR_INFO[y - MIN_YEAR] & bit ? 1 : 0
  return sum + leapDays(y)
}

export function isLunarLeapMonth(y, m) {
  return isInt(m) && m >= 1 && m <= 12 && leapMonth(y) === m
}

/** Day of month of solar term n (1 小寒 .. 24 冬至) in solar year y; -1 when out of range. */
export function getTerm(y, n) {
  if (!inYears(y) || !isInt(n) || n < 1 || n > 24) return -1
  const row = S_TERM_INFO[y - MIN_YEAR]
  const group = Math.floor((n - 1) / 4)
  const digits = String(parseInt(row.slice(group * 5, group * 5 + 5), 16))
  const cuts = [
    [0, 1],
    [1, 3],
    [3, 4],
    [4, 6],
  ][(n - 1) % 4]
  return Number(digits.slice(cuts[0], cuts[1]))
}

// Days from the epoch to the first day of each lunar year 1900..2101 (computed once).
const YEAR_STARTS = (() => {
  const starts = [0]
  for (let y = MIN_YEAR; y <= MAX_YEAR; y++) starts.push(starts[starts.length - 1] + lYearDays(y))
  return starts
})()

function solarDaysInMonth(y, m) {
  return new Date(Date.UTC(y, m, 0)).getUTCDate()
}

function isSolarDate(y, m, d) {
  return isInt(y) && isInt(m) && isInt(d) && m >= 1 && m <= 12 && d >= 1 && d <= solarDaysInMonth(y, m)
}

function monthName(month, isLeap) {
  return (isLeap ? '闰' : '') + LUNAR_MONTH_NAMES[month - 1]
}

/**
 * Solar date → lunar date, or null for dates outside 1900-01-31 .. 2100-12-31 or not a real day.
 * Fields: lYear, lMonth, lDay, isLeap, IMonthCn, IDayCn, isTerm, Term, cYear, cMonth, cDay.
 */
export function solar2lunar(y, m, d) {
  if (!inYears(y) || !isSolarDate(y, m, d)) return null
  let offset = Date.UTC(y, m - 1, d) / DAY_MS - EPOCH_DAY
  if (offset < 0) return null

  if (offset >= YEAR_STARTS[YEAR_STARTS.length - 1]) return null
  // the last year whose first day is not after the date
  let lo = 0
  let hi = YEAR_STARTS.length - 2
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1
    if (YEAR_STARTS[mid] <= offset) lo = mid
    else hi = mid - 1
  }
  const year = MIN_YEAR + lo
  offset -= YEAR_STARTS[lo]

  const leap = leapMonth(year)
  let month = 1
  let isLeap = false
  for (;;) {
    const days = isLeap ? leapDays(year) : monthDays(year, month)
    if (offset < days) break
    offset -= days
    if (!isLeap && leap === month) isLeap = true
    else {
      isLeap = false
      month += 1
    }
  }
  const day = offset + 1

  const first = getTerm(y, m * 2 - 1)
  const second = getTerm(y, m * 2)
  let term = null
  if (d === first) term = SOLAR_TERMS[m * 2 - 2]
  else if (d === second) term = SOLAR_TERMS[m * 2 - 1]

  return {
    lYear: year,
    lMonth: month,
    lDay: day,
    isLeap,
    IMonthCn: monthName(month, isLeap),
    IDayCn: LUNAR_DAY_NAMES[day - 1],
    isTerm: term !== null,
    Term: term,
    cYear: y,
    cMonth: m,
    cDay: d,
  }
}

/**
 * Lunar date → solar date {cYear, cMonth, cDay}, or null: outside 1900-2100, a leap month the year
 * does not have, a day beyond the month, or past 2100 腊月初一 (the tables end there).
 */
export function lunar2solar(y, m, d, isLeap = false) {
  if (!inYears(y) || !isInt(m) || !isInt(d) || m < 1 || m > 12 || d < 1) return null
  const leap = leapMonth(y)
  if (isLeap && leap !== m) return null
  const length = isLeap ? leapDays(y) : monthDays(y, m)
  if (d > length) return null
  if (y === MAX_YEAR && m === 12 && d > 1) return null

  let offset = YEAR_STARTS[y - MIN_YEAR]
  for (let month = 1; month < m; month++) offset += monthDays(y, month)
  if (leap && leap < m) offset += leapDays(y)
  if (isLeap) offset += monthDays(y, m)

  const date = new Date((EPOCH_DAY + offset + d - 1) * DAY_MS)
  return { cYear: date.getUTCFullYear(), cMonth: date.getUTCMonth() + 1, cDay: date.getUTCDate() }
}

/** `{year, month, day, isLeap, monthCn, dayCn, isTerm, term}` or null. */
export function solarToLunar(y, m, d) {
  const r = solar2lunar(y, m, d)
  if (!r) return null
  return {
    year: r.lYear,
    month: r.lMonth,
    day: r.lDay,
    isLeap: r.isLeap,
    monthCn: r.IMonthCn,
    dayCn: r.IDayCn,
    isTerm: r.isTerm,
    term: r.Term,
  }
}

/** `{year, month, day}` or null. */
export function lunarToSolar(y, m, d, isLeap = false) {
  const r = lunar2solar(y, m, d, Boolean(isLeap))
  return r ? { year: r.cYear, month: r.cMonth, day: r.cDay } : null
}

const labelCache = new Map()

/**
 * The text under a calendar day: a lunar festival ("festival"), else a solar term ("term"), else
 * the month name on a month's first day ("month"), else the day name ("day"); null outside the
 * tables. 除夕 is only 腊月三十, so it shows only in years whose twelfth month has 30 days.
 */
export function lunarDayLabel(y, m, d) {
  const key = `${y}-${m}-${d}`
  if (labelCache.has(key)) return labelCache.get(key)
  const r = solar2lunar(y, m, d)
  let label = null
  if (r) {
    const festival = r.isLeap ? undefined : LUNAR_FESTIVALS[r.IMonthCn + r.IDayCn]
    if (festival) label = { text: festival, kind: 'festival' }
    else if (r.isTerm) label = { text: r.Term, kind: 'term' }
    else if (r.lDay === 1) label = { text: r.IMonthCn, kind: 'month' }
    else label = { text: r.IDayCn, kind: 'day' }
  }
  labelCache.set(key, label)
  return label
}

export const lunarCalendar = Object.freeze({
  lunarInfo: LUNAR_INFO,
  sTermInfo: S_TERM_INFO,
  leapMonth,
  leapDays,
  monthDays,
  lYearDays,
  isLunarLeapMonth,
  getTerm,
  solar2lunar,
  lunar2solar,
  solarToLunar,
  lunarToSolar,
  lunarDayLabel,
})
