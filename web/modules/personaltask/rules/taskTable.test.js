import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPendingDeletion, deviationText } from './taskTable.js'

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
