import { describe, expect, it } from 'vitest'
import { predictInterval, qualityClass, qualityMeta } from './quality.js'

describe('predicted next interval', () => {
  it.each([
    [10, [1, 12, 15, 20, 25]],
    [40, [1, 48, 60, 80, 90]],
    [1, [1, 2, 2, 2, 3]],
    [undefined, [1, 2, 2, 2, 3]],
    [0, [1, 2, 2, 2, 3]],
    [36, [1, 44, 54, 72, 90]],
  ])('current interval %s → %j', (currentInterval, expected) => {
    expect([1, 2, 3, 4, 5].map((q) => predictInterval({ currentInterval }, q))).toEqual(expected)
  })

  it('is "?" without a card', () => {
    expect(predictInterval(null, 4)).toBe('?')
  })
})

describe('quality metadata and classes', () => {
  it.each([
    [1, '😰', '完全不记得', 'bad'],
    [2, '😕', '想起一点', 'bad'],
    [3, '😐', '记得大概', 'fair'],
    [4, '🙂', '基本掌握', 'good'],
    [5, '😄', '完全掌握', 'good'],
    [0, '❓', '未知', 'bad'],
    [null, '❓', '未知', 'bad'],
  ])('%s → %s %s (%s)', (q, emoji, label, cls) => {
    expect(qualityMeta(q)).toMatchObject({ emoji, label })
    expect(qualityClass(q)).toBe(cls)
  })
})
