import { describe, expect, it } from 'vitest'
import {
  acceptanceMessage,
  durationText,
  filterGoals,
  goalMenuCommands,
  goalSpanError,
  normaliseGoalDay,
  periodText,
  progressPercent,
  remainingDaysText,
  statusQuestion,
  taskCounts,
} from './goalRules.js'

const GOALS = [
  { id: 'a', status: 'IN_PROGRESS' },
  { id: 'b', status: 'ACHIEVED' },
  { id: 'c', status: 'EXPIRED' },
  { id: 'd', status: 'ABANDONED' },
  { id: 'e', status: 'IN_PROGRESS' },
  { id: 'f', status: 'SOMETHING' },
]

describe('the list filter', () => {
  it.each([
    ['IN_PROGRESS', ['a', 'e']],
    ['SETTLED', ['b', 'c', 'd']],
    ['ACHIEVED', ['b']],
  ])('%s shows %j', (filter, ids) => {
    expect(filterGoals(GOALS, filter).map((g) => g.id)).toEqual(ids)
  })
  it('no list shows nothing', () => expect(filterGoals(null, 'SETTLED')).toEqual([]))
})

describe('texts of a goal', () => {
  it.each([
    [{ status: 'IN_PROGRESS', remainingDays: 12 }, '12 天'],
    [{ status: 'IN_PROGRESS' }, '0 天'],
    [{ status: 'IN_PROGRESS', remainingDays: '3' }, '3 天'],
    [{ status: 'ACHIEVED', remainingDays: 12 }, '—'],
    [{ status: 'EXPIRED', remainingDays: 0 }, '—'],
    [{ status: 'ABANDONED' }, '—'],
  ])('remaining days of %j: %s', (goal, text) => expect(remainingDaysText(goal)).toBe(text))

  it.each([
    [{ startTime: '2025-06-01 00:00:00', endTime: '2025-06-30 00:00:00' }, {}, '2025-06-01 ~ 2025-06-30'],
    [{ startTime: '2025-06-01 00:00:00', endTime: '' }, { dash: true }, '—'],
    [{ startTime: '2025-06-01 00:00:00', endTime: '2025-06-30 00:00:00' }, { dash: true }, '2025-06-01 ~ 2025-06-30'],
  ])('period of %j %j: %s', (goal, options, text) => expect(periodText(goal, options)).toBe(text))

  it.each([
    [{ completedTaskCount: 2, totalTaskCount: 5, progress: 40 }, { completed: 2, total: 5 }, 40],
    [{}, { completed: 0, total: 0 }, 0],
    [{ progress: 140 }, { completed: 0, total: 0 }, 100],
    [{ progress: -5 }, { completed: 0, total: 0 }, 0],
    [{ progress: 'x' }, { completed: 0, total: 0 }, 0],
  ])('progress of %j', (goal, counts, percent) => {
    expect(taskCounts(goal)).toEqual(counts)
    expect(progressPercent(goal)).toBe(percent)
  })

  it.each([
    [null, '—'],
    ['', '—'],
    [1.5, '1.5'],
    [0, '0'],
  ])('duration %j reads %s', (value, text) => expect(durationText(value)).toBe(text))
})

describe('row menu and questions', () => {
  it.each([
    ['IN_PROGRESS', ['ACHIEVED', 'ABANDONED', 'delete']],
    ['ACHIEVED', ['IN_PROGRESS', 'delete']],
    ['EXPIRED', ['IN_PROGRESS', 'delete']],
    ['ABANDONED', ['IN_PROGRESS', 'delete']],
  ])('a %s goal offers %j', (status, commands) => expect(goalMenuCommands({ status })).toEqual(commands))

  it.each([
    ['ACHIEVED', '确定把「跑完半马」标记为已达成吗？', '确定', false],
    ['ABANDONED', '确定放弃「跑完半马」吗？归属任务会保持原状。', '放弃', true],
    ['IN_PROGRESS', '确定重新开启「跑完半马」吗？若目标周期已结束，需先调整目标周期。', '重新开启', false],
  ])('%s asks its question', (status, message, button, danger) => {
    expect(statusQuestion(status, '跑完半马')).toEqual({ message, button, danger })
  })
  it('an unknown command asks nothing', () => expect(statusQuestion('delete', 'x')).toBeNull())
})

describe('the form', () => {
  it.each([
    ['2025-06-15', '2025-06-15 00:00:00'],
    ['2025-06-15 13:45:00', '2025-06-15 00:00:00'],
    ['2025-06-15T08:00:00', '2025-06-15 00:00:00'],
    ['', ''],
    [null, ''],
  ])('day %j is kept as %j', (value, text) => expect(normaliseGoalDay(value)).toBe(text))

  it.each([
    ['2025-06-15 00:00:00', '2025-06-15 00:00:00', ''],
    ['2025-06-15 00:00:00', '2025-06-14 00:00:00', '【结束时间】不能早于开始时间'],
    ['2025-06-15 00:00:00', '2025-07-01 00:00:00', ''],
    ['', '2025-06-14 00:00:00', ''],
  ])('span %s ~ %s: %j', (start, end, message) => expect(goalSpanError(start, end)).toBe(message))
})

describe('the answer of 纳入所选', () => {
  it.each([
    [3, ['t2'], { type: 'warning', text: '已纳入 2 条，1 条被拒绝' }],
    [3, [], { type: 'success', text: '已纳入 3 条任务' }],
    [2, null, { type: 'success', text: '已纳入 2 条任务' }],
    [2, ['a', 'b'], { type: 'warning', text: '已纳入 0 条，2 条被拒绝' }],
  ])('%d selected, %j refused', (selected, refused, answer) =>
    expect(acceptanceMessage(selected, refused)).toEqual(answer),
  )
})
