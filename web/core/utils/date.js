import dayjs from 'dayjs'

// Dates are shown in the machine's local time zone. A value is a Date, a time stamp in
// milliseconds or a date text ("YYYY-MM-DD HH:mm:ss" texts are local wall-clock times).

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
  return formatDateTime(value, 'YYYY-MM-DD')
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

const pad2 = (n) => String(n).padStart(2, '0')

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
