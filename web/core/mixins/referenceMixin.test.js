import { beforeEach, describe, expect, test, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { fakeApi, host } from './testing/fakes.js'
import {
  referenceMixin,
  treeMultipleDirectReferenceMixin,
  treeMultipleSelectMixin,
  treeReferenceMixin,
  treeListReferenceMixin,
} from './referenceMixin.js'
import { showToast } from '@/core/request/toast.js'

vi.mock('./feedback.js', () => ({ confirm: vi.fn(), openLoading: vi.fn() }))
vi.mock('@/core/request/toast.js', () => ({ showToast: vi.fn() }))

beforeEach(() => vi.clearAllMocks())

const TREE = [
  {
    id: 'r',
    label: '总部',
    code: 'HQ',
    children: [
      { id: 'a', label: '研发部', code: 'RD', children: [] },
      {
        id: 'b',
        label: '市场部',
        code: 'MK',
        children: [
          { id: 'b1', label: '华东', children: [] },
          { id: 'b2', label: '华南' },
        ],
      },
    ],
  },
]

const modelProps = { modelValue: { type: String, default: '' } }

describe('table picker', () => {
  test('shows the bound name, confirms the current row, refuses without one', async () => {
    const api = fakeApi({
      get: { data: { id: '1', name: '模块一' } },
      page: { data: { records: [{ id: '2', name: '模块二' }], total: 1 } },
    })
    const [wrapper, picker] = host((p, emit) => referenceMixin({ api, entityType: 'module' }, { props: p, emit }), {
      props: { modelValue: '1' },
      propDefs: modelProps,
    })
    await flushPromises()
    expect(picker.displayName).toBe('模块一')
    await picker.init()
    expect(picker.visible).toBe(true)
    expect(picker.confirm()).toBe(false)
    expect(showToast).toHaveBeenCalledWith('info', '当前无选中行')
    picker.rowChange(picker.tableData[0])
    expect(picker.confirm()).toBe(true)
    expect(wrapper.emitted('update:modelValue')).toEqual([['2']])
    expect(wrapper.emitted('my-change')[0][0]).toBe('2')
    expect(picker.displayName).toBe('模块二')
    picker.clear()
    expect(wrapper.emitted('update:modelValue').at(-1)).toEqual([''])
  })

  test('keeps column settings under a key of its own', () => {
    const [, picker] = host(() => referenceMixin({ api: fakeApi(), entityType: 'module' }))
    expect(picker.tableKey).toBe('/module-reference/table')
  })

  test('a failed page request leaves the dialog closed', async () => {
    const [, picker] = host(() => referenceMixin({ api: fakeApi({ page: () => Promise.reject(new Error('x')) }) }))
    expect(await picker.init()).toBe(false)
    expect(picker.visible).toBe(false)
  })

  test('the tree and table picker filters users by the selected organisation', async () => {
    const api = fakeApi({ page: { data: { records: [], total: 0 } } })
    const [, picker] = host(() => treeListReferenceMixin({ api, queryCondition: { name: '', organization: '' } }))
    picker.changeNode('b', '市场部')
    await flushPromises()
    expect(api.calls.at(-1)).toEqual(['page', expect.objectContaining({ organization: 'b', pageNum: 1 })])
  })
})

describe('single tree picker', () => {
  test.each([
    { name: 'opened empty selects the first root', bound: '', current: 'r', selected: ['r', '总部'] },
    { name: 'opened on a bound id keeps it', bound: 'a', current: 'a', selected: ['a', '研发部'] },
  ])('$name', async ({ bound, current, selected }) => {
    const api = fakeApi({ tree: { data: TREE }, get: { data: { name: '研发部' } } })
    const [wrapper, picker] = host((p, emit) => treeReferenceMixin({ api }, { props: p, emit }), {
      props: { modelValue: bound },
      propDefs: modelProps,
    })
    await flushPromises()
    await picker.init()
    expect(picker.currentId).toBe(current)
    expect(picker.cacheTreeExpandedKeys).toContain(current)
    expect(wrapper.emitted('change-selected').at(-1)).toEqual(selected)
    picker.confirm()
    expect(wrapper.emitted('update:modelValue').at(-1)).toEqual([current])
    expect(wrapper.emitted('my-change').at(-1)).toEqual(selected)
  })

  test('a bound id shows its name without opening; clear empties the box', async () => {
    const api = fakeApi({ get: { data: { id: 'a', name: '研发部' } } })
    const [wrapper, picker] = host((p, emit) => treeReferenceMixin({ api }, { props: p, emit }), {
      props: { modelValue: 'a' },
      propDefs: modelProps,
    })
    await flushPromises()
    expect(picker.displayName).toBe('研发部')
    await wrapper.setProps({ modelValue: '' })
    expect(picker.displayName).toBe('')
    picker.clear()
    expect(wrapper.emitted('my-change').at(-1)).toEqual(['', ''])
  })

  test('the dictionary-type picker opened on a bound code confirms the same code', async () => {
    const api = fakeApi({ getByCode: { data: { id: 'a', name: '研发部', code: 'RD' } }, tree: { data: TREE } })
    const [wrapper, picker] = host((p, emit) => treeReferenceMixin({ api, bindCode: true }, { props: p, emit }), {
      props: { modelValue: 'RD' },
      propDefs: modelProps,
    })
    await flushPromises()
    expect(picker.displayName).toBe('研发部')
    await picker.init()
    picker.confirm()
    expect(wrapper.emitted('update:modelValue').at(-1)).toEqual(['RD'])
    expect(wrapper.emitted('change').at(-1)).toEqual(['a'])
    picker.nodeClick(TREE[0].children[1])
    picker.confirm()
    expect(wrapper.emitted('update:modelValue').at(-1)).toEqual(['MK'])
  })
})

describe('multi tree pickers', () => {
  test('bound to a leaf and an inner node, only the leaf is pre-ticked; the box counts the ids', async () => {
    const api = fakeApi({ tree: { data: TREE } })
    const [, picker] = host((p, emit) => treeMultipleSelectMixin({ api }, { props: p, emit }), {
      props: { modelValue: 'b1,,b' },
      propDefs: modelProps,
    })
    expect(picker.displayName).toBe('已选择[ 2 ]条')
    await picker.init()
    expect(picker.checkedNodesId).toEqual(['b1'])
    expect(picker.cacheTreeExpandedKeys).toEqual(['r'])
  })

  test('confirm stores half-ticked keys before ticked keys', async () => {
    const api = fakeApi({ tree: { data: TREE } })
    const [wrapper, picker] = host((p, emit) => treeMultipleSelectMixin({ api }, { props: p, emit }), {
      props: { modelValue: '' },
      propDefs: modelProps,
    })
    expect(picker.displayName).toBe('已选择[ 0 ]条')
    picker.confirm({ getHalfCheckedKeys: () => ['r', 'b'], getCheckedKeys: () => ['b1'] })
    expect(wrapper.emitted('update:modelValue')).toEqual([['r,b,b1']])
  })

  test('the multi tree dialog pre-ticks from the given data and emits the array', async () => {
    const api = fakeApi({ tree: { data: TREE } })
    const [wrapper, picker] = host((p, emit) => treeMultipleDirectReferenceMixin({ api }, { emit }))
    await picker.init({ data: ['a', 'b'] })
    expect(picker.checkedNodesId).toEqual(['a'])
    picker.confirm({ getHalfCheckedKeys: () => [], getCheckedKeys: () => ['a'] })
    expect(wrapper.emitted('confirm')).toEqual([[['a']]])
  })
})
