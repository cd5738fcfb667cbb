// Pickers: a form field that refers to another record. Table pickers page through the entity,
// tree pickers choose a node, multi tree pickers tick several nodes.
import { computed, getCurrentInstance, markRaw, provide, reactive, watch } from 'vue'
import { runHookSafely } from './hooks.js'
import { currentRoutePath, resolveApi } from './context.js'
import { createListState, pagingOps, tableKeyFor } from './listMixin.js'
import { LIST_ANSWERED, NO_ITEM_SELECTED, buildQueryParams } from './listQuery.js'
import {
  collapseKey,
  collectLeafIds,
  expandKey,
  findNode,
  matchesFilter,
  selectedCountText,
  splitIds,
} from './treeUtils.js'
import { showToast } from '@/core/request/toast.js'
import { listOf } from '@/core/utils/answer.js'

function callBeforeInit(page, context, arg) {
  if (typeof page.beforeInit === 'function') page.beforeInit.call(context, arg)
}

/** Looks up the name of a bound id; a failed lookup leaves the box as it was. */
function watchSelectedName(props, lookup, apply) {
  watch(
    () => props.modelValue,
    async (value) => {
      if (value === '' || value == null) {
        apply('')
        return
      }
      try {
        const res = await lookup(value)
        if (props.modelValue === value) apply(res?.data)
      } catch {
        /* the HTTP client has shown the error */
      }
    },
    { immediate: true },
  )
}

/**
 * Table picker. The column settings of a picker are its own: its key carries the entity, so a
 * picker opened on a list page never rewrites that page's columns.
 */
export function referenceMixin(page, ctx = {}) {
  const props = ctx.props || {}
  const emit = ctx.emit || (() => {})
  const routePath = currentRoutePath()
  const picker = createListState(page)
  Object.assign(picker, { visible: false, displayName: '', commonParam: {} })
  picker.showCols = computed(() => picker.columnList.filter((c) => c.show))
  picker.tableKey = computed(() => tableKeyFor(routePath, `/${page.entityType}-reference`))

  async function loadPage() {
    picker.loading = true
    try {
      const res = await picker.api.page(buildQueryParams(picker.queryCondition, picker.pageInfo, picker.sortInfo))
      picker.tableData = res?.data?.records || []
      picker.pageTotal = res?.data?.total || 0
      picker.answered = true
    } catch (err) {
      picker.answered = false
      throw err
    } finally {
      picker.loading = false
      picker.loaded = true
      picker.currentId = NO_ITEM_SELECTED
    }
  }
  const reload = () => loadPage().catch(() => {})

  async function init(arg) {
    callBeforeInit(page, picker, arg)
    try {
      await loadPage()
    } catch {
      return false
    }
    runHookSafely(page.afterInit, 'afterInit', picker, arg)
    picker.visible = true
    return true
  }

  const { query, pageChange, pageSizeChange, sortChange, rowChange } = pagingOps(picker, reload)

  function confirm() {
    const row = picker.tableData.find((r) => r.id === picker.currentId)
    if (picker.currentId === NO_ITEM_SELECTED || !row) {
      showToast('info', '当前无选中行')
      return false
    }
    picker.displayName = row[picker.nameKey]
    emit('update:modelValue', row.id)
    emit('my-change', row.id, row)
    picker.visible = false
    return true
  }

  function clear() {
    picker.displayName = ''
    emit('update:modelValue', '')
    emit('my-change', '')
  }

  const close = () => {
    picker.visible = false
  }

  // The tree-and-table picker hands the selected organisation down through `commonParam`.
  function changeNode(id, name) {
    picker.commonParam = { ...picker.commonParam, id }
    picker.treeNodeId = id
    picker.treeNodeName = name
  }

  Object.assign(picker, {
    init,
    query,
    pageChange,
    pageSizeChange,
    sortChange,
    rowChange,
    confirm,
    clear,
    close,
    loadData: reload,
    changeNode,
  })

  if (getCurrentInstance()) {
    provide('query', query)
    provide('pageChange', pageChange)
    provide('pageSizeChange', pageSizeChange)
    provide(LIST_ANSWERED, () => picker.answered)
    if ('modelValue' in props) {
      watchSelectedName(
        props,
        (id) => picker.api.get(id),
        (record) => {
          picker.displayName = record ? (record[picker.nameKey] ?? '') : ''
        },
      )
    }
    watch(
      () => picker.commonParam,
      (value) => {
        if (typeof page.commonParamChange !== 'function' || !value?.id) return
        page.commonParamChange.call(picker, value)
        query()
      },
      { deep: true },
    )
  }
  return picker
}

/** Tree and table picker: an organisation tree on the left filters the table on the right. */
export function treeListReferenceMixin(page, ctx = {}) {
  return referenceMixin(
    {
      commonParamChange(param) {
        this.queryCondition.organization = param.id
      },
      ...page,
    },
    ctx,
  )
}

function createTreeState(page, extra) {
  const api = resolveApi(page)
  return reactive({
    api: api ? markRaw(api) : api,
    nameKey: page.nameKey || 'name',
    treeData: [],
    cacheTreeExpandedKeys: [],
    searchValue: '',
    visible: false,
    ...extra,
  })
}

function treeBookkeeping(state) {
  return {
    filterNode: (text, node) => matchesFilter(text, node),
    nodeExpand(node) {
      state.cacheTreeExpandedKeys = expandKey(state.cacheTreeExpandedKeys, node.id)
    },
    nodeCollapse(node) {
      state.cacheTreeExpandedKeys = collapseKey(state.cacheTreeExpandedKeys, node.id)
    },
    close() {
      state.visible = false
    },
  }
}

async function loadTree(state) {
  const res = await state.api.tree()
  state.treeData = listOf(res)
}

/**
 * Single tree picker. `bindCode`: the field binds the node's `code` (dictionary types) instead
 * of its id, looked up with `getByCode`, and reports "change" with the id.
 */
export function treeReferenceMixin(page, ctx = {}) {
  const props = ctx.props || {}
  const emit = ctx.emit || (() => {})
  const bindCode = !!page.bindCode
  const state = createTreeState(page, { currentId: '', currentName: '', currentCode: '', displayName: '' })
  Object.assign(state, treeBookkeeping(state))

  function select(id, label, code) {
    state.currentId = id
    state.currentName = label
    if (bindCode) state.currentCode = code ?? ''
    emit('change-selected', id, label)
  }

  async function init(arg) {
    callBeforeInit(page, state, arg)
    state.searchValue = ''
    try {
      if (bindCode) {
        state.currentCode = props.modelValue || ''
        state.currentId = ''
        if (state.currentCode) {
          const type = (await state.api.getByCode(state.currentCode))?.data
          if (type) {
            state.displayName = type.name
            state.currentName = type.name
            state.currentId = type.id
          }
        }
      } else {
        state.currentId = props.modelValue || ''
      }
      await loadTree(state)
    } catch {
      return false
    }
    if (!state.currentId) {
      const first = state.treeData[0]
      if (first) {
        state.cacheTreeExpandedKeys = expandKey(state.cacheTreeExpandedKeys, first.id)
        select(first.id, first.label, first.code)
      }
    } else {
      state.cacheTreeExpandedKeys = expandKey(state.cacheTreeExpandedKeys, state.currentId)
      const node = findNode(state.treeData, state.currentId)
      if (node && !state.currentName) state.currentName = node.label
      emit('change-selected', state.currentId, state.currentName)
    }
    runHookSafely(page.afterInit, 'afterInit', state, arg)
    state.visible = true
    return true
  }

  const nodeClick = (node) => select(node.id, node.label, node.code)

  function confirm() {
    if (bindCode) {
      state.displayName = state.currentName
      emit('update:modelValue', state.currentCode)
      emit('change', state.currentId)
    } else {
      state.displayName = state.currentName
      emit('update:modelValue', state.currentId)
      emit('my-change', state.currentId, state.currentName)
    }
    state.visible = false
  }

  function clear() {
    state.displayName = ''
    state.currentName = ''
    emit('update:modelValue', '')
    if (bindCode) emit('change', '')
    else emit('my-change', '', '')
  }

  Object.assign(state, { init, nodeClick, confirm, clear })
  if (getCurrentInstance() && 'modelValue' in props) {
    const lookup = bindCode ? (code) => state.api.getByCode(code) : (id) => state.api.get(id)
    watchSelectedName(props, lookup, (record) => {
      state.displayName = record ? (record[bindCode ? 'name' : state.nameKey] ?? '') : ''
      state.currentName = state.displayName
    })
  }
  return state
}

function multiTree(page, ctx, withField) {
  const props = ctx.props || {}
  const emit = ctx.emit || (() => {})
  const state = createTreeState(page, { selectedValue: [], checkedNodesId: [], displayName: selectedCountText('') })
  Object.assign(state, treeBookkeeping(state))

  async function open(arg, chosen) {
    callBeforeInit(page, state, arg)
    state.searchValue = ''
    state.cacheTreeExpandedKeys = []
    state.selectedValue = chosen
    try {
      await loadTree(state)
    } catch {
      return false
    }
    if (state.treeData[0]) state.cacheTreeExpandedKeys = [state.treeData[0].id]
    state.checkedNodesId = collectLeafIds(state.treeData, state.selectedValue)
    runHookSafely(page.afterInit, 'afterInit', state, arg)
    state.visible = true
    return true
  }

  /** Half-ticked keys first, then ticked keys: what the tree component reports. */
  function chosenKeys(treeRef) {
    const tree = treeRef?.value ?? treeRef
    if (!tree) return []
    return [...tree.getHalfCheckedKeys(), ...tree.getCheckedKeys()]
  }

  if (withField) {
    state.init = (arg) => open(arg, splitIds(props.modelValue))
    state.confirm = (treeRef) => {
      emit('update:modelValue', chosenKeys(treeRef).join(','))
      state.visible = false
    }
    state.clear = () => emit('update:modelValue', '')
    if (getCurrentInstance()) {
      watch(
        () => props.modelValue,
        (value) => {
          state.displayName = selectedCountText(value)
        },
        { immediate: true },
      )
    }
  } else {
    state.init = (arg) => open(arg, splitIds(arg?.data))
    state.confirm = (treeRef) => {
      emit('confirm', chosenKeys(treeRef))
      state.visible = false
    }
  }
  return state
}

export const treeMultipleSelectMixin = (page, ctx = {}) => multiTree(page, ctx, true)
export const treeMultipleDirectReferenceMixin = (page, ctx = {}) => multiTree(page, ctx, false)
