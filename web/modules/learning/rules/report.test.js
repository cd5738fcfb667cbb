import { describe, expect, it } from 'vitest'
import { avgQualityCard, completionColor, createLatestQueue, hasCounts } from './report.js'
import { favoriteCounts, moveGroup, moveTargetId } from './favorites.js'

describe('weekly report cards', () => {
  it.each([
    [0, { value: '--', sub: '暂无数据', color: 'grey' }],
    [undefined, { value: '--', sub: '暂无数据', color: 'grey' }],
    [3.5, { value: '3.5', sub: '基本掌握', color: 'blue' }],
    [4, { value: '4.0', sub: '基本掌握', color: 'green' }],
    [2.2, { value: '2.2', sub: '想起一点', color: 'orange' }],
    [1.4, { value: '1.4', sub: '完全不记得', color: 'red' }],
    [4.6, { value: '4.6', sub: '完全掌握', color: 'green' }],
  ])('average %s', (avg, card) => {
    expect(avgQualityCard(avg)).toEqual(card)
  })

  it.each([
    [0, 0, 'grey'],
    [0, 5, 'red'],
    [39, 5, 'red'],
    [40, 5, 'orange'],
    [60, 5, 'blue'],
    [80, 5, 'green'],
    [100, 5, 'green'],
  ])('completion %d%% of %d due is %s', (rate, due, color) => {
    expect(completionColor(rate, due)).toBe(color)
  })

  it.each([
    [[0, 0, 0], false],
    [[0, 2], true],
    [null, false],
  ])('counts %j have data: %s', (counts, expected) => {
    expect(hasCounts(counts)).toBe(expected)
  })
})

describe('report request queue', () => {
  it('runs one at a time and only the newest waiting request', async () => {
    const started = []
    const releases = []
    const queue = createLatestQueue((offset) => {
      started.push(offset)
      return new Promise((resolve) => releases.push(resolve))
    })
    const first = queue.run(-1)
    const second = queue.run(-2)
    const third = queue.run(-3)
    expect(started).toEqual([-1])
    await second // replaced by the third before it ran
    releases[0]()
    await Promise.resolve()
    await new Promise((r) => setTimeout(r, 0))
    expect(started).toEqual([-1, -3])
    releases[1]()
    await Promise.all([first, third])
    expect(queue.busy).toBe(false)
  })

  it('goes on after a failed load', async () => {
    const started = []
    const queue = createLatestQueue(async (n) => {
      started.push(n)
      if (n === 1) throw new Error('down')
    })
    await Promise.all([queue.run(1), queue.run(2)])
    expect(started).toEqual([1, 2])
  })
})

describe('favourite groups', () => {
  it('counts every entry and all together', () => {
    expect(favoriteCounts([{ id: 'g1', itemCount: 2 }, { id: 'g2' }], 3)).toEqual({
      ALL: 5,
      UNGROUPED: 3,
      g1: 2,
      g2: 0,
    })
    expect(favoriteCounts([], 0)).toEqual({ ALL: 0, UNGROUPED: 0 })
  })

  it.each([
    [0, 1, ['b', 'a', 'c']],
    [2, -1, ['a', 'c', 'b']],
    [0, -1, ['a', 'b', 'c']],
    [2, 1, ['a', 'b', 'c']],
  ])('moving %d by %d gives %j', (index, delta, ids) => {
    expect(moveGroup([{ id: 'a' }, { id: 'b' }, { id: 'c' }], index, delta).map((g) => g.id)).toEqual(ids)
  })

  it.each([
    ['g1', 'g1'],
    ['UNGROUPED', undefined],
    ['', undefined],
  ])('target %s is sent as %s', (value, sent) => {
    expect(moveTargetId(value)).toBe(sent)
  })
})
