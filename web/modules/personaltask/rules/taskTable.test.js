import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPendingDeletion, deviationText, sortShownPage } from './taskTable.js'

describe('deviation', () => {
  it.each([
    [2, 2.04, '与计划一致'],
    [2, 2.5, '超计划 0.5 小时'],
    [2, 1.2, '比计划省 0.8 小时'],
    [0, 1, ''],
    [2, null, ''],
    ['x', 1, ''],
    [1, 1.06, '超计划 0.1 小时'],
  ])('planned %j actual %j', (p, a, text) => {
    expect(deviationText(p, a)).toBe(text)
  })
})

describe('pending deletion', () => {
  let removed
  let states
  let deletion
  beforeEach(() => {
    vi.useFakeTimers()
    removed = []
    states = []
    deletion = createPendingDeletion({ remove: async (id) => removed.push(id), onChange: (s) => states.push(s) })
  })
  afterEach(() => vi.useRealTimers())

  it('deletes after five seconds, counting down, and not a millisecond before', async () => {
    deletion.start('a')
    await vi.advanceTimersByTimeAsync(4999)
    expect(removed).toEqual([])
    expect(states.map((s) => s?.seconds ?? null)).toEqual([5, 4, 3, 2, 1])
    await vi.advanceTimersByTimeAsync(1)
    expect(removed).toEqual(['a'])
    expect(states.at(-1)).toBeNull()
  })

  it('undo stops it for good', async () => {
    deletion.start('a')
    await vi.advanceTimersByTimeAsync(2000)
    expect(deletion.undo()).toBe('a')
    await vi.advanceTimersByTimeAsync(10000)
    expect(removed).toEqual([])
  })

  it('a second deletion carries out the first at once and starts its own countdown', async () => {
    deletion.start('a')
    await vi.advanceTimersByTimeAsync(1000)
    deletion.start('b')
    await vi.advanceTimersByTimeAsync(0)
    expect(removed).toEqual(['a'])
    expect(deletion.start('b')).toBe(false)
    await vi.advanceTimersByTimeAsync(5000)
    expect(removed).toEqual(['a', 'b'])
  })

  it('leaving the page deletes at once and swallows a failure', async () => {
    const failing = createPendingDeletion({ remove: () => Promise.reject(new Error('x')) })
    failing.start('a')
    failing.flush()
    await vi.advanceTimersByTimeAsync(6000)
    expect(failing.id).toBeNull()
  })
})

describe('the shown page keeps the chosen column order', () => {
  const rows = [
    { id: 'a', name: '乙', startTime: '2026-12-15 09:00:00', plannedDuration: 10 },
    { id: 'b', name: '甲', startTime: '', plannedDuration: 2 },
    { id: 'c', name: '丙', startTime: '2026-12-14 09:00:00', plannedDuration: null },
    { id: 'd', name: '甲', startTime: '2026-12-16 09:00:00', plannedDuration: 2 },
  ]
  const ids = (list) => list.map((r) => r.id).join('')
  it.each([
    [{ prop: 'plannedDuration', order: 'ascending' }, 'bdac'], // numbers, not text: 2 < 10; empty last; ties keep order
    [{ prop: 'plannedDuration', order: 'descending' }, 'abdc'],
    [{ prop: 'startTime', order: 'ascending' }, 'cadb'],
    [{ prop: 'startTime', order: 'descending' }, 'dacb'],
    [{ prop: 'name', order: 'ascending' }, 'cbda'], // by pinyin: 丙 甲 乙
    [{ prop: 'priorityName', order: 'ascending' }, 'abcd'], // the service's weight order stands
    [{ prop: 'name', order: null }, 'abcd'],
    [null, 'abcd'],
  ])('%j gives %s', (sort, order) => {
    expect(ids(sortShownPage(rows, sort))).toBe(order)
  })
})
