import { describe, expect, it } from 'vitest'
import {
  hasStoredRule,
  operatorSets,
  propertyKinds,
  ruleText,
  valueChoices,
  valueSourceOf,
  withCurrentUserGroup,
} from './permission.js'

const ORG_TREE = [{ id: 'org-hq', label: '总部', children: [{ id: 'org-rd', label: '研发部', children: [] }] }]
const GROUP_TREE = [{ id: 'ug-all', name: '全部用户组', children: [{ id: 'ug-admin', name: '管理员' }] }]
const ITEMS = [
  { code: 'NORMAL', label: '正常' },
  { code: 'DISABLED', label: '停用' },
]

describe('value choices of a condition', () => {
  it.each([
    [
      { collectionType: 'Organization' },
      ORG_TREE,
      [
        { label: '当前用户部门', value: '{@CurrentDepartment@}' },
        { value: 'org-hq', label: '总部', children: [{ value: 'org-rd', label: '研发部' }] },
      ],
    ],
    [
      { collectionType: 'UserGroup' },
      GROUP_TREE,
      [{ value: 'ug-all', label: '全部用户组', children: [{ value: 'ug-admin', label: '管理员' }] }],
    ],
    [{ collectionType: 'User' }, null, [{ label: '当前用户', value: '{@CurrentUser@}' }]],
    [
      { collectionType: '', dictionaryType: 'Status' },
      ITEMS,
      [
        { label: '正常', value: 'NORMAL' },
        { label: '停用', value: 'DISABLED' },
      ],
    ],
    [{ collectionType: '' }, ITEMS, []],
    [{ collectionType: 'Role' }, ITEMS, []],
  ])('%o', (kind, answered, choices) => {
    expect(valueChoices(kind, answered)).toEqual(choices)
  })

  it('asks each source for its choices', () => {
    expect(valueSourceOf({ collectionType: '', dictionaryType: 'Gender' })).toEqual({
      source: 'dictionary',
      dictionaryType: 'Gender',
    })
    expect(valueSourceOf({ collectionType: 'Organization', dictionaryType: 'Gender' })).toEqual({
      source: 'organization',
    })
    expect(valueSourceOf(undefined)).toEqual({ source: 'none' })
  })
})

describe('property options', () => {
  it('appends the current user group and remembers every kind', () => {
    const options = withCurrentUserGroup([
      { value: 'org', label: '部门', collectionType: 'Organization' },
      { value: 'status', label: '状态', dictionaryType: 'Status' },
    ])
    expect(options.at(-1)).toEqual({
      label: '【当前用户组】',
      renderType: 'CASCADER',
      operatorKey: 'Contain',
      value: '{@CurrentUserGroup@}',
      collectionType: 'UserGroup',
      multiple: false,
    })
    expect(propertyKinds(options)).toEqual({
      org: { collectionType: 'Organization', dictionaryType: '' },
      status: { collectionType: '', dictionaryType: 'Status' },
      '{@CurrentUserGroup@}': { collectionType: 'UserGroup', dictionaryType: '' },
    })
  })

  it('marks the operators that take no value', () => {
    const sets = operatorSets()
    expect(Object.keys(sets)).toEqual(['Text', 'Number', 'DataDictionary', 'Collection', 'Contain', 'User'])
    expect(sets.Text.filter((o) => o.style === 'none').map((o) => o.value)).toEqual(['NL', 'NN'])
    expect(sets.Number.map((o) => o.value)).toEqual(['EQ', 'GT', 'GE', 'LT', 'LE', 'NE', 'NL', 'NN'])
    expect(sets.Collection).toEqual([{ value: 'IN', label: '包含在……' }])
  })
})

describe('the rule text', () => {
  it('is JSON indented with tabs', () => {
    expect(ruleText({ a: [1] })).toBe('{\n\t"a": [\n\t\t1\n\t]\n}')
    expect(ruleText(undefined)).toBe('{}')
  })
  it.each([
    ['', false],
    ['{}', false],
    [' {} ', false],
    [null, false],
    ['{"filters":[]}', true],
  ])('%j is a stored rule: %s', (text, stored) => {
    expect(hasStoredRule(text)).toBe(stored)
  })
})
