import { describe, expect, it } from 'vitest'
import { textFilter } from '@/core/components/crud/entity.js'
import { defineTreeEntity, nameCodeColumns, statusFilter } from './treeEntity.js'

describe('defineTreeEntity', () => {
  it('filters by the chosen node after the own filters, with "查询全部", and keeps the tree options', () => {
    const entity = defineTreeEntity({
      parent: 'dictionaryType',
      moduleCode: 'system',
      entityType: 'dictionaryItem',
      filters: [textFilter('name', '名称')],
      tree: { initialFromRoute: true },
    })
    expect(entity.filters.map((f) => [f.prop, f.kind])).toEqual([
      ['name', 'text'],
      ['ignoreParent', 'check'],
      ['dictionaryType', 'hidden'],
    ])
    expect(entity.parentField).toBe('dictionaryType')
    expect(entity.tree).toEqual({ entityType: 'dictionaryType', initialFromRoute: true })
    expect(entity.pageCode).toBe('system:dictionaryItem:')
  })

  it('gives every entity its own column and filter objects', () => {
    const [first, second] = [nameCodeColumns(), nameCodeColumns()]
    first[0].show = false
    expect(second[0].show).toBe(true)
    const status = statusFilter()
    status.value.push('DISABLED')
    expect(statusFilter().value).toEqual(['NORMAL'])
  })
})
