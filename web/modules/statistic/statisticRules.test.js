import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import {
  CARD_PERIODS,
  SERIES_COLORS,
  categoryColors,
  categoryRows,
  escapeHtml,
  isPlaceholderGroup,
  isWeekEmpty,
  movingAverage,
  periodQuery,
  periodTotal,
  pieOption,
  rankingBarWidth,
  rankingCategoryLabel,
  rankingDateRange,
  rankingTaskLabel,
  topRanking,
  trendLabel,
  weekDailyDataset,
} from './statisticRules.js'
import { compareWithPrevious, formatTrendText, targetProgress, formatDuration } from '@/core/helpers/statisticHelper.js'

describe('comparison with last week and target progress', () => {
  it.each([
    [5, 5, '—'],
    [3, 0, '↑100%'],
    [0, 0, '—'],
    [3, 4, '↓25%'],
    [6, 4, '↑50%'],
  ])('%s against %s reads %s', (now, before, text) => {
    expect(formatTrendText(compareWithPrevious(now, before))).toBe(text)
  })
  it('1.5 hours against 2 hours stands at 75 with 30 minutes to go', () => {
    const p = targetProgress(1.5, 120)
    expect([p.percent, formatDuration(p.remainingHours), p.achieved]).toEqual([75, '30分钟', false])
    expect(targetProgress(3, 120)).toMatchObject({ percent: 100, remainingHours: 0, achieved: true })
    expect(targetProgress(3, 0).hasTarget).toBe(false)
  })
})

describe('trend', () => {
  it('labels days as MM/DD and leaves other labels alone', () => {
    expect(['2026-03-07', '03-07', '2026-3-7', 'x'].map(trendLabel)).toEqual(['03/07', '03-07', '3/7', 'x'])
  })
  it('averages over at most seven points, fewer at the start', () => {
    const avg = movingAverage([1, 2, 3, 4, 5, 6, 7, 8, 9, 10])
    expect(avg.slice(0, 2)).toEqual([1, 1.5])
    expect(avg[6]).toBe(4)
    expect(avg[9]).toBe(7)
    expect(
      movingAverage(
        Array(30)
          .fill(0)
          .map((_, i) => (i === 0 ? 7 : 0)),
      )[7],
    ).toBe(0)
    expect(movingAverage([1, 1, 2])[2]).toBe(1.3)
  })
})

describe('ranking', () => {
  const rows = Array.from({ length: 15 }, (_, i) => ({ taskId: `t${i}`, category: 'c', sumDuration: i % 5 }))
  it("keeps the ten longest, equal values in the answer's order", () => {
    const top = topRanking(rows)
    expect(top).toHaveLength(10)
    expect(top.slice(0, 3).map((r) => r.taskId)).toEqual(['t4', 't9', 't14'])
  })
  it('sizes bars against the longest row', () => {
    const list = [{ sumDuration: 4 }, { sumDuration: 1 }, { sumDuration: 0 }]
    expect(list.map((r) => rankingBarWidth(r, list))).toEqual([100, 25, 0])
    expect(rankingBarWidth({ sumDuration: 0 }, [{ sumDuration: 0 }])).toBe(0)
  })
  it.each([
    [{ taskId: '', category: 'c' }, '未关联任务', true],
    [{ taskId: 't', taskIdName: '', category: '' }, '未命名任务', true],
    [{ taskId: 't', taskIdName: '写作', category: 'c', categoryName: '工作' }, '写作', false],
  ])('%j', (row, label, placeholder) => {
    expect([rankingTaskLabel(row), isPlaceholderGroup(row)]).toEqual([label, placeholder])
  })
  it('names a row without category "未分类"', () => {
    expect(rankingCategoryLabel({})).toBe('未分类')
  })
})

describe('card periods', () => {
  it.each([
    [
      'day card at 23:30 steps to the next day, sent at midnight',
      'day',
      '2026-03-07T23:30:00+08:00',
      1,
      '2026-03-08 00:00:00',
    ],
    ['week card starts on Monday (Sunday is day 7)', 'week', '2026-03-08T10:00:00+08:00', 0, '2026-03-02 00:00:00'],
    ['week card steps a week back', 'week', '2026-03-04T10:00:00+08:00', -1, '2026-02-23 00:00:00'],
    ['month card steps back from January to December', 'month', '2026-01-15T10:00:00+08:00', -1, '2025-12-01 00:00:00'],
  ])('%s', (_n, kind, now, steps, query) => {
    const period = CARD_PERIODS[kind]
    expect(periodQuery(period.step(period.start(new Date(now)), steps))).toBe(query)
  })

  it('reads a day answer as an object with a list, or as a bare list', () => {
    expect(categoryRows({ list: [{ categoryName: '', sumDuration: '1.5' }], totalDuration: 1.5 })).toEqual([
      [1.5, '未分类'],
    ])
    expect(categoryRows([{ categoryName: '工作', sumDuration: 2 }])).toEqual([[2, '工作']])
    expect(categoryRows(null)).toEqual([])
    expect(periodTotal({ totalDuration: '2.25' })).toBe(2.25)
  })

  it('draws seven days of a week with only some answered, totals rows outside the week', () => {
    const { source, total } = weekDailyDataset('2026-03-02 00:00:00', [
      { label: '2026-03-03', valueDecimal: 2 },
      { label: '2026-03-05', valueDecimal: 1.5 },
      { label: '2026-03-09', valueDecimal: 1 },
    ])
    expect(source).toHaveLength(8)
    expect(source[0]).toEqual(['日期', '用时'])
    expect(source.slice(1).map((r) => r[1])).toEqual([0, 2, 0, 1.5, 0, 0, 0])
    expect(total).toBe(4.5)
    expect(isWeekEmpty(source)).toBe(false)
    expect(isWeekEmpty(weekDailyDataset('2026-03-02 00:00:00', []).source)).toBe(true)
  })

  it('escapes names inside tooltip strings', () => {
    const text = pieOption([]).tooltip.formatter({
      name: '<img src=x onerror=alert(1)>',
      value: [1.5, 'x'],
      percent: 25,
    })
    expect(text).not.toContain('<img')
    expect(text).toContain('&lt;img src=x onerror=alert(1)&gt;')
    expect(text).toContain('1.5(25%)')
    expect(escapeHtml(`"'&`)).toBe('&quot;&#39;&amp;')
  })
})

describe('a category has one colour: its tag and its slice in every pie', () => {
  const [blue, cyan, orange, purple, pink, green] = SERIES_COLORS
  const week = ['工作', '学习', '生活', '健康']
  it.each([
    ['the tags themselves, in their order', week, week, [blue, cyan, orange, purple]],
    [
      'a pie in another order keeps each ranked colour',
      ['健康', '工作', '学习', '生活'],
      week,
      [purple, blue, cyan, orange],
    ],
    ['categories outside the tags take the colours no tag has', ['阅读', '健康', '运动'], week, [pink, purple, green]],
    ['then those of tags missing from the pie', ['健康', 'x', 'y', 'z'], week, [purple, pink, green, blue]],
    ['without a name it is 未分类, as its tag reads', ['', '健康'], ['健康', null], [cyan, blue]],
    ['a pie of the desktop, without tags, takes the colours in order', ['健康', '工作'], [], [blue, cyan]],
    [
      'more categories than colours start the colours again',
      ['a', 'b', 'c', 'd', 'e', 'f', 'g'],
      [],
      [...SERIES_COLORS, blue],
    ],
  ])('%s', (_, names, ranked, colors) => {
    expect(categoryColors(names, ranked)).toEqual(colors)
  })

  it("the pie's colour list follows its rows", () => {
    const option = pieOption(
      [
        [5, '健康'],
        [3, '工作'],
        [1, '未分类'],
      ],
      week,
    )
    expect(option.color).toEqual([purple, blue, pink])
  })
})

describe('ranking and goal weeks follow UTC+8 in any zone', () => {
  let zone
  beforeAll(() => {
    zone = process.env.TZ
    process.env.TZ = 'America/New_York'
  })
  afterAll(() => {
    process.env.TZ = zone
  })

  it('a Sunday noon in New York is already Monday in UTC+8', () => {
    expect(new Date('2026-01-04T17:00:00Z').getHours()).toBe(12)
    expect(rankingDateRange('week', new Date('2026-01-04T17:00:00Z'))).toEqual({
      startDate: '2026-01-05 00:00:00',
      endDate: '2026-01-12 00:00:00',
    })
  })
  it('the last day of January in New York is already February in UTC+8', () => {
    expect(rankingDateRange('month', new Date('2026-01-31T17:00:00Z'))).toEqual({
      startDate: '2026-02-01 00:00:00',
      endDate: '2026-03-01 00:00:00',
    })
  })
  it('the card week still follows the local calendar', () => {
    expect(periodQuery(CARD_PERIODS.week.start(new Date('2026-01-04T17:00:00Z')))).toBe('2025-12-29 00:00:00')
  })
})
