import { describe, expect, it } from 'vitest'
import {
  applySummaryData,
  buildFactSummary,
  formatCalcTime,
  formatCompletionRate,
  formatHabitRate,
  formatSummaryCount,
  formatSummaryHours,
  summaryStaleText,
  taskStatusText,
} from './figures.js'

describe('figure texts', () => {
  it.each([
    [5, true, '5'],
    [0, true, '0'],
    [null, true, '—'],
    ['', true, '—'],
    ['x', true, '—'],
    [5, false, '—'],
  ])('count %j (snapshot %s): %s', (value, snap, text) => expect(formatSummaryCount(value, snap)).toBe(text))

  it.each([
    [12.5, true, '12.50h'],
    [0, true, '0.00h'],
    [null, true, '—'],
    [3, false, '—'],
  ])('hours %j (snapshot %s): %s', (value, snap, text) => expect(formatSummaryHours(value, snap)).toBe(text))

  it.each([
    [null, 4, 3, true, '75.0%'],
    [null, 0, 0, true, '0.0%'],
    [66.666, 3, 2, true, '66.7%'],
    [null, null, null, true, '0.0%'],
    [80, 5, 4, false, '—'],
  ])('rate %j of %j/%j: %s', (rate, total, done, snap, text) =>
    expect(formatCompletionRate(rate, total, done, snap)).toBe(text),
  )

  it.each([
    ['TO_DO', '待办'],
    ['PENDING', '待办'],
    ['EXPIRED', '已过期'],
    ['PAUSED', '已暂停'],
    ['UNCOMPLETED', '未完成'],
    ['COMPLETED', '已完成'],
    ['IN_PROGRESS', '进行中'],
    ['CANCELED', '已取消'],
    ['ODD', 'ODD'],
    ['', '—'],
    [null, '—'],
  ])('task state %j reads %s', (code, text) => expect(taskStatusText(code, '—')).toBe(text))

  it.each([
    [null, true, '0.0%'],
    [42.25, true, '42.3%'],
    [42, false, '—'],
  ])('habit rate %j', (rate, snap, text) => expect(formatHabitRate(rate, snap)).toBe(text))

  it.each([
    ['2025-06-15 21:03:11', '2025-06-15 21:03'],
    ['2025-06-15T21:03:11', '2025-06-15 21:03'],
    [new Date(2025, 5, 15, 8, 5), '2025-06-15 08:05'],
    [{}, ''],
  ])('stamp %j', (value, text) => expect(formatCalcTime(value)).toBe(text))

  it.each([
    ['2025-06-15 09:00:00', '2025-06-15 12:00:00', '3 小时前'],
    ['2025-06-15 09:00:00', '2025-06-15 09:59:59', ''],
    ['2025-06-13 09:00:00', '2025-06-14 08:59:59', '23 小时前'],
    ['2025-06-13 09:00:00', '2025-06-15 09:00:00', '2 天前'],
    ['2025-06-15 09:00:00', new Date(2025, 5, 15, 10).getTime(), '1 小时前'],
    ['2025-06-15 09:00:00', null, ''],
    ['garbage', '2025-06-15 12:00:00', ''],
  ])('staleness of %j at %j: %s', (stamp, now, text) => expect(summaryStaleText(stamp, now)).toBe(text))
})

describe('a summary reply lands in the record', () => {
  const record = {
    totalTaskCount: 2,
    completionRate: 50,
    summaryCalculatedAt: '2025-06-01 10:00:00',
    reviewTopTaskList: [{ taskId: 't' }],
  }

  it('copies present figures and lists, stamps with the service time', () => {
    const {
      record: next,
      serverTime,
      metricNotes,
    } = applySummaryData(
      record,
      {
        totalTaskCount: 4,
        completionRate: null,
        reviewTopTaskList: [],
        serverTime: '2025-06-15T21:03:11',
        metricNotes: { taskCount: 'n' },
      },
      true,
    )
    expect(next).toMatchObject({
      totalTaskCount: 4,
      completionRate: 50,
      reviewTopTaskList: [],
      summaryCalculatedAt: '2025-06-15 21:03:11',
    })
    expect([serverTime, metricNotes]).toEqual(['2025-06-15T21:03:11', { taskCount: 'n' }])
  })

  it.each([
    [true, null],
    [false, '2025-06-01 10:00:00'],
  ])('a reply without stamp (clearing %s) leaves %j', (clear, stamp) => {
    expect(applySummaryData(record, { totalTaskCount: 7 }, clear).record.summaryCalculatedAt).toBe(stamp)
  })

  it('falls back to the reply snapshot stamp', () => {
    expect(applySummaryData({}, { summaryCalculatedAt: '2025-06-14 08:00:00' }, true).record.summaryCalculatedAt).toBe(
      '2025-06-14 08:00:00',
    )
  })
})

describe('the fact summary', () => {
  const snapshot = {
    periodType: 'WEEKLY',
    summaryCalculatedAt: '2025-06-15 21:00:00',
    totalTaskCount: 4,
    completedTaskCount: 3,
    completionRate: null,
    actualDuration: 12.5,
    reviewCategoryDurationList: [
      { categoryName: '学习', duration: 4.5 },
      { categoryName: '工作', duration: 8 },
      { categoryName: '', duration: 2 },
      { categoryName: '杂', duration: 0 },
    ],
    goalInvestments: [{ investedHours: 2 }, { investedHours: 0 }],
  }
  const ALL = { task: true, taskLog: true, goal: true, dailyNote: true }
  it.each([
    [
      snapshot,
      { ...ALL, goal: false, dailyNote: false },
      0,
      '本周，完成 3/4 项任务（75.0%）；投入 12.5h：工作 8h、学习 4.5h。',
    ],
    [
      snapshot,
      ALL,
      5,
      '本周，完成 3/4 项任务（75.0%）；投入 12.5h：工作 8h、学习 4.5h；1 个目标有投入；写了 5 天日悟。',
    ],
    [{ ...snapshot, periodType: 'DAILY' }, { ...ALL, task: false, taskLog: false }, 5, '今天，1 个目标有投入。'],
    [{ ...snapshot, summaryCalculatedAt: null }, ALL, 5, ''],
    [snapshot, { task: false, taskLog: false, goal: false, dailyNote: false }, 0, ''],
    [
      {
        ...snapshot,
        completionRate: null,
        totalTaskCount: 0,
        completedTaskCount: 0,
        actualDuration: 3,
        reviewCategoryDurationList: [],
      },
      { ...ALL, goal: false, dailyNote: false },
      0,
      '本周，完成 0/0 项任务（0.0%）；投入 3h。',
    ],
  ])('%#', (record, features, notes, text) => expect(buildFactSummary(record, features, notes)).toBe(text))
})
