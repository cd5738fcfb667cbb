import { describe, expect, it } from 'vitest'
import { movedIds, orderNoOf, timesMovedTo } from './listActions.js'

describe('timesMovedTo', () => {
  it.each([
    ['single day keeps its times', { startTime: '2024-05-01 09:00:00', endTime: '2024-05-01 18:00:00' }, '2024-05-03', ['2024-05-03 09:00:00', '2024-05-03 18:00:00']],
    ['only an end', { endTime: '2024-05-01 18:00:00' }, '2024-05-03', ['', '2024-05-03 18:00:00']],
    ['a three-day task keeps its span', { startTime: '2024-05-01 09:00:00', endTime: '2024-05-03 18:00:00' }, '2024-05-30', ['2024-05-30 09:00:00', '2024-06-01 18:00:00']],
    ['an exclusive midnight end keeps its span', { startTime: '2024-05-01 00:00:00', endTime: '2024-05-04 00:00:00' }, '2024-12-31', ['2024-12-31 00:00:00', '2025-01-03 00:00:00']],
    ['"T" between date and time', { startTime: '2024-05-01T08:30:00', endTime: '2024-05-01T09:00:00' }, '2024-05-02', ['2024-05-02 08:30:00', '2024-05-02 09:00:00']],
    ['no times', {}, '2024-05-02', ['', '']],
  ])('%s', (_, task, day, [startTime, endTime]) => {
    expect(timesMovedTo(task, day)).toEqual({ startTime, endTime })
  })
})

describe('movedIds', () => {
  it('moves by one place and refuses to leave either end', () => {
    expect(movedIds(['a', 'b', 'c'], 'a', 1)).toEqual(['b', 'a', 'c'])
    expect(movedIds(['a', 'b', 'c'], 'c', -1)).toEqual(['a', 'c', 'b'])
    expect(movedIds(['a', 'b', 'c'], 'a', -1)).toBeNull()
    expect(movedIds(['a', 'b', 'c'], 'c', 1)).toBeNull()
    expect(orderNoOf(0)).toBe('000001')
  })
})
