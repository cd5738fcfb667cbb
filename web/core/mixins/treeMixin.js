// Tree views and tree-list pages: a tree of one entity on the left selects the parent filter of
// the list on the right.
import { getCurrentInstance, markRaw, onBeforeMount, reactive, unref } from 'vue'
import { usePageLoad } from '@/core/composables/usePageLoad.js'
import { resolveApi } from './context.js'
import { collapseKey, expandKey, findNode } from './treeUtils.js'
import { listOf } from '@/core/utils/answer.js'

/**
 * Tree view of an entity. `initialId`: the node to select first when it is in the tree
 * (else the first root).
 */
export function treeMixin(page, ctx = {}) {
  const emit = ctx.emit || (() => {})
  const api = resolveApi(page)
  const tree = reactive({
    api: api ? markRaw(api) : api,
    treeData: [],
    cacheTreeExpandedKeys: [],
    currentId: '',
    currentName: '',
  })

  function select(id, label) {
    tree.currentId = id
    tree.currentName = label
    emit('change-selected', id, label)
  }

  // a failed tree says so (not that it is empty) and loads again when shown again or when the
  // service is back; a kept tree shown again asks again in place
  const { pending, failed, load: loadPart } = usePageLoad({ reload: () => load() })
  tree.pending = () => pending('tree')
  tree.failed = () => Boolean(failed.tree)

  const load = () =>
    loadPart('tree', async (current) => {
      const res = await tree.api.tree()
      if (current()) applyTree(listOf(res))
    })
  function applyTree(data) {
    // the nodes are only read (the tree view builds its own index of them): no deep proxies over
    // a heavy account's hundreds of nodes
    tree.treeData = markRaw(data)
    if (tree.currentId) return
    const wanted = unref(ctx.initialId)
    const first = (wanted && findNode(tree.treeData, wanted)) || tree.treeData[0]
    if (!first) return
    tree.cacheTreeExpandedKeys = expandKey(tree.cacheTreeExpandedKeys, first.id)
    select(first.id, first.label)
  }

  const nodeClick = (node) => select(node.id, node.label)
  const nodeExpand = (node) => {
    tree.cacheTreeExpandedKeys = expandKey(tree.cacheTreeExpandedKeys, node.id)
  }
  const nodeCollapse = (node) => {
    tree.cacheTreeExpandedKeys = collapseKey(tree.cacheTreeExpandedKeys, node.id)
  }

  Object.assign(tree, { load, nodeClick, nodeExpand, nodeCollapse })
  if (getCurrentInstance()) onBeforeMount(load)
  return tree
}

/** Tree-list page: the tree's selection becomes the `id` of the list's parent filter. */
export function treeListMixin(ctx = {}) {
  const state = reactive({ commonParam: {}, treeNodeId: '', treeNodeName: '' })
  function changeNode(id, name) {
    state.treeNodeId = id
    state.treeNodeName = name
    state.commonParam.id = id
  }
  function refresh() {
    return unref(ctx.refs?.treeView)?.load()
  }
  return Object.assign(state, { changeNode, refresh })
}
