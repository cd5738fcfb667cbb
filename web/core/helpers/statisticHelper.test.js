import { describe, it, expect, afterEach } from 'vitest'
import {
  formatHoursText,
  formatDuration,
  minutesToHours,
  formatMinutesAsHours,
  formatTargetMinutes,
  computeChange,
  formatChange,
  formatHoursShort,
  computeTargetProgress,
  getWeekRangeUtc8,
  pickEffectiveDailyTargetMinutes,
} from './statisticHelper.js'

const ZONE = process.env.TZ
afterEach(() => {
  process.env.TZ = ZONE
})

describe('durations', () => {
  it.each([
    [1.5, '1小时30分钟'],
    [2, '2小时'],
    [0.25, '15分钟'],
    [1.999, '2小时'],
    [0.999, '1小时'],
    [0, '0小时'],
    [null, '0小时'],
    ['abc', '0小时'],
    ['1.5', '1小时30分钟'],
  ])('%j hours read %s', (hours, text) => {
    expect(formatHoursText(hours)).toBe(text)
    expect(formatDuration(hours)).toBe(text)
  })

  it.each([
    [90, 1.5, '1小时30分钟'],
    [100, 1.67, '1小时40分钟'],
    [0, 0, '0小时'],
    [-30, 0, '0小时'],
  ])('%d minutes are %d hours, %s', (minutes, hours, text) => {
    expect(minutesToHours(minutes)).toBe(hours)
    expect(formatMinutesAsHours(minutes)).toBe(text)
    expect(formatTargetMinutes(minutes)).toBe(text)
  })

  it.each([
    [1.5, '1.5h'],
    [2, '2h'],
    [1.256, '1.26h'],
    [0.1, '0.1h'],
    [0, '0h'],
    [undefined, '0h'],
  ])('%j hours are %s in rankings', (hours, text) => expect(formatHoursShort(hours)).toBe(text))
})

describe('changes', () => {
  it.each([
    [5, 0, { direction: 'up', percentage: 100 }, '↑100%'],
    [0, 0, { direction: 'flat', percentage: 0 }, '—'],
    [3, 4, { direction: 'down', percentage: 25 }, '↓25%'],
    [6, 4, { direction: 'up', percentage: 50 }, '↑50%'],
    [0, 'x', { direction: 'flat', percentage: 0 }, '—'],
    [-1, 0, { direction: 'flat', percentage: 100 }, '—'],
  ])('%j against %j', (current, previous, change, text) => {
    expect(computeChange(current, previous)).toEqual(change)
    expect(formatChange(computeChange(current, previous))).toBe(text)
  })

  it('shows a dash without a change', () => expect(formatChange(null)).toBe('—'))
})

describe('target progress', () => {
  it.each([
    [1.2, 60, { hasTarget: true, percent: 100, remainingHours: 0, achieved: true }],
    [0.5, 0, { hasTarget: false, percent: 0, remainingHours: 0, achieved: false }],
    [1, 120, { hasTarget: true, percent: 50, remainingHours: 1, achieved: false }],
    [0.9999999999, 60, { hasTarget: true, percent: 100, remainingHours: 0, achieved: true }],
    [null, 90, { hasTarget: true, percent: 0, remainingHours: 1.5, achieved: false }],
  ])('%j hours against %j minutes', (actual, target, expected) => {
    expect(computeTargetProgress(actual, target)).toEqual(expected)
  })

  it('uses the effective daily target when the record has one', () => {
    expect(pickEffectiveDailyTargetMinutes({ effectiveDailyTargetMinutes: 240, dailyTargetMinutes: 480 })).toBe(240)
  })
})

describe('getWeekRangeUtc8', () => {
  const local = (d) =>
    `${d.getFullYear()}-${d.getMonth() + 1}-${d.getDate()} ${d.getHours()}:${String(d.getMinutes()).padStart(2, '0')}`

  it.each([
    // Wednesday 2024-05-01 10:00 in UTC+8.
    ['Asia/Shanghai', '2024-05-01T02:00:00Z', '2024-4-29 0:00', '2024-5-6 0:00'],
    // Sunday 23:30 in UTC+8 still belongs to the week that began on Monday.
    ['Asia/Shanghai', '2024-05-05T15:30:00Z', '2024-4-29 0:00', '2024-5-6 0:00'],
    // Sunday 16:30 UTC is already Monday in UTC+8.
    ['Asia/Shanghai', '2024-05-05T16:30:00Z', '2024-5-6 0:00', '2024-5-13 0:00'],
    // Elsewhere the Monday of UTC+8 is taken at the local midnight.
    ['America/New_York', '2024-05-05T16:30:00Z', '2024-5-6 0:00', '2024-5-13 0:00'],
  ])('in %s, %s lies in the week from %s to %s', (zone, instant, start, end) => {
    process.env.TZ = zone
    const range = getWeekRangeUtc8(new Date(instant))
    expect([local(range.start), local(range.end)]).toEqual([start, end])
  })
})
