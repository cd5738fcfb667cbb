import dayjs from 'dayjs'

// The one home of the page's time texts. Dates are shown in the machine's local time zone. A
// value is a Date, a time stamp in milliseconds or a date text ("YYYY-MM-DD HH:mm:ss" texts are
// local wall-clock times).

/** How the service writes a moment, and a day. */
export const SERVICE_TIME_FORMAT = 'YYYY-MM-DD HH:mm:ss'
export const DAY_FORMAT = 'YYYY-MM-DD'
export const HOUR_MS = 3600000
export const DAY_MS = 86400000

function toDayjs(value) {
  if (value === null || value === undefined || value === '') return null
  const parsed = dayjs(value)
  return parsed.isValid() ? parsed : null
}

/** The value with the pattern in local time; "" for an empty or unreadable value. */
export function formatDateTime(value, pattern) {
  const parsed = toDayjs(value)
  return parsed ? parsed.format(pattern) : ''
}

export function formatDate(value) {
  return formatDateTime(value, DAY_FORMAT)
}

/** (end − start) in seconds, fractions kept. */
export function timeDiffSecond(start, end) {
  return (dayjs(end).valueOf() - dayjs(start).valueOf()) / 1000
}

// The service spells the minute precision "MINITE".
const DATETIME_FORMATS = Object.freeze({
  DAY: 'YYYY-MM-DD 00:00:00',
  MINITE: 'YYYY-MM-DD HH:mm:00',
  SECOND: 'YYYY-MM-DD HH:mm:ss',
})
const DATETIME_TYPES = Object.freeze({ DAY: 'date', MINITE: 'datetime', SECOND: 'datetime' })
const TIME_FORMATS = Object.freeze({ MINITE: 'HH:mm', SECOND: 'HH:mm:ss' })

const lookup = (table, key) => (typeof key === 'string' && Object.hasOwn(table, key) ? table[key] : '')

/** `$dateFormatter`. */
export const dateFormatter = Object.freeze({
  formatUTCDate: (value, pattern = 'YYYY-MM-DD') => formatDateTime(value, pattern),
  formatUTCTime: (value, pattern = 'YYYY-MM-DD HH:mm:ss') => formatDateTime(value, pattern),
  timeDiffSecond,
  getDatetimeFormat: (precision) => lookup(DATETIME_FORMATS, precision),
  getDatetimeType: (precision) => lookup(DATETIME_TYPES, precision),
  // Value and display pattern of time-of-day pickers ("" for "DAY" and unknown precisions).
  getTimeFormat: (precision) => lookup(TIME_FORMATS, precision),
})

/** A number as two digits ("7" → "07"): the one zero-padding of the page's dates and times. */
export const pad2 = (n) => String(n).padStart(2, '0')

// ---- the service's time texts ----------------------------------------------------------------

// "YYYY-MM-DD", optionally with " HH:mm", " HH:mm:ss" (or "T" between) and a fraction.
const SERVICE_TEXT = /^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)?$/
// An ISO text that names its own offset is an instant, not a wall-clock time.
const OFFSET_TEXT = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?(?:Z|[+-]\d{2}:?\d{2})$/

function localDate(y, mo, d, h = 0, mi = 0, s = 0) {
  if (h > 23 || mi > 59 || s > 59) return null
  const date = new Date(y, mo - 1, d, h, mi, s)
  // The day must survive: "2024-02-30" is no day.
  return date.getFullYear() === y && date.getMonth() === mo - 1 && date.getDate() === d ? date : null
}

/**
 * A service time text ("YYYY-MM-DD", "YYYY-MM-DD HH:mm[:ss]", "T" allowed) as a local Date; an
 * ISO text with an offset as its instant; a valid Date as a copy; null for anything else.
 */
export function parseServiceTime(value) {
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? null : new Date(value.getTime())
  if (typeof value !== 'string') return null
  const text = value.trim()
  const m = SERVICE_TEXT.exec(text)
  if (m) {
    const [y, mo, d, h, mi, s] = m.slice(1).map((part) => (part === undefined ? 0 : Number(part)))
    return localDate(y, mo, d, h, mi, s)
  }
  if (OFFSET_TEXT.test(text)) {
    const date = new Date(text)
    return Number.isNaN(date.getTime()) ? null : date
  }
  return null
}

/** The local midnight of a year, month (1–12) and day, or null when that day does not exist. */
export const realDay = (year, month, day) => localDate(year, month, day)

/** The local midnight of a "YYYY-MM-DD" key, or null for anything that is not a real day. */
export function parseDayKey(key) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(typeof key === 'string' ? key : '')
  return m ? localDate(Number(m[1]), Number(m[2]), Number(m[3])) : null
}

/** The local midnight of the real day a text begins with ("YYYY-MM-DD…"), else null. */
export const parseDayOfText = (text) => parseDayKey(typeof text === 'string' ? text.slice(0, 10) : '')

/** The real day a text begins with ("YYYY-MM-DD"), else "". */
export const dayKeyOfText = (text) => (parseDayOfText(text) ? text.slice(0, 10) : '')

/** A moment as the service writes it; "" for an empty or unreadable value. */
export const formatServiceTime = (value) => formatDateTime(value, SERVICE_TIME_FORMAT)

/** "YYYY-MM-DD" of a local date (the key of its day). */
export const dayKeyOf = (date) => `${date.getFullYear()}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}`

/** "YYYY-MM-DD" of a date's UTC calendar day. */
export const utcDayKeyOf = (date) =>
  `${date.getUTCFullYear()}-${pad2(date.getUTCMonth() + 1)}-${pad2(date.getUTCDate())}`

/** "HH:mm" of a local date. */
export const clockOf = (date) => `${pad2(date.getHours())}:${pad2(date.getMinutes())}`

/** A day with a separator and two-digit month and day: "2024.05.01", "2024/05/01". */
export const daySeparated = (date, separator) =>
  `${date.getFullYear()}${separator}${pad2(date.getMonth() + 1)}${separator}${pad2(date.getDate())}`

/** A count of seconds as "MM:SS" (minutes keep counting past 59). */
export function minutesSecondsText(seconds) {
  const s = Math.max(0, Math.floor(Number(seconds) || 0))
  return `${pad2(Math.floor(s / 60))}:${pad2(s % 60)}`
}

/** "HH:mm" of an hour and a minute (the calendar's own formatting arguments). */
export const hourMinuteText = (hour, minute) => `${pad2(hour)}:${pad2(minute)}`

/** The 48 half hours of a day as "HH:mm" ("00:00" … "23:30"), the time pickers' choices. */
export const HALF_HOUR_TIMES = Object.freeze(
  Array.from({ length: 48 }, (_, i) => `${pad2(Math.floor(i / 2))}:${i % 2 ? '30' : '00'}`),
)

// ---- day and week arithmetic (local calendar days, daylight saving safe) ----------------------

export const startOfDay = (date) => new Date(date.getFullYear(), date.getMonth(), date.getDate())
export const addDays = (date, n) => new Date(date.getFullYear(), date.getMonth(), date.getDate() + n)

/** Whole calendar days from `from` to `to` (negative when `to` lies before). */
export const daysBetween = (from, to) => Math.round((startOfDay(to) - startOfDay(from)) / DAY_MS)

export const hasTimeOfDay = (date) => date.getHours() !== 0 || date.getMinutes() !== 0 || date.getSeconds() !== 0

/** The Monday (local midnight) of the Monday-to-Sunday week holding a day. */
export const mondayOf = (date) => addDays(startOfDay(date), -((date.getDay() + 6) % 7))

/** ISO 8601 week-numbering year and week of a day (through its Thursday). */
export function isoWeek(date) {
  const thursday = addDays(date, 4 - (((date.getDay() + 6) % 7) + 1))
  const yearStart = new Date(thursday.getFullYear(), 0, 1)
  return { year: thursday.getFullYear(), weekNumber: Math.floor(daysBetween(yearStart, thursday) / 7) + 1 }
}

/** The Monday-to-Sunday week holding `date`, moved by `offset` weeks: its bounds, day keys and ISO week. */
export function weekRange(date, offset = 0) {
  const monday = addDays(mondayOf(date), offset * 7)
  const sunday = addDays(monday, 6)
  return {
    start: monday,
    end: new Date(sunday.getFullYear(), sunday.getMonth(), sunday.getDate(), 23, 59, 59),
    dayKeys: Array.from({ length: 7 }, (_, i) => dayKeyOf(addDays(monday, i))),
    ...isoWeek(monday),
  }
}

// ---- free patterns ---------------------------------------------------------------------------

/**
 * Pattern formatting with the letters y, M, d, H, m, s, q (quarter) and S (milliseconds): a run
 * of one letter is unpadded, a longer run padded to two digits; a run of y keeps as many of the
 * year's last digits.
 */
export function formatTime(date, pattern) {
  if (date === null || date === undefined || date === '') return ''
  const d = date instanceof Date ? date : new Date(date)
  if (Number.isNaN(d.getTime())) return ''
  const parts = {
    M: d.getMonth() + 1,
    d: d.getDate(),
    H: d.getHours(),
    m: d.getMinutes(),
    s: d.getSeconds(),
    q: Math.floor(d.getMonth() / 3) + 1,
  }
  return String(pattern ?? '').replace(/y+|M+|d+|H+|m+|s+|q+|S+/g, (run) => {
    const letter = run[0]
    if (letter === 'y') return String(d.getFullYear()).slice(-run.length)
    if (letter === 'S') return String(d.getMilliseconds())
    return run.length === 1 ? String(parts[letter]) : pad2(parts[letter])
  })
}
