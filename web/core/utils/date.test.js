import { describe, it, expect, afterEach } from 'vitest'
import {
  dateFormatter,
  formatDateTime,
  formatDate,
  timeDiffSecond,
  formatTime,
  parseServiceTime,
  parseDayKey,
  dayKeyOfText,
  formatServiceTime,
  minutesSecondsText,
  daysBetween,
  isoWeek,
  weekRange,
  mondayOf,
} from './date.js'

const ZONE = process.env.TZ

// Node re-reads TZ when it changes, so a case can run in another zone and come back.
function inZone(zone, fn) {
  const previous = process.env.TZ
  process.env.TZ = zone
  try {
    return fn()
  } finally {
    process.env.TZ = previous
  }
}

afterEach(() => {
  process.env.TZ = ZONE
})

// 2024-03-05 01:30:00 in Shanghai = 2024-03-04 17:30:00 UTC = 2024-03-04 12:30:00 in New York.
const STAMP = Date.UTC(2024, 2, 4, 17, 30, 0, 45)

describe('date formatting in the local zone', () => {
  it('runs under Asia/Shanghai', () => {
    expect(process.env.TZ).toBe('Asia/Shanghai')
    expect(new Date(STAMP).getTimezoneOffset()).toBe(-480)
  })

  it.each([
    ['Asia/Shanghai', -480, '2024-03-05', '2024-03-05 01:30:00', '24-3-5 1:30'],
    ['America/New_York', 300, '2024-03-04', '2024-03-04 12:30:00', '24-3-4 12:30'],
    ['UTC', 0, '2024-03-04', '2024-03-04 17:30:00', '24-3-4 17:30'],
  ])('%s shows a time stamp as its own calendar date', (zone, offset, date, time, short) => {
    inZone(zone, () => {
      expect(new Date(STAMP).getTimezoneOffset()).toBe(offset)
      expect(dateFormatter.formatUTCDate(STAMP)).toBe(date)
      expect(dateFormatter.formatUTCTime(STAMP)).toBe(time)
      expect(formatDate(new Date(STAMP))).toBe(date)
      expect(formatTime(STAMP, 'yy-M-d H:mm')).toBe(short)
    })
  })

  it.each(['Asia/Shanghai', 'America/New_York'])('%s keeps a wall-clock text as written', (zone) => {
    inZone(zone, () => {
      expect(formatDateTime('2024-05-01 23:59:59', 'YYYY-MM-DD HH:mm')).toBe('2024-05-01 23:59')
      expect(timeDiffSecond('2024-05-01 08:00:00', '2024-05-01 09:30:30')).toBe(5430)
    })
  })

  it('counts an hour of 3600 s across a daylight-saving change', () => {
    inZone('America/New_York', () => {
      // 2024-03-10 02:00 local does not exist: 01:30 to 03:30 is one hour.
      expect(timeDiffSecond('2024-03-10 01:30:00', '2024-03-10 03:30:00')).toBe(3600)
    })
  })

  it.each([
    ['', ''],
    [null, ''],
    [undefined, ''],
    ['not a date', ''],
  ])('formatUTCDate(%j) is %j', (value, expected) => {
    expect(dateFormatter.formatUTCDate(value)).toBe(expected)
  })

  it('keeps fractions of seconds', () => {
    expect(timeDiffSecond(0, 1500)).toBe(1.5)
    expect(timeDiffSecond(new Date(2000), new Date(1000))).toBe(-1)
  })
})

describe('precision codes', () => {
  it.each([
    ['DAY', 'YYYY-MM-DD 00:00:00', 'date', ''],
    ['MINITE', 'YYYY-MM-DD HH:mm:00', 'datetime', 'HH:mm'],
    ['SECOND', 'YYYY-MM-DD HH:mm:ss', 'datetime', 'HH:mm:ss'],
    ['MINUTE', '', '', ''],
    ['toString', '', '', ''],
    [undefined, '', '', ''],
  ])('%s: format %j, picker %j, time %j', (code, format, type, time) => {
    expect(dateFormatter.getDatetimeFormat(code)).toBe(format)
    expect(dateFormatter.getDatetimeType(code)).toBe(type)
    expect(dateFormatter.getTimeFormat(code)).toBe(time)
  })
})

describe('formatTime', () => {
  const day = new Date(2024, 2, 5, 7, 8, 9, 45)
  it.each([
    ['yy-M-d', '24-3-5'],
    ['yyyy-MM-dd', '2024-03-05'],
    ['HH:mm:ss.S', '07:08:09.45'],
    ['H:m:s', '7:8:9'],
    ['yyyy年第q季度', '2024年第1季度'],
    ['y', '4'],
  ])('%s gives %s', (pattern, expected) => expect(formatTime(day, pattern)).toBe(expected))

  it.each([[''], [null], ['garbage']])('an empty or unreadable date %j gives ""', (value) => {
    expect(formatTime(value, 'yyyy')).toBe('')
  })
})

describe('the service time texts', () => {
  const local = (...fields) => new Date(...fields).getTime()
  it.each([
    ['2024-05-01 09:30:15', local(2024, 4, 1, 9, 30, 15)],
    ['2024-05-01T09:30:15', local(2024, 4, 1, 9, 30, 15)],
    ['  2024-05-01 09:30  ', local(2024, 4, 1, 9, 30)],
    // A bare day is the local midnight, not midnight in UTC.
    ['2024-05-01', local(2024, 4, 1)],
    ['2024-05-01 09:30:15.250', local(2024, 4, 1, 9, 30, 15)],
    ['2024-05-01T01:30:00Z', Date.UTC(2024, 4, 1, 1, 30)],
    ['2024-05-01T09:30:00+08:00', Date.UTC(2024, 4, 1, 1, 30)],
    ['2024-02-30 08:00:00', null],
    ['2024-05-01 24:00:00', null],
    ['2024-05-01 9:30', null],
    ['20240501', null],
    ['not a date', null],
    ['', null],
    [null, null],
    [1714527000000, null],
  ])('parseServiceTime(%j) is %j', (text, expected) => {
    const parsed = parseServiceTime(text)
    expect(parsed === null ? null : parsed.getTime()).toBe(expected)
  })

  it('copies a Date and refuses an invalid one', () => {
    const date = new Date(2024, 0, 2, 3, 4, 5)
    const copy = parseServiceTime(date)
    expect(copy).not.toBe(date)
    expect(copy.getTime()).toBe(date.getTime())
    expect(parseServiceTime(new Date(NaN))).toBeNull()
  })

  it.each([
    ['2024-02-29', '2024-02-29 00:00:00', '2024-02-29'],
    ['2023-02-29', null, ''],
    ['2024-13-01', null, ''],
    ['2024-05-01 08:00:00', null, '2024-05-01'],
    ['2024-5-1', null, ''],
  ])('parseDayKey(%j) / dayKeyOfText', (text, midnight, key) => {
    const parsed = parseDayKey(text)
    expect(parsed === null ? null : formatServiceTime(parsed)).toBe(midnight)
    expect(dayKeyOfText(text)).toBe(key)
  })

  it('writes a moment back as the service does', () => {
    expect(formatServiceTime(new Date(2024, 0, 2, 3, 4, 5))).toBe('2024-01-02 03:04:05')
    expect(formatServiceTime(parseServiceTime('2024-12-31 23:59:59'))).toBe('2024-12-31 23:59:59')
    expect(formatServiceTime(null)).toBe('')
  })

  it.each([
    [0, '00:00'],
    [59, '00:59'],
    [60, '01:00'],
    [25 * 60 + 5.9, '25:05'],
    [-3, '00:00'],
    ['x', '00:00'],
  ])('minutesSecondsText(%j) is %j', (seconds, text) => expect(minutesSecondsText(seconds)).toBe(text))
})

describe('day and week arithmetic', () => {
  it.each([
    [[2024, 4, 1, 23, 59], [2024, 4, 2, 0, 1], 1],
    [[2024, 4, 2], [2024, 4, 1, 23], -1],
    [[2024, 0, 1], [2024, 11, 31, 12], 365],
  ])('daysBetween(%j, %j) is %i', (from, to, days) => {
    expect(daysBetween(new Date(...from), new Date(...to))).toBe(days)
  })

  it('counts calendar days across a daylight-saving change', () => {
    const previous = process.env.TZ
    process.env.TZ = 'America/New_York'
    try {
      expect(daysBetween(new Date(2024, 2, 9), new Date(2024, 2, 11))).toBe(2)
      expect(weekRange(new Date(2024, 2, 10)).dayKeys).toEqual([
        '2024-03-04',
        '2024-03-05',
        '2024-03-06',
        '2024-03-07',
        '2024-03-08',
        '2024-03-09',
        '2024-03-10',
      ])
    } finally {
      process.env.TZ = previous
    }
  })

  it.each([
    // A Sunday belongs to the week of the Monday before it.
    [[2024, 4, 5], '2024-04-29', 2024, 18],
    [[2024, 4, 6], '2024-05-06', 2024, 19],
    // 2024-12-30 lies in week 1 of 2025; 2021-01-03 in week 53 of 2020.
    [[2024, 11, 31], '2024-12-30', 2025, 1],
    [[2021, 0, 3], '2020-12-28', 2020, 53],
  ])('the week of %j starts on %s and is week %i-%i', (day, monday, year, weekNumber) => {
    const date = new Date(...day)
    expect(formatDate(mondayOf(date))).toBe(monday)
    expect(isoWeek(date)).toEqual({ year, weekNumber })
    const range = weekRange(date)
    expect(range.dayKeys[0]).toBe(monday)
    expect(formatServiceTime(range.end)).toBe(`${range.dayKeys[6]} 23:59:59`)
  })

  it('moves a week by whole weeks', () => {
    expect(weekRange(new Date(2024, 4, 1), -1).dayKeys[0]).toBe('2024-04-22')
    expect(weekRange(new Date(2024, 4, 1), 2).dayKeys[0]).toBe('2024-05-13')
  })
})
