import { describe, expect, it } from 'vitest'
import {
  COLORS,
  averageRetentionByPlatform,
  barColors,
  bucketBars,
  changePercent,
  changeText,
  countForDimension,
  dailyNoteRange,
  dashboardCards,
  exportRange,
  formatOpsDuration,
  formatOpsTime,
  formatSessionDuration,
  heatmapMatrix,
  hourBars,
  labelInterval,
  maskUserId,
  maxRedColors,
  moduleName,
  moduleNames,
  regionBars,
  sortByActiveDays,
  utcRange,
} from './opsFormat.js'

describe('maskUserId', () => {
  it.each([
    ['u_123456', 'u_****56'],
    ['abc', 'a****'],
    ['abcd', 'a****'],
    ['abcdef', 'ab****ef'],
    ['ops_user_98765', 'ops_user_****65'],
    ['_abcdef', '_a****ef'], // an underscore only at the start counts as none
    [123456789, '12****89'],
    ['', '-'],
    [null, '-'],
    [undefined, '-'],
  ])('%s → %s', (id, masked) => {
    expect(maskUserId(id)).toBe(masked)
  })
})

describe('formatOpsTime', () => {
  const at = new Date(2025, 5, 15, 8, 5, 9)
  it.each([
    ['2025-06-15 08:05:09', undefined, '2025-06-15 08:05'],
    ['2025-06-15 08:05:09', 'YYYY-MM-DD HH:mm:ss', '2025-06-15 08:05:09'],
    [at, undefined, '2025-06-15 08:05'],
    [at.getTime(), 'HH:mm:ss', '08:05:09'],
    ['2025-06-15', 'YYYY/MM/DD', '2025/06/15'],
    ['not a time', undefined, 'not a time'],
    ['', undefined, '-'],
    [null, undefined, '-'],
  ])('%s with %s → %s', (value, pattern, text) => {
    expect(formatOpsTime(value, pattern)).toBe(text)
  })
})

describe('durations', () => {
  it.each([
    [3725, '1小时2分'],
    [3600, '1小时'],
    [125, '2分5秒'],
    [120, '2分'],
    [45, '45秒'],
    [0, '0秒'],
    [-5, '0秒'],
    [null, '0秒'],
    ['', '0秒'],
  ])('participation table: %s s → %s', (seconds, text) => {
    expect(formatOpsDuration(seconds)).toBe(text)
  })
  it.each([
    [3725, '1小时2分钟5秒'],
    [3600, '1小时'],
    [3605, '1小时5秒'],
    [125, '2分钟5秒'],
    [120, '2分钟'],
    [59, '59秒'],
    [0, '0秒'],
    [undefined, '0秒'],
  ])('user sessions: %s s → %s', (seconds, text) => {
    expect(formatSessionDuration(seconds)).toBe(text)
  })
})

describe('change against the previous value', () => {
  it.each([
    [120, 100, 20, '↑ 20.00% 环比 '],
    [100, 100, 0, '↓ 0.00% 环比 '],
    [80, 100, -20, '↓ 20.00% 环比 '],
    [1, 3, -66.7, '↓ 66.70% 环比 '],
    [5, 0, null, '-'],
    [5, undefined, null, '-'],
    [null, 5, null, '-'],
  ])('%s against %s: %s, "%s"', (current, previous, change, text) => {
    expect(changePercent(current, previous)).toBe(change)
    expect(changeText(changePercent(current, previous))).toBe(text)
  })

  it('the dashboard cards: order, values, changes and dashes before the summary', () => {
    const cards = dashboardCards({
      totalUsers: 500,
      todayNewUsers: 6,
      yesterdayNewUsers: 4,
      todayDau: 120,
      yesterdayDau: 100,
      currentMonthMau: 300,
      lastMonthMau: 0,
      dauMauRatio: 40,
      retentionDay1: 33.333,
    })
    expect(cards.map((c) => [c.label, c.value, c.change])).toEqual([
      ['累计用户', '500', null],
      ['昨日新增', '4', 50],
      ['今日DAU', '120', 20],
      ['昨日DAU', '100', null],
      ['当月MAU', '300', null],
      ['DAU/MAU', '40.00%', null],
      ['次日留存率', '33.33%', null],
    ])
    expect(dashboardCards(null).map((c) => c.value)).toEqual(Array(7).fill('-'))
  })

  it.each([
    ['day', 7],
    ['week', 8],
    ['month', 6],
    ['year', 3],
    ['other', 7],
  ])('dimension %s shows %s periods', (dimension, count) => {
    expect(countForDimension(dimension)).toBe(count)
  })
})

describe('colours and labels', () => {
  it('bars: red at the maximum (every tie), amber above the average, blue otherwise', () => {
    expect(barColors([1, 5, 9, 9, 2])).toEqual([COLORS.blue, COLORS.blue, COLORS.red, COLORS.red, COLORS.blue])
    expect(barColors([2, 6, 10])).toEqual([COLORS.blue, COLORS.blue, COLORS.red])
    expect(barColors([2, 7, 10])).toEqual([COLORS.blue, COLORS.amber, COLORS.red])
    expect(barColors([])).toEqual([])
    expect(maxRedColors([3, 8, 1])).toEqual([COLORS.blue, COLORS.red, COLORS.blue])
  })
  it.each([
    [9, 0],
    [10, 1],
    [30, 3],
    [0, 0],
  ])('%s dates skip %s labels', (n, skip) => {
    expect(labelInterval(n)).toBe(skip)
  })
  it.each([
    ['personaltask', '任务管理'],
    ['tasklog', '时间日志'],
    ['habit', '习惯记录'],
    ['learning', '学习复习'],
    ['review', '复盘'],
    ['contentextraction', '内容提取'],
    ['dailynote', '日悟'],
    ['dailyNote', '日悟'],
    ['goal', '目标'],
    ['anniversary', '纪念日'],
    ['statistic', '统计'],
    ['toString', 'toString'],
    ['somethingNew', 'somethingNew'],
  ])('module %s is shown as %s', (code, name) => {
    expect(moduleName(code)).toBe(name)
  })

  it('every module with pages has a name, and module lists are named in their order', () => {
    const modules = new Set(Object.keys(import.meta.glob('/modules/*/view/**/*.vue')).map((path) => path.split('/')[2]))
    expect(modules.size).toBeGreaterThan(10)
    for (const code of modules) expect(moduleName(code), code).not.toBe(code)
    expect(moduleNames('habit, review,statistic')).toBe('习惯记录、复盘、统计')
    expect(moduleNames('')).toBe('')
  })
})

describe('figures from rows', () => {
  it('retention per platform: averaged, texts read as numbers, a missing platform is 未知', () => {
    const rows = [
      { platform: 'DESKTOP', day1: '40', day7: 20, day30: 10 },
      { platform: 'DESKTOP', day1: 60, day7: '30', day30: 0 },
      { platform: '', day1: 50, day7: 25, day30: 5 },
      { day1: 30, day7: 15, day30: 1 },
    ]
    expect(averageRetentionByPlatform(rows)).toEqual([
      { platform: 'DESKTOP', day1: 50, day7: 25, day30: 5 },
      { platform: '未知', day1: 40, day7: 20, day30: 3 },
    ])
    expect(averageRetentionByPlatform(undefined)).toEqual([])
    // a day not reached yet has no figure and leaves the others' average as it is
    expect(
      averageRetentionByPlatform([
        { platform: 'WEB', day1: 40, day7: 10, day30: null },
        { platform: 'WEB', day1: 60, day7: null, day30: null },
      ]),
    ).toEqual([{ platform: 'WEB', day1: 50, day7: 10, day30: 0 }])
  })

  it('the 24×7 matrix has every cell, Monday on row 0, and a scale top of at least 1', () => {
    const { data, max } = heatmapMatrix([
      { hour: 9, dayOfWeek: 1, count: 4 },
      { hour: 23, dayOfWeek: 7, count: 2 },
      { hour: 9, dayOfWeek: 1, count: 1 },
      { hour: 24, dayOfWeek: 1, count: 99 },
      { hour: 3, dayOfWeek: 0, count: 99 },
    ])
    expect(data).toHaveLength(168)
    expect(data).toContainEqual([9, 0, 5])
    expect(data).toContainEqual([23, 6, 2])
    expect(data.filter(([, , c]) => c > 0)).toHaveLength(2)
    expect(max).toBe(5)
    expect(heatmapMatrix([]).max).toBe(1)
  })

  it('active hours: 24 bars labelled "H:00", zeros when the answer is empty', () => {
    expect(hourBars([])).toEqual({ labels: Array.from({ length: 24 }, (_, h) => `${h}:00`), values: Array(24).fill(0) })
    expect(
      hourBars([
        { hour: 0, count: 3 },
        { hour: 13, count: 7 },
      ]).values.filter(Boolean),
    ).toEqual([3, 7])
  })

  it('regions ascending, 未知 for a missing province; top users by active days', () => {
    expect(regionBars([{ province: '广东', count: 9 }, { count: 2 }, { province: '上海', count: 5 }])).toEqual([
      { name: '未知', value: 2 },
      { name: '上海', value: 5 },
      { name: '广东', value: 9 },
    ])
    expect(
      sortByActiveDays([
        { userId: 'a', activeDays: 2 },
        { userId: 'b', activeDays: 11 },
      ]).map((u) => u.userId),
    ).toEqual(['b', 'a'])
  })

  it('daily-note buckets: widths as whole percentages of the largest, 0 when all are 0', () => {
    expect(
      bucketBars([
        { key: 's', label: '短', days: 3 },
        { key: 'l', label: '长', days: 8 },
      ]).map((b) => b.width),
    ).toEqual([38, 100])
    expect(bucketBars([{ key: 's', label: '短', days: 0 }]).map((b) => b.width)).toEqual([0])
  })
})

describe('date windows', () => {
  // 2025-06-15 07:30 in Shanghai is still 2025-06-14 in UTC
  const early = new Date('2025-06-14T23:30:00Z')
  it('export: UTC dates of count − 1 days before now and of now', () => {
    expect(exportRange(early, 7)).toEqual({ startDate: '2025-06-08', endDate: '2025-06-14' })
    expect(exportRange(early, 1)).toEqual({ startDate: '2025-06-14', endDate: '2025-06-14' })
  })
  it('user module statistics: 30 days back in UTC', () => {
    expect(utcRange(new Date('2025-06-15T12:00:00Z'), 30)).toEqual({ startDate: '2025-05-16', endDate: '2025-06-15' })
  })
  it.each([
    [7, { start: '2025-06-09', end: '2025-06-15' }],
    [30, { start: '2025-05-17', end: '2025-06-15' }],
    [1, { start: '2025-06-15', end: '2025-06-15' }],
    [0, { start: '2025-06-15', end: '2025-06-15' }],
    ['x', { start: '2025-06-15', end: '2025-06-15' }],
  ])('daily notes over %s days use local dates', (range, window) => {
    expect(dailyNoteRange(early, range)).toEqual(window)
  })
})
