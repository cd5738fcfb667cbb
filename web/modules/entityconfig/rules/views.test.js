import { describe, expect, it } from 'vitest'
import {
  acceptsProperty,
  buttonQuestions,
  configTargetOf,
  hasButtonAreas,
  shownViewFields,
  sortArrayOf,
  toCamelCase,
} from './views.js'

describe('"配置" of a view by its type', () => {
  it.each([
    ['TREE', { message: '无需配置', type: 'info' }],
    ['TREE_LIST', { message: '无需配置', type: 'info' }],
    ['TREE_REFERENCE', { message: '无需配置', type: 'info' }],
    ['TREE_MULTIPLE_REFERENCE', { message: '无需配置', type: 'info' }],
    ['LIST', '/entityconfig/listViewConfig'],
    ['REFERENCE', '/entityconfig/listViewConfig'],
    ['TREE_LIST_REFERENCE', '/entityconfig/listViewConfig'],
    ['DETAIL', '/entityconfig/detailViewConfig'],
    ['ADD', '/entityconfig/detailViewConfig'],
    ['MODIFY', '/entityconfig/detailViewConfig'],
    ['VIEW', '/entityconfig/detailViewConfig'],
    ['TREE_LIST_MULTIPLE_REFERENCE', { message: '未设置视图配置模板', type: 'error' }],
    ['', { message: '未设置视图配置模板', type: 'error' }],
  ])('%s', (viewType, expected) => {
    const target = configTargetOf({ id: 'v9', entityViewType: viewType })
    if (typeof expected === 'string')
      expect(target).toEqual({ route: { path: expected, query: { id: 'v9', viewType } } })
    else expect(target).toEqual(expected)
  })

  it('has button areas for plain list views only', () => {
    expect(['LIST', 'REFERENCE', 'TREE_LIST_REFERENCE'].map(hasButtonAreas)).toEqual([true, false, false])
  })
})

describe('codes from view types', () => {
  it.each([
    ['TREE_LIST', 'treeList'],
    ['LIST', 'list'],
    ['TREE_LIST_MULTIPLE_REFERENCE', 'treeListMultipleReference'],
    ['a--b__c', 'aBC'],
    ['TREE_', 'tree_'],
    ['', ''],
    [undefined, ''],
  ])('%s → %s', (code, camel) => {
    expect(toCamelCase(code)).toBe(camel)
  })
})

describe('the view dialog by view type', () => {
  const on = (type) =>
    Object.entries(shownViewFields(type))
      .filter(([, v]) => v)
      .map(([k]) => k)
      .sort()
  it.each([
    ['LIST', ['code', 'commonParamChange', 'mainViewFlag']],
    ['TREE_LIST', ['code', 'mainViewFlag', 'treePath']],
    ['REFERENCE', ['commonParamChange', 'mainReferenceViewFlag']],
    ['TREE_LIST_REFERENCE', ['commonParamChange', 'mainReferenceViewFlag', 'treePath']],
    ['TREE_LIST_MULTIPLE_REFERENCE', ['mainReferenceViewFlag', 'treePath']],
    ['ADD', ['afterSave', 'beforeSave', 'enableAdvanceConfig']],
    ['MODIFY', ['afterSave', 'beforeSave', 'enableAdvanceConfig']],
    ['VIEW', ['enableAdvanceConfig']],
    ['TREE', []],
  ])('%s shows %o', (type, fields) => {
    expect(on(type)).toEqual(fields)
  })
})

describe('configuration areas', () => {
  it('names row buttons "行" and every other type "页" in its questions', () => {
    expect(buttonQuestions('LIST_ROW')).toEqual({
      remove: '此操作将移除行按钮, 是否继续?',
      clear: '此操作将移除所有行按钮,已配置信息丢失且不可恢复，是否继续?',
    })
    expect(buttonQuestions('LIST_PAGE').clear).toBe('此操作将移除所有页按钮,已配置信息丢失且不可恢复，是否继续?')
    expect(buttonQuestions('MODIFY_PAGE').remove).toBe('此操作将移除页按钮, 是否继续?')
  })

  it('numbers an area from 0 with the dropped copy at its place', () => {
    const area = [{ code: 'name' }, { code: 'code' }, { code: 'remark', name: '备注' }]
    expect(sortArrayOf(area)).toEqual([
      { index: 0, code: 'name' },
      { index: 1, code: 'code' },
      { index: 2, code: 'remark' },
    ])
    expect(sortArrayOf([])).toEqual([])
  })

  it.each([
    [[{ code: 'name' }], { code: 'name' }, false],
    [[{ code: 'name' }], { code: 'code' }, true],
    [[], { code: 'name' }, true],
  ])('area %o takes %o: %s', (area, property, accepted) => {
    expect(acceptsProperty(area, property)).toBe(accepted)
  })
})
