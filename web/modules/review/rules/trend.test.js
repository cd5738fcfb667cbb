import { describe, expect, it } from 'vitest'
import { axisLabel, hoursText, latestComparison, rateText, taskCountText } from './trend.js'

const row = (periodType, title, figures = {}) => ({ periodType, title, ...figures })
const ALL = { task: true, habit: true, learning: true }

describe('the latest-period comparison', () => {
  it.each([
    [[row('DAILY', 'a')], null],
    [[row('WEEKLY', 'w'), row('DAILY', 'd')], null],
    [[], null],
  ])('%j has none', (rows, expected) => expect(latestComparison(rows, ALL)).toBe(expected))

  it('compares with the nearest earlier row of the same type', () => {
    const rows = [
      row('DAILY', 'd1', { completionRate: 60 }),
      row('DAILY', 'd2', { completionRate: 70 }),
      row('WEEKLY', 'w'),
      row('DAILY', 'd3', { completionRate: 50 }),
    ]
    const result = latestComparison(rows, ALL)
    expect(result.previous.title).toBe('d2')
    expect(result.items[0]).toEqual({ label: '完成率', value: '50.0%', delta: '↓20.0%', up: false })
  })

  it('counts missing values as 0 and leaves out switched-off features', () => {
    const rows = [
      row('WEEKLY', 'a', { actualDuration: 2 }),
      row('WEEKLY', 'b', { completionRate: null, totalTaskCount: 3, habitCompletionRate: 10, learningReviewCount: 4 }),
    ]
    const result = latestComparison(rows, { task: true, habit: false, learning: true })
    expect(result.items).toEqual([
      { label: '完成率', value: '0%', delta: '↑0.0%', up: true },
      { label: '实际时长', value: '0h', delta: '↓2.00h', up: false },
      { label: '任务总数', value: '3', delta: '↑3', up: true },
      { label: '学习复习次数', value: '4', delta: '↑4', up: true },
    ])
  })
})

describe('trend table texts', () => {
  it.each([
    [rateText, null, '0%'],
    [rateText, 75, '75.0%'],
    [hoursText, undefined, '0h'],
    [hoursText, 1.5, '1.50h'],
  ])('%#', (fn, value, text) => expect(fn(value)).toBe(text))
  it('task counts and axis labels', () => {
    expect(taskCountText({ totalTaskCount: 4 })).toBe('0/4')
    expect(axisLabel({ title: '202524周复盘' })).toBe('202524周')
  })
})
