import { describe, expect, test } from 'vitest'
import { collectLeafIds, collapseKey, expandKey, matchesFilter, selectedCountText } from './treeUtils.js'

const TREE = [
  {
    id: 'r',
    label: '总部',
    children: [
      { id: 'a', label: '研发部' },
      { id: 'b', label: '市场部', children: [{ id: 'b1', label: '华东' }] },
    ],
  },
]

describe('tree helpers', () => {
  test.each([
    ['', '研发部', true],
    ['研发', '研发部', true],
    ['不存在', '研发部', false],
  ])('filter %j on %j is %s', (text, label, want) => {
    expect(matchesFilter(text, { label })).toBe(want)
  })

  test.each([
    [
      ['b1', 'b', 'a'],
      ['a', 'b1'],
    ],
    [['r'], []],
    [[], []],
  ])('leaves of %j are %j', (selected, want) => {
    expect(collectLeafIds(TREE, selected)).toEqual(want)
  })

  test('expanded keys add once and remove when present', () => {
    expect(expandKey(expandKey([], 'a'), 'a')).toEqual(['a'])
    expect(collapseKey(['a', 'b'], 'c')).toEqual(['a', 'b'])
    expect(collapseKey(['a', 'b'], 'a')).toEqual(['b'])
  })

  test.each([
    ['', 0],
    ['1,2', 2],
    ['1,,2,', 2],
  ])('count text of %j', (value, n) => {
    expect(selectedCountText(value)).toBe(`已选择[ ${n} ]条`)
  })
})
