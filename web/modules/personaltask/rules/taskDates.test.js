import { describe, expect, it } from 'vitest'
import { weekRange } from '@/core/utils/date.js'
import { dueDay, dueLabel, dueText, isOverdue, rowState, spannedDays } from './taskDates.js'

const at = (y, m, d, h = 0, mi = 0) => new Date(y, m - 1, d, h, mi)
const task = (startTime, endTime, extra = {}) => ({ startTime, endTime, status: 'TO_DO', ...extra })

describe('due day and spanned days', () => {
  it.each([
    [task('2024-05-01 00:00:00', '2024-05-04 00:00:00'), '2024-05-03', ['2024-05-01', '2024-05-02', '2024-05-03']],
    [task('2024-05-01 00:00:00', '2024-05-01 23:59:59'), '2024-05-01', ['2024-05-01']],
    [task('2024-05-01 09:00:00', ''), '2024-05-01', ['2024-05-01']],
    [task('', '2024-05-02 10:00:00'), '2024-05-02', ['2024-05-02']],
    // a start after the due day: the due day alone
    [task('2024-05-05 09:00:00', '2024-05-02 10:00:00'), '2024-05-02', ['2024-05-02']],
    [task('', ''), null, []],
    [task('bad', 'worse'), null, []],
  ])('%j', (t, due, days) => {
    expect(dueDay(t)).toBe(due)
    expect(spannedDays(t)).toEqual(days)
  })

  it('clips to a window', () => {
    const t = task('2024-04-28 00:00:00', '2024-05-04 00:00:00')
    expect(spannedDays(t, '2024-05-01', '2024-05-02')).toEqual(['2024-05-01', '2024-05-02'])
  })
})

describe('overdue and row state', () => {
  const now = at(2024, 5, 2, 12)
  it.each([
    [task('', '2024-05-01 10:00:00'), true, 'overdue'],
    [task('', '2024-05-01 10:00:00', { status: 'PAUSED' }), false, 'noDate'],
    [task('2024-05-01 09:00:00', '', {}), false, 'scheduled'],
    [task('', '2024-05-01 10:00:00', { status: 'COMPLETED', topFlag: 'YES' }), false, 'completed'],
    [task('', '2024-05-01 10:00:00', { topFlag: true }), true, 'top'],
    [task('', '', {}), false, 'noDate'],
  ])('%j', (t, overdue, state) => {
    expect(isOverdue(t, now)).toBe(overdue)
    expect(rowState(t, now)).toBe(state)
  })
})

describe('weeks', () => {
  it.each([
    [at(2024, 12, 30), 0, 2025, 1, '2024-12-30', '2025-01-05'],
    [at(2024, 5, 5), 0, 2024, 18, '2024-04-29', '2024-05-05'],
    [at(2024, 5, 5), 1, 2024, 19, '2024-05-06', '2024-05-12'],
    [at(2021, 1, 3), 0, 2020, 53, '2020-12-28', '2021-01-03'],
  ])('%s offset %i', (date, offset, year, week, monday, sunday) => {
    const range = weekRange(date, offset)
    expect([range.year, range.weekNumber, range.dayKeys[0], range.dayKeys[6]]).toEqual([year, week, monday, sunday])
    expect(range.end.getHours()).toBe(23)
  })
})

describe('due texts', () => {
  const now = at(2024, 5, 1, 8) // a Wednesday
  it.each([
    [task('2024-05-01 00:00:00', '2024-05-01 23:59:59'), {}, '23:59'],
    [task('2024-05-01 00:00:00', '2024-05-02 00:00:00'), {}, '今天'],
    [task('2024-05-02 09:30:00', ''), {}, '明天 09:30'],
    [task('', '2024-05-02 00:00:00'), {}, '明天'],
    [task('', '2024-05-09 18:00:00'), {}, '2024/05/09 18:00'],
    [task('2024-05-01 00:00:00', '2024-05-04 00:00:00'), {}, '05/01 → 05/03'],
    [task('2024-05-01 09:00:00', '2025-01-02 18:00:00'), {}, '2024/05/01 09:00 → 2025/01/02 18:00'],
    [task('2024-05-01 09:00:00', '2024-05-01 10:00:00'), { inDayGroup: true }, ''],
    [task('2024-05-01 09:00:00', '2024-05-03 10:00:00'), { inDayGroup: true }, '05/01 09:00 → 05/03 10:00'],
    [task('', '2024-04-30 10:00:00'), { view: 'next7Days' }, '昨天 10:00'],
    [task('', '2024-05-03 00:00:00'), { view: 'next7Days' }, '后天'],
    [task('', '2024-05-05 00:00:00'), { view: 'next7Days' }, '周日'],
    [task('', '2024-05-07 08:00:00'), { view: 'next7Days' }, '5月7日 08:00'],
    [task('2024-05-01 00:00:00', '2024-05-03 00:00:00'), { view: 'next7Days' }, '今天 → 明天'],
    [task('', ''), {}, ''],
  ])('%j %j', (t, options, text) => {
    expect(dueText(t, { now, ...options })).toBe(text)
  })

  it('labels overdue texts', () => {
    const now2 = at(2024, 5, 3)
    expect(dueLabel(task('', '2024-05-02 10:00:00'), '昨天', now2)).toBe('昨天，已逾期')
    expect(dueLabel(task('', '2024-05-04 10:00:00'), '明天', now2)).toBe('到期时间 明天')
  })
})
