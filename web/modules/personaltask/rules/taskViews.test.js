import { describe, expect, it } from 'vitest'
import {
  compareTasks,
  dayGroupTitle,
  filterView,
  groupTasks,
  moreRowsText,
  shownGroups,
  shownRowCount,
  weekBarTexts,
} from './taskViews.js'

// Wednesday 2024-05-01, 10:00
const NOW = new Date(2024, 4, 1, 10)
const T = (id, startTime, endTime, extra = {}) => ({ id, name: id, startTime, endTime, status: 'TO_DO', ...extra })

const ids = (groups) => Object.fromEntries(groups.map((g) => [g.key, g.tasks.map((t) => t.id)]))

describe('view filters', () => {
  const tasks = [
    T('multi', '2024-05-01 00:00:00', '2024-05-04 00:00:00'),
    T('endedYesterday', '', '2024-04-30 18:00:00'),
    T('pausedYesterday', '', '2024-04-30 18:00:00', { status: 'PAUSED' }),
    T('recurringNoDate', '', '', { recurringFlag: 'YES' }),
    T('noDate', '', ''),
    T('nextWeek', '2024-05-07 09:00:00', '2024-05-07 10:00:00'),
    T('lastWeekDone', '2024-04-25 09:00:00', '2024-04-25 10:00:00', { status: 'COMPLETED' }),
    T('startOnlyPast', '2024-04-20 09:00:00', ''),
    T('doneToday', '2024-05-01 08:00:00', '2024-05-01 09:00:00', { status: 'COMPLETED' }),
  ]
  it.each([
    ['week', {}, ['multi', 'endedYesterday', 'pausedYesterday', 'doneToday']],
    ['week', { weekOffset: 1 }, ['nextWeek']],
    ['today', {}, ['multi', 'endedYesterday', 'recurringNoDate', 'startOnlyPast', 'doneToday']],
    ['today', { hideCompleted: true }, ['multi', 'endedYesterday', 'recurringNoDate', 'startOnlyPast']],
    ['next7Days', {}, ['multi', 'endedYesterday', 'nextWeek', 'startOnlyPast', 'doneToday']],
    [
      'longTerm',
      {},
      ['multi', 'endedYesterday', 'pausedYesterday', 'recurringNoDate', 'noDate', 'nextWeek', 'startOnlyPast'],
    ],
  ])('%s %j', (view, options, expected) => {
    expect(filterView(tasks, view, { now: NOW, ...options }).map((t) => t.id)).toEqual(expected)
  })
})

describe('groups', () => {
  it('week: a three-day task in each of its days; a pinned completed task in its day, not pinned', () => {
    const groups = groupTasks(
      [
        T('multi', '2024-05-01 00:00:00', '2024-05-04 00:00:00'),
        T('pinnedDone', '2024-04-30 09:00:00', '2024-04-30 10:00:00', { topFlag: 'YES', status: 'COMPLETED' }),
        T('pinned', '2024-05-02 09:00:00', '', { topFlag: 'YES' }),
      ],
      'week',
      { now: NOW },
    )
    expect(ids(groups)).toEqual({
      top: ['pinned'],
      'date:2024-04-29': [],
      'date:2024-04-30': ['pinnedDone'],
      'date:2024-05-01': ['multi'],
      'date:2024-05-02': ['multi'],
      'date:2024-05-03': ['multi'],
      'date:2024-05-04': [],
      'date:2024-05-05': [],
    })
    expect(groups.map((g) => g.label).slice(1, 4)).toEqual(['周一 4/29', '周二 4/30', '今天 周三'])
  })

  it('today: pinned, overdue (also an unfinished task with only a past start), today, no date', () => {
    const tasks = [
      T('pinnedAllDay', '2024-05-01 00:00:00', '2024-05-01 23:59:59', { topFlag: 'YES' }),
      T('endedYesterday', '', '2024-04-30 18:00:00'),
      T('startOnlyPast', '2024-04-20 09:00:00', ''),
      T('today', '2024-05-01 14:00:00', '2024-05-01 15:00:00'),
      T('recurring', '', '', { recurringFlag: 'YES' }),
    ]
    const groups = groupTasks(filterView(tasks, 'today', { now: NOW }), 'today', { now: NOW })
    expect(ids(groups)).toEqual({
      top: ['pinnedAllDay'],
      overdue: ['startOnlyPast', 'endedYesterday'],
      'date:2024-05-01': ['today'],
      noDate: ['recurring'],
    })
    // the count equals the rows
    expect(groups.reduce((n, g) => n + g.tasks.length, 0)).toBe(filterView(tasks, 'today', { now: NOW }).length)
  })

  it('an empty today view still shows today; empty pinned and overdue groups are hidden', () => {
    const groups = shownGroups(groupTasks([], 'today', { now: NOW }))
    expect(groups.map((g) => [g.key, g.label, g.tasks.length])).toEqual([['date:2024-05-01', '今天 周三', 0]])
  })

  it('next7Days: day groups in order, no date group', () => {
    const tasks = [T('d6', '', '2024-05-07 09:00:00'), T('d1', '', '2024-05-02 09:00:00')]
    expect(ids(groupTasks(tasks, 'next7Days', { now: NOW }))).toEqual({
      top: [],
      overdue: [],
      'date:2024-05-02': ['d1'],
      'date:2024-05-07': ['d6'],
    })
  })

  it('inbox: pinned, then the rest without a header', () => {
    expect(ids(groupTasks([T('a', '', ''), T('b', '', '', { topFlag: true })], 'inbox', { now: NOW }))).toEqual({
      top: ['b'],
      inboxFlat: ['a'],
    })
    expect(groupTasks([], 'inbox', { now: NOW })).toEqual([])
  })
})

describe('order, paging and titles', () => {
  it('orders by orderNo, then times, then newer first', () => {
    const list = [
      { id: 'noKey', createTime: '2024-01-03' },
      { id: 'late', startTime: '2024-05-02 09:00:00' },
      { id: 'o2', orderNo: 'b' },
      { id: 'early', endTime: '2024-05-01 09:00:00' },
      { id: 'o1new', orderNo: 'a', createTime: '2024-01-02' },
      { id: 'o1old', orderNo: 'a', createTime: '2024-01-01' },
      { id: 'noKeyOld' },
    ]
    expect([...list].sort(compareTasks).map((t) => t.id)).toEqual([
      'o1new',
      'o1old',
      'o2',
      'early',
      'late',
      'noKey',
      'noKeyOld',
    ])
  })

  it('shows 5 overdue rows until expanded, 50 elsewhere', () => {
    const overdue = { key: 'overdue', tasks: Array.from({ length: 7 }, (_, i) => ({ id: i })) }
    expect(shownRowCount(overdue)).toBe(5)
    expect(moreRowsText(overdue, 5)).toBe('查看更多（剩余 2 条）')
    expect(shownRowCount(overdue, { overdueExpanded: true })).toBe(7)
    const big = { key: 'date:x', tasks: Array.from({ length: 120 }, (_, i) => ({ id: i })) }
    expect([shownRowCount(big), shownRowCount(big, { extraPages: 1 }), shownRowCount(big, { extraPages: 2 })]).toEqual([
      50, 100, 120,
    ])
  })

  it.each([
    ['2024-05-01', 'week', '今天 周三'],
    ['2024-05-02', 'today', '明天 周四'],
    ['2024-05-05', 'week', '周日 5/5'],
    ['2024-05-05', 'next7Days', '5月5日 周日'],
    ['2024-05-07', 'next7Days', '5月7日 下周二'],
  ])('title of %s in %s', (key, view, title) => {
    expect(dayGroupTitle(key, view, NOW)).toBe(title)
  })

  it('week bar texts', () => {
    expect(weekBarTexts(new Date(2024, 11, 30), 0)).toEqual({ title: '2025 年第 1 周', range: '12月30日 - 1月5日' })
    expect(weekBarTexts(NOW, -1).title).toBe('2024 年第 17 周')
  })
})
