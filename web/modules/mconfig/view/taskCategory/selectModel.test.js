import { describe, expect, it } from 'vitest'
import { categoryOptions, selectionFromModel, soleCategoryValue } from './selectModel.js'

describe('task category select', () => {
  it('offers categories with an id, by id and name', () => {
    expect(categoryOptions([{ id: 'a', name: '工作' }, { name: '无标识' }, null, { id: 'b' }])).toEqual([
      { value: 'a', label: '工作' },
      { value: 'b', label: '' },
    ])
    expect(categoryOptions({ records: [] })).toEqual([])
  })

  it('picks the only category by itself, and only then', () => {
    const one = [{ value: 'a', label: '工作' }]
    expect(soleCategoryValue(one, false)).toBe('a')
    expect(soleCategoryValue(one, true)).toEqual(['a'])
    expect(soleCategoryValue([...one, { value: 'b', label: '生活' }], false)).toBeNull()
    expect(soleCategoryValue([], false)).toBeNull()
  })

  it.each([
    ['empty clears a single select', '', false, 'a', ''],
    ['empty clears a multiple select', null, true, ['a'], []],
    ['a single id replaces a single selection', 'b', false, 'a', 'b'],
    ['a single id is added to a multiple selection', 'b', true, ['a'], ['a', 'b']],
    ['an id already held is not added twice', 'a', true, ['a'], ['a']],
    ['a list is taken as it is', ['c'], true, ['a'], ['c']],
  ])('%s', (_name, model, multiple, current, expected) => {
    expect(selectionFromModel(model, multiple, current)).toEqual(expected)
  })
})
