// The list page composable: loading a page of rows with the current filters, paging, sort,
// selection, the dialogs, removal, copy-add, enable/disable and the Excel template, import and
// export. A page passes its declaration and gets one reactive object to bind its template to.
import { computed, getCurrentInstance, markRaw, onBeforeMount, provide, reactive, ref, unref, watch } from 'vue'
import * as feedback from './feedback.js'
import { emitSafely, notifyIfCanceled, runHookSafely } from './hooks.js'
import { currentRoutePath, resolveApi } from './context.js'
import { createRequestSeq } from '@/core/helpers/requestSeq.js'
import { useLoadRecovery } from '@/core/composables/useLoadRecovery.js'
import { useShownAgain } from '@/core/composables/useShownAgain.js'
import { showToast } from '@/core/request/toast.js'
import { refusalReason } from '@/core/request/failure.js'
import { bulkOutcome, sendIdsInParts } from '@/core/request/idParts.js'
import { useTabViewState } from '@/core/composables/useTabViewState.js'
import {
  DEFAULT_PAGE_NUM,
  DEFAULT_PAGE_SIZE,
  DEFAULT_SORT,
  LIST_ANSWERED,
  NO_ITEM_SELECTED,
  buildExportParams,
  buildQueryParams,
  checkImportFile,
  filtersOfSent,
  toIdList,
} from './listQuery.js'
import { applyRows, keepSelection, sameData } from './keyedRows.js'

/**
 * State and operations shared by list pages and table pickers.
 * `page`: { api | moduleCode+entityType, columnList, queryCondition, nameKey }.
 */
export function createListState(page) {
  const api = resolveApi(page)
  return reactive({
    api: api && typeof api === 'object' ? markRaw(api) : api,
    columnList: (page.columnList || []).map((c) => ({ ...c })),
    queryCondition: { ...(page.queryCondition || {}) },
    nameKey: page.nameKey || 'name',
    tableData: [],
    loading: false,
    // False until the first answer (or failure) of a list that loads itself: until then its table
    // says it is loading, not that it is empty.
    loaded: page.isInit === false,
    // True while the newest load failed: the table says so (not that there are no rows) until a
    // load answers.
    failed: false,
    // True while the rows and total shown come from an answer: the last load that settled in view
    // succeeded. The pager draws its total only then, never "共 0 条" from a failed read.
    answered: false,
    currentId: NO_ITEM_SELECTED,
    pageInfo: { pageNum: DEFAULT_PAGE_NUM, pageSize: DEFAULT_PAGE_SIZE },
    sortInfo: { ...DEFAULT_SORT, ...(page.sortInfo || {}) },
    pageTotal: 0,
  })
}

/** Paging, sort and the current row, over a list state; `refresh` reloads the rows. */
export function pagingOps(state, refresh) {
  return {
    query() {
      state.pageInfo.pageNum = DEFAULT_PAGE_NUM
      return refresh()
    },
    pageChange(n) {
      state.pageInfo.pageNum = n
      return refresh()
    },
    pageSizeChange(n) {
      state.pageInfo.pageSize = n
      return refresh()
    },
    sortChange({ prop, order } = {}) {
      state.sortInfo.sort_field = prop
      state.sortInfo.sort_sortType = order ?? null
      return refresh()
    },
    rowChange(row) {
      state.currentId = row ? row.id : NO_ITEM_SELECTED
    },
  }
}

/** Column settings key: the route path followed by "/table" (pickers append their own part). */
export function tableKeyFor(routePath, suffix = '') {
  return `${routePath}${suffix}/table`
}

export function listMixin(page, ctx = {}) {
  const instance = getCurrentInstance()
  const emit = ctx.emit || (() => {})
  const refs = ctx.refs || {}
  const routePath = currentRoutePath()

  const list = createListState(page)
  // only the newest load of this page may touch it
  const seq = createRequestSeq()
  Object.assign(list, {
    moduleCode: page.moduleCode,
    entityType: page.entityType,
    pageCode: page.pageCode || `${page.moduleCode}:${page.entityType}:`,
    importing: false,
    multipleSelection: [],
  })
  list.showCols = computed(() => list.columnList.filter((c) => c.show))
  list.tableKey = computed(() => tableKeyFor(routePath))

  const hook = (name) => page[name]
  const dialog = (name) => unref(refs[name])

  const shown = instance ? useShownAgain() : null
  // whether a load of this list ever ran: a list that loads itself later is not loaded by a return
  let asked = false
  // true while the last quiet refresh failed (the rows shown are from before it)
  const stale = ref(false)
  let recovery = null

  // the query of the last load sent: a refresh repeats it, never what was typed but not sent. It is
  // kept with the tab, so a page the live-page bound dropped sends it again when drawn anew.
  const lastSent = reactive({ query: null })
  // true for the first load of a page drawn anew for its tab, when its tab kept a query sent
  let resume = false

  // A quiet load refreshes the rows a kept page shows again: no busy mask, the highlighted row
  // kept, a failure leaves the rows shown, and an answer that comes after the user left the page
  // is dropped. `again` repeats the last query sent. The answer to the same query is laid over the
  // rows by id: an equal row keeps its object, so the table redraws only what changed and rows
  // still listed stay ticked. Another query (other conditions, page or order) is another list: it
  // starts with nothing ticked, so an action never falls on a row ticked for a list no longer shown.
  async function fetchPage({ quiet = false, again = false } = {}) {
    asked = true
    const n = seq.next()
    const shownAt = shown?.mark()
    const current = () => seq.isLatest(n) && !(quiet && shown?.leftSince(shownAt))
    const before = lastSent.query
    const params =
      (again || resume) && before ? before : buildQueryParams(list.queryCondition, list.pageInfo, list.sortInfo)
    const another = before !== null && !sameData(params, before)
    resume = false
    lastSent.query = params
    if (!quiet) list.loading = true
    stale.value = false
    try {
      const res = await list.api.page({ ...params })
      if (!current()) return false
      const rows = res?.data?.records || []
      if (another) {
        // a new array: the table forgets its ticks with the rows it no longer lists
        list.tableData = [...rows]
        list.multipleSelection = []
      } else if (applyRows(list.tableData, rows)) {
        list.multipleSelection = keepSelection(list.multipleSelection, list.tableData)
      }
      list.pageTotal = res?.data?.total || 0
      list.failed = false
      list.answered = true
      recovery?.succeeded()
      return true
    } catch {
      // a quiet refresh that failed leaves the rows shown: the list is stale and asked again when
      // the service answers again
      if (seq.isLatest(n)) {
        if (quiet) stale.value = true
        else {
          list.failed = true
          list.answered = false
        }
      }
      return false
    } finally {
      if (seq.isLatest(n)) {
        list.loading = false
        list.loaded = true
        if (!quiet) list.currentId = NO_ITEM_SELECTED
      }
    }
  }

  const loadData = () => fetchPage()

  /** Refreshes the rows in place (a kept page shown again); not while a load of them runs. */
  function revalidate() {
    if (list.loading) return Promise.resolve(false)
    return fetchPage({ quiet: true, again: true })
  }

  async function init(arg) {
    if (typeof hook('beforeInit') === 'function') hook('beforeInit').call(list, arg)
    const applied = await loadData()
    if (applied !== false) runHookSafely(hook('afterInit'), 'afterInit', list, arg)
    return applied
  }

  /** Loads the rows again for the query last sent (after a save, a removal, or 刷新). */
  function refresh() {
    emitSafely({ emit }, 'refresh')
    return fetchPage({ again: true })
  }

  // a new query, page or sort sends what the filters hold now
  const { query, pageChange, pageSizeChange, sortChange, rowChange } = pagingOps(list, () => {
    emitSafely({ emit }, 'refresh')
    return loadData()
  })

  function selectionChange(rows) {
    list.multipleSelection = rows || []
  }

  function add(arg) {
    const detail = dialog('detailPage')
    if (detail) return detail.init('add', arg)
    return dialog('addPage')?.init(arg)
  }

  function modify(row) {
    const detail = dialog('detailPage')
    if (detail) return detail.init('modify', row.id)
    return dialog('modifyPage')?.init(row.id)
  }

  function view(id) {
    const detail = dialog('detailPage')
    if (detail) return detail.init('view', id)
    return dialog('viewPage')?.init(id)
  }

  function rowDoubleClick(row) {
    return view(row.id)
  }

  function checkSelected() {
    if (list.multipleSelection.length === 0) {
      showToast('info', '请至少选中一行')
      return false
    }
    return true
  }

  function checkSelectedRowExist() {
    if (list.currentId === NO_ITEM_SELECTED) {
      showToast('info', '当前无选中行')
      return false
    }
    return true
  }

  const getCheckedIdList = () => list.multipleSelection.map((r) => r.id)
  const getCheckedId = () => toIdList(getCheckedIdList())
  const getRow = (id) => (id === NO_ITEM_SELECTED ? undefined : list.tableData.find((r) => r.id === id))
  const getName = (id) => getRow(id)?.[list.nameKey]

  // Confirm, run the request, then what follows; a dismissed box or a failure before the
  // request is reported, a failed request (already shown by the HTTP client) changes nothing.
  async function confirmed(message, action, request, after, buttons) {
    try {
      await feedback.confirm(message, buttons)
    } catch (reason) {
      notifyIfCanceled(list, action, reason)
      return false
    }
    try {
      await request()
    } catch {
      return false
    }
    after?.()
    await refresh()
    return true
  }

  const afterRemove = () => runHookSafely(hook('afterRemove'), 'afterRemove', list)
  const statusButtons = { confirmButtonText: '确定', cancelButtonText: '取消' }

  const remove = (row) => confirmed('此操作将删除数据, 是否继续?', '删除', () => list.api.remove(row.id), afterRemove)

  // The ticked rows' ids go in the address, in parts a service reads (idParts.js): one part is one
  // request as ever; several say once how many were done. When a part fails after others went, the
  // list shows what is left and the rows not done stay ticked.
  async function confirmedInParts(message, verb, send, after) {
    const ids = getCheckedIdList()
    try {
      await feedback.confirm(message)
    } catch (reason) {
      notifyIfCanceled(list, verb, reason)
      return false
    }
    const outcome = await sendIdsInParts(ids, (part) => send(toIdList(part)))
    const said = bulkOutcome(verb, outcome, refusalReason(outcome.error))
    if (said) showToast(...said)
    if (!outcome.done.length) return false
    after?.()
    await refresh()
    return !outcome.error
  }

  function batchRemove() {
    if (!checkSelected()) return Promise.resolve(false)
    return confirmedInParts('此操作将批量删除数据, 是否继续?', '删除', (ids) => list.api.remove(ids), afterRemove)
  }

  function addByCopy() {
    if (!checkSelected()) return Promise.resolve(false)
    return confirmedInParts('此操作将批量复制新增数据, 是否继续?', '复制新增', (ids) => list.api.addByCopy(ids))
  }

  const enable = (row) =>
    confirmed('此操作将启用该数据, 是否继续?', '启用', () => list.api.enable(row.id), null, statusButtons)
  const disable = (row) =>
    confirmed('此操作将停用该数据, 是否继续?', '停用', () => list.api.disable(row.id), null, statusButtons)

  const downloadImportTemplate = () => list.api.downloadImportTemplate()

  function onBeforeUpload(file) {
    const problem = checkImportFile(file)
    if (problem) {
      showToast('error', problem)
      return false
    }
    return true
  }

  function clearFile() {
    dialog('uploader')?.clearFiles?.()
  }

  function onUploadExceed(files) {
    clearFile()
    const first = files?.[0]
    const uploader = dialog('uploader')
    if (first && uploader) {
      uploader.handleStart?.(first)
      uploader.submit?.()
    }
  }

  function maskTarget() {
    const el = unref(refs.root) || instance?.proxy?.$el
    if (el instanceof Element) return el
    if (el?.parentElement) return el.parentElement
    return document.body
  }

  async function importData(options) {
    if (list.importing) {
      showToast('warning', '上一次导入尚未结束，请稍候再试')
      return
    }
    if (!options || !options.file) {
      showToast('warning', '未取到要导入的文件，请重新选择')
      return
    }
    list.importing = true
    let mask = null
    try {
      mask = feedback.openLoading(maskTarget(), '正在导入，请稍候…')
    } catch (err) {
      console.error('导入遮罩创建失败，继续执行导入:', err)
    }
    try {
      const form = new FormData()
      form.append('file', options.file)
      await list.api.import(form)
      await refresh()
    } catch (err) {
      if (!err?.isAxiosError && !err?.response) showToast('error', `导入失败：${err?.message || '未知错误'}`)
      options.onError?.(err)
    } finally {
      list.importing = false
      try {
        mask?.close()
        clearFile()
      } catch (err) {
        console.error('导入收尾失败:', err)
      }
    }
  }

  // What the table shows is the answer to the last query sent: an action that sends the list's
  // query (an export) sends its filters, never text typed in a filter box without 查询. Before any
  // load was sent, the filters the page started with.
  const sentFilters = () =>
    lastSent.query
      ? filtersOfSent(lastSent.query, list.pageInfo, list.sortInfo)
      : buildExportParams(page.queryCondition || {})
  const exportData = () => list.api.export(sentFilters())

  Object.assign(list, {
    init,
    loadData,
    revalidate,
    refresh,
    query,
    pageChange,
    pageSizeChange,
    sortChange,
    rowChange,
    selectionChange,
    rowDoubleClick,
    add,
    modify,
    view,
    remove,
    batchRemove,
    addByCopy,
    enable,
    disable,
    checkSelected,
    checkSelectedRowExist,
    getCheckedId,
    getCheckedIdList,
    getRow,
    getName,
    downloadImportTemplate,
    importData,
    onUploadExceed,
    onBeforeUpload,
    clearFile,
    exportData,
    sentFilters,
    buildQueryParams: () => buildQueryParams(list.queryCondition, list.pageInfo, list.sortInfo),
  })

  // Loads the mixin starts itself: a page hook that stops one is reported, not left unhandled.
  const initQuietly = () =>
    init().catch((err) => {
      console.error('[mixin] beforeInit 执行异常:', err)
    })

  if (instance) {
    // filters, page and sort come back with the tab when the live-page bound dropped the page
    useTabViewState(`list:${list.pageCode}`, list, ['queryCondition', 'pageInfo', 'sortInfo'])
    useTabViewState(`list:${list.pageCode}:sent`, lastSent, ['query'])
    for (const name of ['query', 'modify', 'view', 'remove', 'pageChange', 'pageSizeChange']) provide(name, list[name])
    provide(LIST_ANSWERED, () => list.answered)
    if (ctx.props && 'commonParam' in ctx.props) {
      // The parent's value is applied as the list is made; its first load is the mount's (loading
      // here as well asked for the same page twice), later changes load again.
      watch(
        () => ctx.props.commonParam,
        (value, before) => {
          if (typeof hook('commonParamChange') !== 'function') return
          hook('commonParamChange').call(list, value)
          if (before !== undefined) initQuietly()
        },
        { deep: true, immediate: true },
      )
    }
    // The first page is asked for once the page's set-up is done, before it is drawn: the request
    // is on its way while the table and the rest of the page are made.
    onBeforeMount(() => {
      if (page.isInit === false) return
      resume = lastSent.query !== null
      initQuietly()
    })
    // a failed list loads its page again when shown again or when the service is back; a list
    // that loaded well refreshes its rows in place when shown again
    recovery = useLoadRecovery(
      () => list.failed && !list.loading,
      () => fetchPage({ again: true }),
      () => {
        if (asked) revalidate()
      },
      { isStale: () => stale.value },
    )
  }
  return list
}
