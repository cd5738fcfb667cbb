import { describe, expect, it } from 'vitest'
import {
  buildAnniversaryEvents,
  daysUntilNext,
  hexToRgba,
  isExpiredOnce,
  isHexColor,
  monthGridSpan,
  nextOccurrence,
} from './anniversaryDates.js'
import { parseDayOfText as parseDateKey } from '@/core/utils/date.js'

const d = (text) => parseDateKey(text)
const dates = (events) => events.map((e) => e.start)

describe('date helpers', () => {
  it.each([
    ['2025-02-28 10:00:00', '2025-02-28'],
    ['2025-02-29', null],
    ['20250228', null],
    [null, null],
  ])('parseDateKey(%j)', (text, expected) => {
    const date = parseDateKey(text)
    expect(date && `${date.getFullYear()}-${date.getMonth() + 1}-${date.getDate()}`).toBe(
      expected && expected.replace(/-0/g, '-'),
    )
  })

  it.each([
    // date, repeat, today, next, days until
    ['2000-02-29', 'YEARLY', '2025-01-10', '2025-02-28', 49],
    ['2000-02-29', 'YEARLY', '2028-01-10', '2028-02-29', 50],
    ['2000-03-01', 'YEARLY', '2025-03-02', '2026-03-01', 364],
    ['2000-03-02', 'YEARLY', '2025-03-02', '2025-03-02', 0],
    ['2025-03-01', 'ONCE', '2025-03-03', '2025-03-01', -2],
  ])('%s %s seen on %s comes on %s', (date, repeat, today, next, until) => {
    const got = nextOccurrence(d(date), repeat, d(today))
    expect(got).toEqual(d(next))
    expect(daysUntilNext(d(date), repeat, d(today))).toBe(until)
  })

  it('tells a passed one-off date', () => {
    expect(isExpiredOnce(d('2025-03-01'), 'ONCE', d('2025-03-03'))).toBe(true)
    expect(isExpiredOnce(d('2025-03-03'), 'ONCE', d('2025-03-03'))).toBe(false)
    expect(isExpiredOnce(d('2025-03-01'), 'YEARLY', d('2025-03-03'))).toBe(false)
  })

  it.each([
    ['#1E90ff', 0.12, 'RGBA(30,144,255,0.12)'],
    ['#abc', undefined, 'RGB(170,187,204)'],
    ['#abcd', 0.5, '#abcd'],
    ['Red', 0.5, 'red'],
  ])('hexToRgba(%s, %s)', (hex, alpha, expected) => {
    expect(hexToRgba(hex, alpha)).toBe(expected)
  })

  it('accepts only # with 3 or 6 hex digits as a colour', () => {
    expect([isHexColor('#fff'), isHexColor('#ffffff'), isHexColor('fff'), isHexColor('#ffff')]).toEqual([
      true,
      true,
      false,
      false,
    ])
  })
})

const base = { id: 'a1', name: '妈妈生日', category: 'BIRTHDAY', status: 'ACTIVE', repeatType: 'YEARLY' }

describe('buildAnniversaryEvents', () => {
  it('places a 29 February birthday on 28 February in common years and 29 February in leap years', () => {
    const item = { ...base, dateType: 'SOLAR', targetDate: '2000-02-29' }
    expect(dates(buildAnniversaryEvents([item], '2025-01-01', '2029-01-01'))).toEqual([
      '2025-02-28',
      '2026-02-28',
      '2027-02-28',
      '2028-02-29',
    ])
  })

  it('converts a lunar yearly date for each year: 八月十五 is 6 October 2025', () => {
    const item = { ...base, dateType: 'LUNAR', targetDate: '1990-10-03', lunarMonth: 8, lunarDay: 15, lunarLeap: 'NO' }
    expect(dates(buildAnniversaryEvents([item], '2025-09-29', '2025-11-10'))).toEqual(['2025-10-06'])
  })

  it('shows a 腊月廿九 anniversary in the February after its lunar year (from the year before the span)', () => {
    const item = { ...base, dateType: 'LUNAR', targetDate: '2025-01-28', lunarMonth: 12, lunarDay: 29, lunarLeap: 'NO' }
    // lunar 2025 腊月廿九 is 2026-02-16
    expect(dates(buildAnniversaryEvents([item], '2026-01-26', '2026-03-09'))).toEqual(['2026-02-16'])
  })

  it('gives no event in a year whose month has no 30th', () => {
    const item = { ...base, dateType: 'LUNAR', targetDate: '2024-02-09', lunarMonth: 12, lunarDay: 30, lunarLeap: 'NO' }
    // lunar 2023 腊月三十 = 2024-02-09; lunar 2024 腊月 has 29 days, so nothing in early 2025
    expect(dates(buildAnniversaryEvents([item], '2024-01-01', '2026-01-01'))).toEqual(['2024-02-09'])
  })

  it('takes the leap month only in years that have that leap month', () => {
    const item = { ...base, dateType: 'LUNAR', targetDate: '2025-07-25', lunarMonth: 6, lunarDay: 1, lunarLeap: 'YES' }
    // 2025: 闰六月初一 2025-07-25; 2026 has no leap sixth month: 六月初一 2026-07-14
    expect(dates(buildAnniversaryEvents([item], '2025-01-01', '2027-01-01'))).toEqual(['2025-07-25', '2026-07-14'])
  })

  it('skips archived, id-less and date-less records and keeps one-off dates inside the span', () => {
    const list = [
      { ...base, id: 'x', status: 'ARCHIVED', targetDate: '2020-05-01' },
      { ...base, id: '', targetDate: '2020-05-01' },
      { ...base, id: 'y', targetDate: '' },
      { ...base, id: 'o1', repeatType: 'ONCE', targetDate: '2025-05-03 00:00:00', expired: true },
      { ...base, id: 'o2', repeatType: 'ONCE', targetDate: '2025-06-03' },
    ]
    const events = buildAnniversaryEvents(list, '2025-05-01', '2025-06-01', '【纪念日】')
    expect(events).toHaveLength(1)
    expect(events[0]).toMatchObject({
      id: 'o1#2025-05-03',
      title: '【纪念日】妈妈生日',
      start: '2025-05-03',
      allDay: true,
      editable: false,
      eventOrder: '1',
      classNames: ['anniversary-event', 'anniversary-event--expired'],
      textColor: 'var(--el-color-primary)',
      extendedProps: { anniversaryId: 'o1', dateKey: '2025-05-03', expired: true },
    })
  })

  it('colours an event with its colour and names an unnamed one', () => {
    const item = { ...base, name: '', color: '#ff0000', dateType: 'SOLAR', targetDate: '2000-05-02' }
    const [event] = buildAnniversaryEvents([item], '2025-05-01', '2025-05-08')
    expect(event).toMatchObject({
      title: '未命名纪念日',
      backgroundColor: 'RGBA(255,0,0,0.12)',
      borderColor: '#ff0000',
      textColor: '#ff0000',
    })
  })

  it.each([
    [[], '2025-01-01', '2025-02-01'],
    [[{ ...base, targetDate: '2000-01-05' }], 'soon', '2025-02-01'],
    [[{ ...base, targetDate: '2000-01-05' }], '2025-02-01', '2025-02-01'],
  ])('gives nothing for an empty list or span', (list, start, end) => {
    expect(buildAnniversaryEvents(list, start, end)).toEqual([])
  })
})

describe('monthGridSpan', () => {
  it.each([
    // December 2026 starts on a Tuesday
    ['2026-12-15', { start: '2026-11-30', end: '2027-01-10' }],
    // June 2026 starts on a Monday
    ['2026-06-30', { start: '2026-06-01', end: '2026-07-12' }],
    // March 2026 starts on a Sunday
    ['2026-03-01', { start: '2026-02-23', end: '2026-04-05' }],
  ])('the month of %s', (day, span) => {
    expect(monthGridSpan(d(day))).toEqual(span)
  })
})
