import { describe, expect, test } from 'vitest'
import { fakeApi, host } from './testing/fakes.js'
import { treeListMixin, treeMixin } from './treeMixin.js'

const TREE = [
  { id: 'r', label: '总部', children: [{ id: 'a', label: '研发部' }] },
  { id: 's', label: '分部' },
]

describe('tree view', () => {
  test.each([
    { name: 'the first root is chosen and expanded', initialId: '', want: ['r', '总部'] },
    { name: 'a node named by the page is chosen when it is in the tree', initialId: 'a', want: ['a', '研发部'] },
    { name: 'an unknown node falls back to the first root', initialId: 'zz', want: ['r', '总部'] },
  ])('$name', async ({ initialId, want }) => {
    const api = fakeApi({ tree: { data: TREE } })
    const [wrapper, tree] = host((_p, emit) => treeMixin({ api }, { emit, initialId }))
    await tree.load()
    expect(wrapper.emitted('change-selected')).toEqual([want])
    expect(tree.cacheTreeExpandedKeys).toEqual([want[0]])
  })

  test('a reload keeps the current node and emits nothing; clicks select', async () => {
    const api = fakeApi({ tree: { data: TREE } })
    const [wrapper, tree] = host((_p, emit) => treeMixin({ api }, { emit }))
    await tree.load()
    tree.nodeClick(TREE[1])
    await tree.load()
    expect(wrapper.emitted('change-selected')).toEqual([
      ['r', '总部'],
      ['s', '分部'],
    ])
    expect(tree.currentId).toBe('s')
  })

  test('the tree-list page hands the node to the list and reloads the tree on refresh', async () => {
    const loads = []
    const page = treeListMixin({ refs: { treeView: { load: () => loads.push(1) } } })
    const param = page.commonParam
    page.changeNode('a', '研发部')
    expect(page.commonParam).toBe(param)
    expect([param.id, page.treeNodeId, page.treeNodeName]).toEqual(['a', 'a', '研发部'])
    page.refresh()
    expect(loads).toHaveLength(1)
  })
})
