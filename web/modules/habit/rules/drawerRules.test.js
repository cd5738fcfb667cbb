import { describe, expect, it } from 'vitest'
import {
  calendarCells,
  comparisonRows,
  daysSince,
  globalHeatLevel,
  habitHeatLevel,
  habitHeatTooltip,
  globalHeatTooltip,
  heatGrid,
  monthRange,
  monthTitle,
  trendOptions,
} from './drawerRules.js'

const build = (over = {}) => ({
  habitDirection: 'POSITIVE',
  goalPeriod: 'DAILY',
  goalUnit: '次',
  goalTotal: 1,
  ...over,
})
const quit = (over = {}) => build({ habitDirection: 'NEGATIVE', goalTotal: 2, ...over })

describe('the month calendar', () => {
  it.each([
    ['2026-12', build(), { startDate: '2026-12-01', endDate: '2026-12-31' }],
    ['2026-12', build({ goalPeriod: 'MONTHLY' }), { startDate: '2026-12-01', endDate: '2026-12-31' }],
    ['2026-12', build({ goalPeriod: 'WEEKLY' }), { startDate: '2026-11-30', endDate: '2026-12-31' }],
    ['2027-02', build({ goalPeriod: 'WEEKLY' }), { startDate: '2027-02-01', endDate: '2027-02-28' }],
    ['2026-11', build({ goalPeriod: 'WEEKLY' }), { startDate: '2026-10-26', endDate: '2026-11-30' }],
  ])('%s of %o loads %o', (month, habit, range) => {
    expect(monthRange(month, habit)).toEqual(range)
  })

  it('titles the month and leaves blanks up to the 1st (Monday first)', () => {
    expect(monthTitle('2026-12')).toBe('2026年12月')
    const cells = calendarCells(build(), '2026-12', {}, '2026-12-13')
    expect(cells.filter((c) => c.blank)).toHaveLength(1) // 1 December 2026 is a Tuesday
    expect(cells.filter((c) => !c.blank)).toHaveLength(31)
    expect(cells.find((c) => c.date === '2026-12-13')).toMatchObject({ label: '今', isToday: true })
  })

  it("counts the previous month's days toward the first week of a weekly habit", () => {
    // Monday 11-30 twice, Tuesday 12-01 once: the first week of December reaches 3
    const cells = calendarCells(
      build({ goalPeriod: 'WEEKLY', goalTotal: 3 }),
      '2026-12',
      { '2026-11-30': 2, '2026-12-01': 1 },
      '2026-12-13',
    )
    const state = (date) => cells.find((c) => c.date === date).state
    expect(state('2026-12-01')).toBe('done')
    expect(state('2026-12-06')).toBe('done')
    expect(state('2026-12-07')).toBe('none')
  })

  it("shows a quit habit's days as recorded, kept, exceeded or not counted", () => {
    const habit = quit({ startDate: '2026-12-03' })
    const cells = calendarCells(habit, '2026-12', { '2026-12-04': 1, '2026-12-05': 3 }, '2026-12-13')
    const state = (date) => cells.find((c) => c.date === date).state
    expect([
      state('2026-12-02'),
      state('2026-12-03'),
      state('2026-12-04'),
      state('2026-12-05'),
      state('2026-12-14'),
    ]).toEqual(['none', 'kept', 'recorded', 'exceeded', 'none'])
    expect(cells.find((c) => c.date === '2026-12-03').isStart).toBe(true)
  })
})

describe('heat maps', () => {
  it.each([
    ['2026-12-13', '2026-09-21', 0], // a Sunday: the grid ends with today
    ['2026-12-14', '2026-09-28', 6], // a Monday: today on top, six future cells below
    ['2026-12-16', '2026-09-28', 4], // a Wednesday: four future cells
  ])('on %s the grid starts %s with %s future cells', (today, first, future) => {
    const grid = heatGrid(today)
    expect(grid).toHaveLength(84)
    expect(grid[0]).toMatchObject({ date: first, column: 0, row: 0 })
    expect(grid.filter((c) => c.future)).toHaveLength(future)
    expect(grid[83 - future]).toMatchObject({ date: today, column: 11 })
  })

  it.each([
    [build({ goalTotal: 4 }), 0, 0],
    [build({ goalTotal: 4 }), 1, 1],
    [build({ goalTotal: 4 }), 2, 2],
    [build({ goalTotal: 4 }), 3, 2],
    [build({ goalTotal: 4 }), 4, 3],
    [build({ goalTotal: 4 }), 7.9, 3],
    [build({ goalTotal: 4 }), 8, 4],
    [build({ goalTotal: 4 }), 9, 4],
    [build({ goalTotal: 0 }), 0, 0],
    [build({ goalTotal: 0 }), 2, 3],
    [build({ goalTotal: null }), 1, 3],
    [quit({ goalTotal: 2 }), 0, 1],
    [quit({ goalTotal: 2 }), 2, 2],
    [quit({ goalTotal: 2 }), 3, 'exceeded'],
    [quit({ goalTotal: 0 }), 3, 2],
  ])('%o with %s has level %s', (habit, amount, level) => {
    expect(habitHeatLevel(habit, amount)).toBe(level)
  })

  it.each([
    [0, 0],
    [1, 1],
    [2, 2],
    [3, 2],
    [4, 3],
    [5, 3],
    [6, 4],
    [20, 4],
  ])('%s habits recorded give global level %s', (count, level) => {
    expect(globalHeatLevel(count)).toBe(level)
  })

  it('tooltips name the amount or say there is none', () => {
    expect(habitHeatTooltip('2026-12-01', 2.5, '公里')).toBe('2026-12-01 · 2.5公里')
    expect(habitHeatTooltip('2026-12-01', 0, '次')).toBe('2026-12-01 · 无记录')
    expect(globalHeatTooltip('2026-12-01', 3)).toBe('2026-12-01 · 3 个习惯')
    expect(globalHeatTooltip('2026-12-01', 0)).toBe('2026-12-01 · 无记录')
  })
})

describe('days since the start', () => {
  it.each([
    ['2026-12-01', new Date(2026, 11, 13, 9, 0), 12],
    ['2026-12-13', new Date(2026, 11, 13, 23, 59), 0],
    ['2026-12-20', new Date(2026, 11, 13, 9, 0), 0],
    ['', new Date(2026, 11, 13), null],
  ])('%s to %s is %s', (start, now, days) => {
    expect(daysSince(start, now)).toBe(days)
  })
})

describe('trend', () => {
  it('compares this week and month with the last ones', () => {
    const rows = comparisonRows({
      thisWeekAmount: 6,
      lastWeekAmount: 3,
      thisWeekDays: 4,
      lastWeekDays: 2,
      thisMonthAmount: 0,
      lastMonthAmount: 0,
    })
    expect(rows[0]).toEqual({
      key: 'week',
      arrow: '↑',
      rows: [
        { label: '本周', amount: 6, days: 4, width: 100 },
        { label: '上周', amount: 3, days: 2, width: 50 },
      ],
    })
    expect(rows[1].arrow).toBe('—')
    expect(rows[1].rows.map((r) => r.width)).toEqual([0, 0])
    expect(comparisonRows({ thisWeekAmount: 1, lastWeekAmount: 2 })[0].arrow).toBe('↓')
  })

  const days = (n) =>
    Array.from({ length: n }, (_, i) => ({ checkinDate: `2026-12-${String(i + 1).padStart(2, '0')}`, dailyAmount: i }))

  it('labels 7 days by weekday with a target line and no running total', () => {
    const options = trendOptions(
      build({ goalTotal: 2 }),
      { last7Days: days(7), cumulativeLast30Days: days(7) },
      7,
      '#52c41a',
    )
    expect(options.xAxis.data).toEqual(['周二', '周三', '周四', '周五', '周六', '周日', '周一'])
    expect(options.series).toHaveLength(1)
    expect(options.series[0]).toMatchObject({ name: '每日量', barMaxWidth: 28 })
    expect(options.series[0].markLine.data).toEqual([{ yAxis: 2 }])
    expect(options.series[0].markLine.label.formatter).toBe('目标 2')
  })

  it('labels 30 days M/D, adds the running total and leaves out the line without a target', () => {
    const options = trendOptions(
      build({ goalTotal: 0 }),
      { last30Days: days(30), cumulativeLast30Days: days(30) },
      30,
      '#52c41a',
    )
    expect(options.xAxis.data[0]).toBe('12/1')
    expect(options.series.map((s) => s.name)).toEqual(['每日量', '累计'])
    expect(options.series[0].markLine).toBeUndefined()
    expect(options.series[1].yAxisIndex).toBe(1)
  })

  it('escapes what the tooltip shows', () => {
    const options = trendOptions(build({ goalUnit: '<b>' }), { last7Days: days(7) }, 7, '#000')
    const html = options.tooltip.formatter([{ dataIndex: 0, marker: '•', seriesName: '每日量', value: 3 }])
    expect(html).toBe('2026-12-01<br/>•每日量: 3&lt;b&gt;')
  })
})
