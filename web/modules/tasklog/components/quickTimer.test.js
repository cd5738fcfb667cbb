import { describe, expect, it } from 'vitest'
import { elapsedParts, parseStartTimeEdit } from './quickTimer.js'

const NOW = new Date('2026-12-14T10:00:00+08:00').getTime()

describe('free timer rules', () => {
  it.each([
    [59000, { hours: 0, minutes: 0, secondsText: '59' }],
    [3600000, { hours: 1, minutes: 0, secondsText: '00' }],
    [3725000, { hours: 1, minutes: 2, secondsText: '05' }],
    [-5000, { hours: 0, minutes: 0, secondsText: '00' }],
  ])('%i ms elapsed', (ms, parts) => {
    expect(elapsedParts(NOW + ms, NOW)).toMatchObject(parts)
  })

  it.each([
    ['', { warning: '请选择开始时间' }],
    ['2026-12-14 9:00', { warning: '开始时间格式不正确' }],
    ['2026-12-14 10:00:01', { warning: '开始时间不能晚于当前时间' }],
    ['2026-12-14 10:00:00', { startTime: NOW }],
    ['2026-12-13 08:30:00', { startTime: NOW - 91800000 }],
  ])('start corrected to %j', (text, result) => {
    expect(parseStartTimeEdit(text, NOW)).toEqual(result)
  })
})
