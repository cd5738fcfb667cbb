import { describe, expect, it } from 'vitest'
import {
  barHeights,
  cardQuery,
  cramDaysOf,
  cramSummary,
  dueTag,
  groupBySeries,
  isNotYetDue,
  pausedSince,
  readCram,
  saveCram,
  weekdayLabel,
} from './review.js'

describe('due tag of a cram card', () => {
  it.each([
    ['2026-12-14 09:00:00', '已过期'],
    ['2026-12-15 23:59:59', '今天到期'],
    ['2026-12-16 00:00:00', '明天到期'],
    ['2026-12-22 08:00:00', '7天后到期'],
    ['2027-01-01', '17天后到期'],
    ['', ''],
  ])('%s → %s', (nextReviewAt, tag) => {
    expect(dueTag(nextReviewAt, '2026-12-15')).toBe(tag)
  })

  it.each([
    ['2026-12-15 23:00:00', false],
    ['2026-12-16 00:00:00', true],
    ['2026-12-01 00:00:00', false],
    [undefined, false],
  ])('not yet due: %s → %s', (nextReviewAt, expected) => {
    expect(isNotYetDue(nextReviewAt, '2026-12-15')).toBe(expected)
  })
})

describe('groups of consecutive entries by series', () => {
  it('keeps the received order and splits runs of the same series', () => {
    const entries = [
      { seriesTitle: '英语', n: 1 },
      { seriesTitle: '英语', n: 2 },
      { n: 3 },
      { seriesTitle: '', n: 4 },
      { seriesTitle: '英语', n: 5 },
    ]
    expect(groupBySeries(entries).map((g) => [g.title, g.items.map((e) => e.n)])).toEqual([
      ['英语', [1, 2]],
      ['未分类', [3, 4]],
      ['英语', [5]],
    ])
    expect(groupBySeries([])).toEqual([])
  })
})

describe('seven-day bars', () => {
  it.each([
    [
      [0, 0, 0, 0, 0, 0, 0],
      [4, 4, 4, 4, 4, 4, 4],
    ],
    [
      [10, 1, 0, 5, 3, 2, 10],
      [60, 8, 4, 30, 18, 12, 60],
    ],
    [
      [1, 0, 0, 0, 0, 0, 0],
      [60, 4, 4, 4, 4, 4, 4],
    ],
    [
      [3, 1, 2],
      [60, 20, 40],
    ],
  ])('%j → %j px', (counts, heights) => {
    expect(barHeights(counts)).toEqual(heights)
  })

  it.each([
    [1, '周一'],
    [7, '周日'],
    [8, ''],
  ])('weekday %d is %s', (n, label) => {
    expect(weekdayLabel(n)).toBe(label)
  })
})

describe('pause banner and query values', () => {
  it.each([
    ['2026-12-10T08:30:15', '自 2026-12-10 08:30 起'],
    ['2026-12-10 08:30:15', '自 2026-12-10 08:30 起'],
    ['', ''],
    [null, ''],
  ])('paused at %s → %s', (at, text) => {
    expect(pausedSince(at)).toBe(text)
  })

  it.each([
    ['7', 7],
    ['0', 0],
    ['-3', 0],
    ['2.5', 0],
    ['abc', 0],
    [undefined, 0],
  ])('cramDays %s → %d', (value, days) => {
    expect(cramDaysOf(value)).toBe(days)
  })

  it('cram cards are shown any time', () => {
    expect(cardQuery('i1', 7)).toEqual({ itemId: 'i1', cramDays: '7', allowAnytime: '1' })
    expect(cardQuery('i1', 0)).toEqual({ itemId: 'i1' })
  })
})

describe('cram pass', () => {
  const memory = () => {
    const data = new Map()
    return { getItem: (k) => data.get(k) ?? null, setItem: (k, v) => data.set(k, String(v)) }
  }

  it('counts qualities 5, 4, 3 with one graduation as 3, 1 and "4.0"', () => {
    const storage = memory()
    saveCram(storage, 7, 5, true)
    saveCram(storage, 7, 4, false)
    saveCram(storage, 7, 3, false)
    saveCram(storage, 14, 1, false)
    expect(cramSummary(readCram(storage, 7))).toEqual({ reviewed: 3, mastered: 1, average: '4.0' })
    expect(cramSummary(readCram(storage, 14))).toEqual({ reviewed: 1, mastered: 0, average: '1.0' })
  })

  it.each([
    [null, { reviewed: 0, mastered: 0, average: '0.0' }],
    [
      { qualities: [4, 5], graduatedCount: 0 },
      { reviewed: 2, mastered: 0, average: '4.5' },
    ],
  ])('%j → %j', (session, summary) => {
    expect(cramSummary(session)).toEqual(summary)
  })

  it('reads a damaged record as none', () => {
    const storage = memory()
    storage.setItem('cramSession_3', '{oops')
    expect(readCram(storage, 3)).toBeNull()
  })
})
