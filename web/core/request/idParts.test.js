import { describe, expect, it } from 'vitest'
import { bulkOutcome, sendIdsInParts, splitIdsForAddress } from './idParts.js'

describe('ids in the address, in parts', () => {
  it.each([
    ['nothing', [], 10, []],
    ['all in one part when they fit', ['a', 'b', 'c'], 6, [['a', 'b', 'c']]],
    ['a new part when the next id would pass the budget', ['a', 'b', 'c'], 5, [['a', 'b'], ['c']]],
    ['an id counts as it is encoded', ['任', 'a'], 10, [['任'], ['a']]],
    ['an id longer than the budget goes alone', ['abcdefgh', 'a'], 4, [['abcdefgh'], ['a']]],
  ])('%s', (_, ids, budget, parts) => {
    expect(splitIdsForAddress(ids, budget)).toEqual(parts)
  })

  it('sends the parts one after another and stops at the first failure', async () => {
    const sent = []
    const failure = new Error('refused')
    const outcome = await sendIdsInParts(
      ['a', 'b', 'c', 'd', 'e'],
      async (part) => {
        sent.push(part)
        if (part.includes('c')) throw failure
      },
      4,
    )
    expect(sent).toEqual([
      ['a', 'b'],
      ['c', 'd'],
    ])
    expect(outcome).toEqual({ done: ['a', 'b'], rest: ['c', 'd', 'e'], error: failure, parts: 3 })
  })

  it.each([
    ['one request says it itself', { done: ['a'], rest: [], error: null, parts: 1 }, '', null],
    ['the first part refused: the failure says it', { done: [], rest: ['a', 'b'], error: {}, parts: 2 }, '', null],
    ['every part went', { done: ['a', 'b'], rest: [], error: null, parts: 2 }, '', ['success', '已删除 2 项']],
    [
      'a part failed without a reason',
      { done: ['a'], rest: ['b', 'c'], error: {}, parts: 3 },
      '',
      ['warning', '已删除 1 项，其余 2 项未删除'],
    ],
    [
      'a part refused with a reason',
      { done: ['a'], rest: ['b'], error: {}, parts: 2 },
      '记录不存在',
      ['warning', '已删除 1 项，其余 1 项未删除：记录不存在'],
    ],
  ])('%s', (_, outcome, reason, said) => {
    expect(bulkOutcome('删除', outcome, reason)).toEqual(said)
  })
})
