import { describe, expect, it } from 'vitest'
import { dailyChart, trendChart } from './reportCharts.js'

const report = {
  dailyLabels: ['周一', '周二'],
  dailyCounts: [3, 0],
  dailyAvgQualities: [4, null],
  trendLabels: ['W1', 'W2'],
  trendReviewedCounts: [1, 2],
  trendMasteredCounts: [0, 1],
  trendAvgIntervalDays: [1, 3],
}

// A legend at the bottom sits in the grid's bottom margin: the axis labels must be laid out
// inside the grid (not hanging below it into that margin), or the legend covers them.
describe('weekly report charts keep the legend clear of the axis labels', () => {
  it.each([
    ['daily reviews', dailyChart],
    ['weekly trend', trendChart],
  ])('%s', (_, build) => {
    const option = build(report)
    expect(option.legend.bottom).toBe(0)
    expect(option.grid.containLabel).toBe(true)
    expect(option.grid.bottom).toBeGreaterThanOrEqual(30)
  })
})
