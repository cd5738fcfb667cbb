import { describe, expect, it } from 'vitest'
import {
  amountProblem,
  buttonView,
  checkinDialogTitle,
  checkinNotice,
  clickDecision,
  dateBar,
  dayDots,
  groupHabits,
  historyMaps,
  isVisibleOn,
  mergeStatuses,
  periodAmount,
  periodKey,
  remainingText,
  reorderKeys,
  statusAfterCheckin,
} from './checkinRules.js'

// Sunday 2026-12-13; the bar runs from Sunday 2026-11-29.
const TODAY = '2026-12-13'
const BAR = dateBar(TODAY).map((d) => d.date)
const build = (over = {}) => ({
  id: 'b',
  habitDirection: 'POSITIVE',
  goalPeriod: 'DAILY',
  goalUnit: '次',
  goalTotal: 1,
  goalPerCheckin: 1,
  checkinMode: 'AUTO',
  reflectionFlag: 'NO',
  ...over,
})
const quit = (over = {}) => build({ id: 'q', habitDirection: 'NEGATIVE', goalTotal: 2, ...over })

describe('the date bar', () => {
  it('holds 15 days ending today with month, day and weekday', () => {
    const bar = dateBar(TODAY)
    expect(bar).toHaveLength(15)
    expect(bar[0]).toEqual({ date: '2026-11-29', month: '11月', day: 29, weekday: '周日' })
    expect(bar[14]).toEqual({ date: '2026-12-13', month: '12月', day: 13, weekday: '周日' })
    expect(bar[1].weekday).toBe('周一')
  })
})

describe('visibility by start date', () => {
  it.each([
    ['', '2026-12-13', true],
    [undefined, '2026-12-13', true],
    ['2026-12-13', '2026-12-13', true],
    ['2026-12-14', '2026-12-13', false],
    ['2026-12-14', '2026-12-14', true],
    ['2026-12-14 00:00:00', '2026-12-15', true],
  ])('start %s on %s → %s', (startDate, day, shown) => {
    expect(isVisibleOn({ startDate }, day)).toBe(shown)
  })
})

describe('period amount and groups', () => {
  it.each([
    [build(), undefined, 0],
    [build(), { totalAmountToday: 2, periodAmountTotal: 9 }, 2],
    [build({ goalPeriod: 'WEEKLY' }), { totalAmountToday: 2, periodAmountTotal: 5 }, 5],
    [build({ goalPeriod: 'MONTHLY' }), { totalAmountToday: 2, periodAmountTotal: null }, 2],
  ])('%o with %o adds up to %s', (habit, status, amount) => {
    expect(periodAmount(habit, status)).toBe(amount)
  })

  it('groups in fixed order, drops empty groups, sorts by orderNo as text', () => {
    const habits = [
      build({ id: 'a', orderNo: '02' }),
      build({ id: 'b', orderNo: '01' }),
      build({ id: 'c', goalTotal: 3, orderNo: '10' }),
      build({ id: 'd', orderNo: '03' }),
      quit({ id: 'e', orderNo: '04' }),
      quit({ id: 'f', orderNo: '05' }),
      build({ id: 'g', goalUnit: '', orderNo: '9' }),
    ]
    const statuses = {
      b: { checked: false, goalCompleted: false, totalAmountToday: 0 },
      c: { checked: true, goalCompleted: false, totalAmountToday: 1 },
      d: { checked: true, goalCompleted: true, totalAmountToday: 1 },
      f: { checked: true, exceeded: true, totalAmountToday: 3 },
      g: { checked: true, goalCompleted: false, totalAmountToday: 1 },
    }
    const groups = groupHabits(habits, statuses).map((g) => [g.label, g.habits.map((h) => h.id)])
    expect(groups).toEqual([
      ['待记录', ['b', 'a']],
      ['进行中', ['c']],
      ['已完成', ['d', 'e', 'g']],
      ['已超标', ['f']],
    ])
  })
})

describe('the 15 dots', () => {
  const states = (habit, amounts) => dayDots(habit, amounts, BAR, TODAY).map((d) => d.state)

  it('a quit habit started on the 10th: earlier days unmarked, later days kept or exceeded', () => {
    const dots = dayDots(quit({ startDate: '2026-12-10' }), { '2026-12-11': 3, '2026-12-12': 2 }, BAR, TODAY)
    expect(dots.slice(-5).map((d) => [d.day, d.state])).toEqual([
      [9, 'none'],
      [10, 'kept'],
      [11, 'exceeded'],
      [12, 'kept'],
      [13, 'kept'],
    ])
    expect(dots[14]).toMatchObject({ isToday: true, recorded: false })
    expect(dots[12]).toMatchObject({ recorded: true })
  })

  it('a quit habit with limit 0 is exceeded by any amount', () => {
    expect(states(quit({ goalTotal: 0 }), { [TODAY]: 1 }).at(-1)).toBe('exceeded')
  })

  it('a quit habit counts no day after today', () => {
    const days = [...BAR.slice(1), '2026-12-14']
    expect(dayDots(quit(), {}, days, TODAY).at(-1).state).toBe('none')
  })

  it('a weekly build habit with target 3 is done the whole week once reached', () => {
    // Monday 12-07 once, Wednesday 12-09 twice
    const s = states(build({ goalPeriod: 'WEEKLY', goalTotal: 3 }), { '2026-12-07': 1, '2026-12-09': 2 })
    expect(s.slice(8)).toEqual(['done', 'done', 'done', 'done', 'done', 'done', 'done'])
    expect(s[7]).toBe('none') // Sunday 12-06 belongs to the week before
  })

  it('a weekly build habit below target marks recorded days as partly done', () => {
    const s = states(build({ goalPeriod: 'WEEKLY', goalTotal: 3 }), { '2026-12-07': 1 })
    expect(s.slice(8, 10)).toEqual(['partial', 'none'])
  })

  it('a weekly quit habit is exceeded over the whole week', () => {
    const s = states(quit({ goalPeriod: 'WEEKLY', goalTotal: 2 }), { '2026-12-08': 2, '2026-12-10': 1 })
    expect(s.slice(8)).toEqual(Array(7).fill('exceeded'))
    expect(s[7]).toBe('kept')
  })

  it('a monthly build habit counts only the bar days of its month', () => {
    const s = states(build({ goalPeriod: 'MONTHLY', goalTotal: 2 }), {
      '2026-11-30': 1,
      '2026-12-01': 1,
      '2026-12-02': 1,
    })
    expect(s.slice(0, 2)).toEqual(['none', 'partial'])
    expect(s.slice(2)).toEqual(Array(13).fill('done'))
  })

  it.each([
    [0, 'none'],
    [1, 'partial'],
    [2, 'done'],
    [5, 'done'],
  ])('a daily build habit with target 2 and %s recorded is %s', (amount, state) => {
    expect(states(build({ goalTotal: 2 }), { [TODAY]: amount }).at(-1)).toBe(state)
  })

  it('periods are keyed by Monday and by month', () => {
    expect(periodKey('2026-12-13', 'WEEKLY')).toBe('2026-12-07')
    expect(periodKey('2026-12-07', 'WEEKLY')).toBe('2026-12-07')
    expect(periodKey('2026-12-01', 'WEEKLY')).toBe('2026-11-30')
    expect(periodKey('2026-12-13', 'MONTHLY')).toBe('2026-12')
    expect(periodKey('2026-12-13', 'DAILY')).toBe('2026-12-13')
  })

  it('reads the history answer into day amounts', () => {
    expect(historyMaps({ a: [{ checkinDate: '2026-12-01', dailyAmount: 2 }], b: null })).toEqual({
      a: { '2026-12-01': 2 },
      b: {},
    })
  })
})

describe('the check-in button', () => {
  it.each([
    [
      'nothing recorded',
      build({ goalTotal: 3, goalUnit: '杯' }),
      undefined,
      { kind: 'progress', text: '0/3', percent: 0, tooltip: '今日已完成 0 / 目标 3 杯' },
    ],
    [
      'part way',
      build({ goalTotal: 4, goalUnit: '杯' }),
      { totalAmountToday: 1 },
      { kind: 'progress', text: '1/4', percent: 25 },
    ],
    [
      'weekly',
      build({ goalPeriod: 'WEEKLY', goalTotal: 3 }),
      { totalAmountToday: 1, periodAmountTotal: 2 },
      { text: '2/3', tooltip: '本周已完成 2 / 目标 3 次' },
    ],
    [
      'monthly decimals',
      build({ goalPeriod: 'MONTHLY', goalTotal: 10, goalUnit: '公里' }),
      { periodAmountTotal: 2.5 },
      { text: '2.5/10', tooltip: '本月已完成 2.5 / 目标 10 公里' },
    ],
    [
      'done',
      build(),
      { goalCompleted: true, checked: true, totalAmountToday: 1 },
      { kind: 'done', text: '✓', excess: '' },
    ],
    [
      'done and over',
      build({ goalTotal: 2 }),
      { goalCompleted: true, totalAmountToday: 3 },
      { kind: 'done', text: '✓', excess: '+1' },
    ],
    ['no unit, checked', build({ goalUnit: '' }), { checked: true, goalCompleted: false }, { kind: 'done', text: '✓' }],
    [
      'quit over the limit',
      quit({ goalTotal: 2 }),
      { checked: true, exceeded: true, totalAmountToday: 3 },
      { kind: 'exceeded', text: '⚠', excess: '+1' },
    ],
    [
      'quit within',
      quit({ goalTotal: 2 }),
      { checked: true, totalAmountToday: 1 },
      { kind: 'progress', text: '1/2', percent: 50 },
    ],
    ['quit with limit 0', quit({ goalTotal: 0 }), undefined, { kind: 'progress', text: '0/0', percent: 0 }],
    ['no total', build({ goalTotal: null }), undefined, { kind: 'progress', text: '0/1', percent: 0 }],
    ['clamped', build({ goalTotal: 2 }), { totalAmountToday: 5, goalCompleted: false }, { percent: 100 }],
  ])('%s', (_name, habit, status, view) => {
    expect(buttonView(habit, status)).toMatchObject(view)
  })

  it.each([
    ['busy', build(), undefined, true, { kind: 'ignore' }],
    [
      'quit opens the dialog with what is left',
      quit({ goalTotal: 2 }),
      { totalAmountToday: 3 },
      false,
      { kind: 'dialog', remaining: -1 },
    ],
    [
      'no unit, done already',
      build({ goalUnit: '' }),
      { checked: true },
      false,
      { kind: 'warn', message: '今日已记录' },
    ],
    [
      'auto without reflection sends at once',
      build({ goalPerCheckin: 2, goalTotal: 4 }),
      undefined,
      false,
      { kind: 'send', amount: 2 },
    ],
    ['auto without amount sends 1', build({ goalPerCheckin: null }), undefined, false, { kind: 'send', amount: 1 }],
    [
      'auto with reflection opens with 1',
      build({ reflectionFlag: 'YES', goalTotal: 5 }),
      undefined,
      false,
      { kind: 'dialog', remaining: 1 },
    ],
    [
      'manual opens with what is left',
      build({ checkinMode: 'MANUAL', goalTotal: 5 }),
      { totalAmountToday: 2 },
      false,
      { kind: 'dialog', remaining: 3 },
    ],
    [
      'unit and done still records',
      build(),
      { goalCompleted: true, checked: true, totalAmountToday: 1 },
      false,
      { kind: 'send', amount: 1 },
    ],
  ])('click: %s', (_name, habit, status, busy, decision) => {
    expect(clickDecision(habit, status, busy)).toEqual(decision)
  })
})

describe('the check-in dialog', () => {
  it.each([
    [build({ goalUnit: '次' }), 3, '3 次'],
    [build({ goalUnit: '小时' }), 0.5, '0.5 小时'],
    [build(), 0, '今日目标已完成'],
    [build({ goalPeriod: 'WEEKLY' }), 0, '本周目标已完成'],
    [quit(), 0, '额度已用完'],
    [build(), -1, '已超出 1 次'],
    [quit({ goalUnit: '杯' }), -2, '已超出 2 杯'],
  ])('%o with %s left says %s', (habit, remaining, text) => {
    expect(remainingText(habit, remaining)).toBe(text)
  })

  it.each([
    ['', '记录数量不能为负数'],
    [null, '记录数量不能为负数'],
    ['x', '记录数量不能为负数'],
    [-1, '记录数量不能为负数'],
    [0, ''],
    [2.5, ''],
  ])('amount %s → %s', (amount, message) => {
    expect(amountProblem(amount)).toBe(message)
  })

  it.each([
    [quit({ checkinMode: 'MANUAL' }), '记录情况'],
    [build({ checkinMode: 'MANUAL' }), '手动记录'],
    [build({ checkinMode: 'AUTO' }), '记录心得'],
  ])('%o is titled %s', (habit, title) => {
    expect(checkinDialogTitle(habit)).toBe(title)
  })

  it.each([
    [build(), {}, null],
    [build(), { motivationText: '' }, null],
    [build(), { motivationText: '好样的' }, { title: '记录成功', type: 'success', message: '好样的' }],
    [quit(), { motivationText: '稳住' }, { title: '已记录', type: 'success', message: '稳住' }],
    [quit(), { motivationText: '明天再来', exceeded: true }, { title: '已超标', type: 'warning', message: '明天再来' }],
  ])('notice for %o after %o', (habit, answer, notice) => {
    expect(checkinNotice(habit, answer)).toEqual(notice)
  })
})

describe('reorder keys', () => {
  const list = (n) => Array.from({ length: n }, (_, i) => ({ id: `h${i}` }))
  it('12 habits get 01 to 12', () => {
    expect(reorderKeys(list(12)).map((k) => k.orderNo)).toEqual([
      '01',
      '02',
      '03',
      '04',
      '05',
      '06',
      '07',
      '08',
      '09',
      '10',
      '11',
      '12',
    ])
  })
  it('100 habits are padded to three digits and still sort as text', () => {
    const keys = reorderKeys(list(100)).map((k) => k.orderNo)
    expect(keys[0]).toBe('001')
    expect(keys[99]).toBe('100')
    expect([...keys].sort()).toEqual(keys)
  })
  it('keeps ids beside their new key', () => {
    expect(reorderKeys([{ id: 'x' }, { id: 'y' }])).toEqual([
      { id: 'x', orderNo: '01' },
      { id: 'y', orderNo: '02' },
    ])
  })
})

describe('day statuses after a reload', () => {
  it('keeps the objects of unchanged habits and takes the changed and new ones', () => {
    const a = { checked: true, streak: 2 }
    const b = { checked: false, streak: 0 }
    const next = mergeStatuses(
      { a, b, gone: {} },
      { a: { checked: true, streak: 2 }, b: { checked: true, streak: 1 }, c: { checked: false } },
    )
    expect(next.a).toBe(a)
    expect(next.b).toEqual({ checked: true, streak: 1 })
    expect(next.b).not.toBe(b)
    expect(Object.keys(next)).toEqual(['a', 'b', 'c'])
    expect(mergeStatuses(undefined, { a })).toEqual({ a })
  })
})

describe('the day status a check-in leads to before the service says it', () => {
  const weekly = (over = {}) => build({ goalPeriod: 'WEEKLY', goalTotal: 3, ...over })
  it.each([
    // [case, habit, status before, amount, answer, expected fields, group after]
    [
      'a first check-in reaches a daily target of one',
      build(),
      null,
      1,
      {},
      { checked: true, totalAmountToday: 1, goalCompleted: true },
      'completed',
    ],
    [
      'an amount short of a daily target of three',
      build({ goalTotal: 3 }),
      { checked: false, totalAmountToday: 1 },
      1,
      {},
      { totalAmountToday: 2, goalCompleted: false },
      'inProgress',
    ],
    [
      'the amount that reaches it',
      build({ goalTotal: 3 }),
      { checked: true, totalAmountToday: 2 },
      1.5,
      {},
      { totalAmountToday: 3.5, goalCompleted: true },
      'completed',
    ],
    [
      "a weekly habit counts the week's sum",
      weekly(),
      { checked: false, totalAmountToday: 0, periodAmountTotal: 2 },
      1,
      {},
      { totalAmountToday: 1, periodAmountTotal: 3, goalCompleted: true },
      'completed',
    ],
    [
      'a weekly habit short of its target',
      weekly(),
      { checked: false, totalAmountToday: 0, periodAmountTotal: 0 },
      1,
      {},
      { periodAmountTotal: 1, goalCompleted: false },
      'inProgress',
    ],
    [
      'a weekly habit whose status had no sum counts the day',
      weekly({ goalTotal: 1 }),
      { totalAmountToday: 0, periodAmountTotal: null },
      1,
      {},
      { periodAmountTotal: null, goalCompleted: true },
      'completed',
    ],
    [
      'a quit habit within its limit',
      quit(),
      { checked: false, totalAmountToday: 0 },
      1,
      { exceeded: false },
      { goalCompleted: false, exceeded: false },
      'completed',
    ],
    [
      'a quit habit over its limit, as the answer says',
      quit(),
      { checked: true, totalAmountToday: 2 },
      1,
      { exceeded: true },
      { goalCompleted: false, exceeded: true },
      'exceeded',
    ],
  ])('%s', (_, habit, before, amount, answer, expected, group) => {
    const after = statusAfterCheckin(habit, before, amount, answer)
    expect(after).toMatchObject(expected)
    expect(groupHabits([habit], { [habit.id]: after })[0].key).toBe(group)
  })

  it('keeps what it cannot know (the streak) and leaves the status before untouched', () => {
    const before = { checked: false, totalAmountToday: 0, streak: 4 }
    const after = statusAfterCheckin(build(), before, 1, {})
    expect(after.streak).toBe(4)
    expect(before).toEqual({ checked: false, totalAmountToday: 0, streak: 4 })
    expect(buttonView(build(), after).text).toBe('✓')
  })
})
