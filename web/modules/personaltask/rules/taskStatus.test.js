import { describe, expect, it } from 'vitest'
import { computeStatusByTime, isEndNotBeforeStart, resolveTaskStatus, statusAfterTimeChange } from './taskStatus.js'

const NOW = new Date(2026, 11, 14, 10, 0, 0)

describe('status from times', () => {
  it.each([
    ['', '', 'PENDING'],
    [null, undefined, 'PENDING'],
    ['2026-12-14 09:00:00', '', 'IN_PROGRESS'],
    ['2026-12-14 11:00:00', '', 'TO_DO'],
    // only a start, long past: never expires
    ['2026-01-01 09:00:00', '', 'IN_PROGRESS'],
    ['', '2026-12-14 09:59:59', 'EXPIRED'],
    ['', '2026-12-14 10:00:00', 'EXPIRED'],
    ['', '2026-12-14 10:00:01', 'TO_DO'],
    ['2026-12-14 09:00:00', '2026-12-14 11:00:00', 'IN_PROGRESS'],
    ['2026-12-14 10:30:00', '2026-12-14 11:00:00', 'TO_DO'],
    ['2026-12-13 09:00:00', '2026-12-13 11:00:00', 'EXPIRED'],
  ])('%s → %s is %s', (start, end, status) => {
    expect(computeStatusByTime(start, end, NOW)).toBe(status)
  })

  it.each([
    ['', '2026-12-01 00:00:00', true],
    ['2026-12-02 00:00:00', '', true],
    ['2026-12-02 00:00:00', '2026-12-02 00:00:00', true],
    ['2026-12-02 00:00:01', '2026-12-02 00:00:00', false],
  ])('end not before start: %s, %s → %s', (start, end, ok) => {
    expect(isEndNotBeforeStart(start, end)).toBe(ok)
  })

  it('keeps finished statuses and derives the others', () => {
    const past = { startTime: '2026-12-01 09:00:00', endTime: '2026-12-01 10:00:00' }
    for (const status of ['COMPLETED', 'CANCELED', 'PAUSED'])
      expect(resolveTaskStatus({ ...past, status }, NOW)).toBe(status)
    expect(resolveTaskStatus({ ...past, status: 'TO_DO' }, NOW)).toBe('EXPIRED')
  })

  it.each([
    [{ status: 'COMPLETED', startTime: '2026-12-20 09:00:00' }, {}],
    [{ status: 'TO_DO', startTime: '', endTime: '' }, { status: 'PENDING' }],
    [
      { status: 'PENDING', startTime: '2026-12-14 11:00:00', endTime: '2026-12-14 09:00:00' },
      { error: '结束时间不能早于开始时间' },
    ],
    [
      { status: 'PENDING', startTime: '2026-12-14 09:00:00', endTime: '2026-12-14 11:00:00' },
      { status: 'IN_PROGRESS' },
    ],
  ])('a time change of %j gives %j', (task, outcome) => {
    expect(statusAfterTimeChange(task, NOW)).toEqual(outcome)
  })
})
