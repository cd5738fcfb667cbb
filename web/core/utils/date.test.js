import { describe, it, expect, afterEach } from 'vitest'
import { dateFormatter, formatDateTime, formatDate, timeDiffSecond, formatTime } from './date.js'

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
