import { beforeEach, describe, expect, test, vi } from 'vitest'
import { createApp, defineComponent, getCurrentInstance, h, KeepAlive, shallowRef } from 'vue'
import { flushPromises } from '@vue/test-utils'
import { deferred, fakeApi, host } from './testing/fakes.js'
import { listMixin } from './listMixin.js'
import * as feedback from './feedback.js'
import { showToast } from '@/core/request/toast.js'
import { serviceWatch } from '@/core/request/serviceState.js'
import ListPager from '@/core/components/ListPager.vue'

vi.mock('./feedback.js', () => ({
  confirm: vi.fn(() => Promise.resolve()),
  openLoading: vi.fn(() => ({ close: vi.fn() })),
}))
vi.mock('@/core/request/toast.js', () => ({ showToast: vi.fn() }))

const rows = (...ids) => ({ data: { records: ids.map((id) => ({ id, name: `n${id}` })), total: ids.length } })

function mountList(page, { props, propDefs } = {}) {
  const [wrapper, list] = host((p, emit) => listMixin(page, { props: p, emit }), { props, propDefs })
  return { wrapper, list }
}

beforeEach(() => {
  vi.clearAllMocks()
  feedback.confirm.mockImplementation(() => Promise.resolve())
})

describe('loading', () => {
  test('asks for the first page once the set-up is done, before the page is drawn', async () => {
    let instance
    const drawnWhenAsked = []
    const api = fakeApi({
      page: () => {
        drawnWhenAsked.push(instance.isMounted)
        return rows('1')
      },
    })
    host(() => {
      instance = getCurrentInstance()
      const list = listMixin({ api })
      // what the page sets after making the list is in the first query
      list.sortInfo.sort_field = 'id'
      return list
    })
    await flushPromises()
    expect(drawnWhenAsked).toEqual([false])
    expect(api.calls[0][1].sort_field).toBe('id')
  })

  test('loads when mounted with filters, paging and sort; applies rows and total', async () => {
    const api = fakeApi({ page: rows('1', '2') })
    const { list } = mountList({ api, queryCondition: { status: ['NORMAL'] } })
    await flushPromises()
    expect(api.calls).toEqual([
      ['page', { status: 'NORMAL', pageNum: 1, pageSize: 10, sort_field: 'orderNo', sort_sortType: 'ascending' }],
    ])
    expect(list.tableData.map((r) => r.id)).toEqual(['1', '2'])
    expect(list.pageTotal).toBe(2)
    expect(list.loading).toBe(false)
    expect(list.currentId).toBe('-1')
  })

  test('isInit false does not load when mounted', async () => {
    const api = fakeApi({ page: rows('1') })
    mountList({ api, isInit: false })
    await flushPromises()
    expect(api.calls).toEqual([])
  })

  test('a stale answer is dropped whatever order the answers arrive in', async () => {
    const answers = [deferred(), deferred()]
    let i = 0
    const api = fakeApi({ page: () => answers[i++].promise })
    const { list } = mountList({ api, isInit: false })
    const first = list.loadData()
    const second = list.loadData()
    answers[1].resolve(rows('new'))
    expect(await second).toBe(true)
    expect(list.loading).toBe(false)
    answers[0].resolve(rows('old'))
    expect(await first).toBe(false)
    expect(list.tableData.map((r) => r.id)).toEqual(['new'])
  })

  test('a failed load keeps the rows, clears the mask and resolves false', async () => {
    let fail = false
    const api = fakeApi({ page: () => (fail ? Promise.reject(new Error('500')) : Promise.resolve(rows('1'))) })
    const { list } = mountList({ api })
    await flushPromises()
    fail = true
    expect(await list.loadData()).toBe(false)
    expect(list.tableData.map((r) => r.id)).toEqual(['1'])
    expect(list.loading).toBe(false)
  })

  test('a page below a tree shows the rows of the node chosen last', async () => {
    const pending = []
    const api = fakeApi({
      page: () => {
        const d = deferred()
        pending.push(d)
        return d.promise
      },
    })
    const page = {
      api,
      queryCondition: { organization: '' },
      commonParamChange(param) {
        this.queryCondition.organization = param.id
      },
    }
    const { wrapper, list } = mountList(page, { props: { commonParam: {} }, propDefs: { commonParam: Object } })
    await flushPromises()
    // made and mounted, the list asked for its page once
    expect(api.calls.filter(([name]) => name === 'page')).toHaveLength(1)
    await wrapper.setProps({ commonParam: { id: 'root' } })
    await flushPromises()
    expect(api.calls.at(-1)[1].organization).toBe('root')
    // answers of creation and mount arrive after the tree's load
    pending.at(-1).resolve(rows('r1'))
    for (const d of pending.slice(0, -1)) d.resolve(rows('stale'))
    await flushPromises()
    expect(list.tableData.map((r) => r.id)).toEqual(['r1'])
  })

  test('afterInit gets the argument; a throwing afterInit is logged, beforeInit stops the load', async () => {
    const api = fakeApi({ page: rows('1') })
    const seen = []
    const log = vi.spyOn(console, 'error').mockImplementation(() => {})
    const { list } = mountList({
      api,
      isInit: false,
      afterInit(arg) {
        seen.push(arg)
        throw new Error('x')
      },
    })
    await list.init('A')
    expect(seen).toEqual(['A'])
    expect(log.mock.calls[0][0]).toBe('[mixin] afterInit 执行异常:')
    const { list: other } = mountList({
      api: fakeApi(),
      isInit: false,
      beforeInit() {
        throw new Error('stop')
      },
    })
    await expect(other.init()).rejects.toThrow('stop')
    log.mockRestore()
  })
})

describe('paging and sort', () => {
  test.each([
    { name: 'size change keeps the page number', act: (l) => l.pageSizeChange(50), want: { pageNum: 3, pageSize: 50 } },
    { name: 'query resets the page number', act: (l) => l.query(), want: { pageNum: 1, pageSize: 10 } },
    { name: 'page change sets the page', act: (l) => l.pageChange(5), want: { pageNum: 5, pageSize: 10 } },
  ])('$name', async ({ act, want }) => {
    const api = fakeApi({ page: rows() })
    const { list, wrapper } = mountList({ api, isInit: false })
    list.pageInfo.pageNum = 3
    await act(list)
    expect(api.calls.at(-1)[1]).toMatchObject(want)
    expect(wrapper.emitted('refresh')).toHaveLength(1)
  })

  test('sorting a column three times sends ascending, descending, then no direction', async () => {
    const api = fakeApi({ page: rows() })
    const { list } = mountList({ api, isInit: false })
    for (const order of ['ascending', 'descending', null]) await list.sortChange({ prop: 'code', order })
    expect(api.calls.map((c) => [c[1].sort_field, c[1].sort_sortType])).toEqual([
      ['code', 'ascending'],
      ['code', 'descending'],
      ['code', null],
    ])
  })
})

describe('confirmed actions', () => {
  const selected = [{ id: 'a' }, { id: 'b' }, { id: 'c' }]
  test.each([
    { name: 'remove', act: (l) => l.remove({ id: 'a' }), text: '此操作将删除数据, 是否继续?', call: ['remove', 'a'] },
    {
      name: 'batch remove',
      act: (l) => l.batchRemove(),
      text: '此操作将批量删除数据, 是否继续?',
      call: ['remove', 'a,b,c,'],
    },
    {
      name: 'copy add',
      act: (l) => l.addByCopy(),
      text: '此操作将批量复制新增数据, 是否继续?',
      call: ['addByCopy', 'a,b,c,'],
    },
    { name: 'enable', act: (l) => l.enable({ id: 'a' }), text: '此操作将启用该数据, 是否继续?', call: ['enable', 'a'] },
    {
      name: 'disable',
      act: (l) => l.disable({ id: 'a' }),
      text: '此操作将停用该数据, 是否继续?',
      call: ['disable', 'a'],
    },
  ])('$name confirms, sends and refreshes', async ({ act, text, call }) => {
    const api = fakeApi({ page: rows() })
    const { list } = mountList({ api, isInit: false })
    list.selectionChange(selected)
    expect(await act(list)).toBe(true)
    expect(feedback.confirm.mock.calls[0][0]).toBe(text)
    expect(api.calls.map((c) => c[0])).toEqual([call[0], 'page'])
    expect(api.calls[0]).toEqual(call)
  })

  test.each(['cancel', 'close'])('dismissing with %s shows 已取消 and sends nothing', async (reason) => {
    feedback.confirm.mockImplementation(() => Promise.reject(reason))
    const api = fakeApi()
    const { list } = mountList({ api, isInit: false })
    expect(await list.remove({ id: 'a' })).toBe(false)
    expect(showToast).toHaveBeenCalledWith('info', '已取消')
    expect(api.calls).toEqual([])
  })

  test.each([['batchRemove'], ['addByCopy']])('%s with nothing ticked shows 请至少选中一行', async (op) => {
    const api = fakeApi()
    const { list } = mountList({ api, isInit: false })
    expect(await list[op]()).toBe(false)
    expect(showToast).toHaveBeenCalledWith('info', '请至少选中一行')
    expect(feedback.confirm).not.toHaveBeenCalled()
  })

  test('a failed remove does not refresh nor run afterRemove', async () => {
    const afterRemove = vi.fn()
    const api = fakeApi({ remove: () => Promise.reject(new Error('400')) })
    const { list } = mountList({ api, isInit: false, afterRemove })
    expect(await list.remove({ id: 'a' })).toBe(false)
    expect(api.calls.map((c) => c[0])).toEqual(['remove'])
    expect(afterRemove).not.toHaveBeenCalled()
  })
})

describe('bulk actions over 1,500 ticked rows', () => {
  // ids as long as the service's (a UUID): 1,500 of them are 55 KB, far more than an address holds
  const ticked = Array.from({ length: 1500 }, (_, i) => ({
    id: `${String(i).padStart(8, '0')}-0000-4000-8000-000000000000`,
  }))
  const refused = () => Promise.reject({ response: { status: 400, data: { message: '记录不存在' } } })
  const BULK = [
    { op: 'batchRemove', call: 'remove', verb: '删除' },
    { op: 'addByCopy', call: 'addByCopy', verb: '复制新增' },
  ]

  test.each(BULK)('$op sends every id once in parts under 8 KB and says the count', async ({ op, call, verb }) => {
    const api = fakeApi({ page: rows() })
    const { list } = mountList({ api, isInit: false })
    list.selectionChange(ticked)
    expect(await list[op]()).toBe(true)
    const parts = api.calls.filter(([name]) => name === call).map(([, ids]) => ids)
    expect(parts.length).toBeGreaterThan(1)
    for (const part of parts) {
      expect(part).toMatch(/^([^,]+,)+$/) // the same form as one request: each id followed by a comma
      expect(encodeURI(part).length).toBeLessThan(8 * 1024)
    }
    expect(parts.join('')).toBe(ticked.map((r) => `${r.id},`).join(''))
    expect(showToast.mock.calls).toEqual([['success', `已${verb} 1500 项`]])
    expect(api.calls.at(-1)[0]).toBe('page')
  })

  test.each(BULK)('$op stops at a refused part, says how many were done and why', async ({ op, call, verb }) => {
    let sent = 0
    const api = fakeApi({ page: rows(), [call]: () => (++sent === 3 ? refused() : Promise.resolve({ data: null })) })
    const { list } = mountList({ api, isInit: false })
    list.selectionChange(ticked)
    expect(await list[op]()).toBe(false)
    const parts = api.calls.filter(([name]) => name === call).map(([, ids]) => ids.split(',').filter(Boolean))
    expect(parts).toHaveLength(3)
    const done = parts[0].length + parts[1].length
    expect(showToast.mock.calls).toEqual([
      ['warning', `已${verb} ${done} 项，其余 ${1500 - done} 项未${verb}：记录不存在`],
    ])
    // what was done shows: the list is asked again
    expect(api.calls.at(-1)[0]).toBe('page')
  })

  test('a refused first part says nothing of its own and does not refresh', async () => {
    const api = fakeApi({ page: rows(), remove: refused })
    const { list } = mountList({ api, isInit: false })
    list.selectionChange(ticked)
    expect(await list.batchRemove()).toBe(false)
    expect(showToast).not.toHaveBeenCalled()
    expect(api.calls.map(([name]) => name)).toEqual(['remove'])
  })
})

describe('rows and dialogs', () => {
  test('row lookup, names and the selected-row check', async () => {
    const { list } = mountList({ api: fakeApi({ page: rows('1', '2') }), nameKey: 'name' })
    await flushPromises()
    expect(list.getName('2')).toBe('n2')
    expect(list.getRow('-1')).toBeUndefined()
    expect(list.getRow('9')).toBeUndefined()
    expect(list.checkSelectedRowExist()).toBe(false)
    expect(showToast).toHaveBeenCalledWith('info', '当前无选中行')
    list.rowChange(list.tableData[0])
    expect(list.checkSelectedRowExist()).toBe(true)
    list.selectionChange([list.tableData[1]])
    expect(list.getCheckedIdList()).toEqual(['2'])
  })

  test.each([
    {
      name: 'separate dialogs',
      dialogs: ['addPage', 'modifyPage', 'viewPage'],
      want: [
        ['addPage', { id: 'N' }],
        ['modifyPage', '5'],
        ['viewPage', '6'],
        ['viewPage', '7'],
      ],
    },
    {
      name: 'combined detail dialog',
      dialogs: ['detailPage'],
      want: [
        ['detailPage', 'add', { id: 'N' }],
        ['detailPage', 'modify', '5'],
        ['detailPage', 'view', '6'],
        ['detailPage', 'view', '7'],
      ],
    },
    {
      name: 'no view dialog: double click does nothing',
      dialogs: ['addPage', 'modifyPage'],
      want: [
        ['addPage', { id: 'N' }],
        ['modifyPage', '5'],
      ],
    },
  ])('$name', ({ dialogs, want }) => {
    const opened = []
    const refs = Object.fromEntries(dialogs.map((n) => [n, { init: (...a) => opened.push([n, ...a]) }]))
    const [, list] = host(() => listMixin({ api: fakeApi(), isInit: false }, { refs }))
    list.add({ id: 'N' })
    list.modify({ id: '5' })
    list.view('6')
    list.rowDoubleClick({ id: '7' })
    expect(opened).toEqual(want)
  })
})

describe('excel', () => {
  test('export sends the filters only', async () => {
    const api = fakeApi()
    const { list } = mountList({ api, isInit: false, queryCondition: { status: ['A', 'B'], name: '' } })
    list.pageInfo.pageNum = 4
    await list.exportData()
    expect(api.calls).toEqual([['export', { status: 'A,B', name: '' }]])
  })

  test('export sends the filters of the last query sent, never text typed without 查询', async () => {
    const api = fakeApi({ page: rows('1') })
    const { list } = mountList({ api, queryCondition: { name: '' } })
    await flushPromises()
    list.queryCondition.name = '(LK)周'
    await list.exportData()
    list.query()
    await flushPromises()
    list.queryCondition.name = '(LK)周报'
    list.sortChange({ prop: 'name', order: 'descending' })
    await flushPromises()
    list.queryCondition.name = '(LK)月'
    await list.exportData()
    expect(api.calls.filter(([name]) => name === 'export')).toEqual([
      ['export', { name: '' }],
      ['export', { name: '(LK)周报' }],
    ])
  })

  test('an import posts the file as "file", refreshes and clears the guard', async () => {
    const api = fakeApi({ page: rows() })
    const { list } = mountList({ api, isInit: false })
    const file = new File(['x'], 'a.xlsx')
    await list.importData({ file })
    const [name, form] = api.calls[0]
    expect(name).toBe('import')
    expect(form.get('file').name).toBe('a.xlsx')
    expect(api.calls[1][0]).toBe('page')
    expect(list.importing).toBe(false)
    expect(feedback.openLoading.mock.calls[0][1]).toBe('正在导入，请稍候…')
  })

  test('a second import while one runs is refused; a missing file is refused', async () => {
    const d = deferred()
    const api = fakeApi({ import: () => d.promise, page: rows() })
    const { list } = mountList({ api, isInit: false })
    const running = list.importData({ file: new File(['x'], 'a.xlsx') })
    await list.importData({ file: new File(['y'], 'b.xlsx') })
    expect(showToast).toHaveBeenCalledWith('warning', '上一次导入尚未结束，请稍候再试')
    d.resolve({ data: null })
    await running
    await list.importData({})
    expect(showToast).toHaveBeenCalledWith('warning', '未取到要导入的文件，请重新选择')
    expect(api.calls.filter((c) => c[0] === 'import')).toHaveLength(1)
  })

  test.each([
    { name: 'a plain error is shown with its message', err: new Error('boom'), shown: '导入失败：boom' },
    { name: 'an error without message', err: {}, shown: '导入失败：未知错误' },
    { name: 'an HTTP error was shown already', err: { isAxiosError: true, message: 'x' }, shown: null },
  ])('$name', async ({ err, shown }) => {
    const api = fakeApi({ import: () => Promise.reject(err) })
    const { list } = mountList({ api, isInit: false })
    const onError = vi.fn()
    await list.importData({ file: new File(['x'], 'a.xlsx'), onError })
    expect(onError).toHaveBeenCalledWith(err)
    expect(showToast.mock.calls.filter((c) => c[0] === 'error').map((c) => c[1])).toEqual(shown ? [shown] : [])
    expect(list.importing).toBe(false)
  })

  test('the upload check refuses what the import would refuse', () => {
    const [, list] = host(() => listMixin({ api: fakeApi(), isInit: false }))
    expect(list.onBeforeUpload({ name: 'a.csv', size: 1 })).toBe(false)
    expect(showToast).toHaveBeenCalledWith('error', '导入文件只能是xls、xlsx格式')
    expect(list.onBeforeUpload({ name: 'a.XLSX', size: 1 })).toBe(true)
  })
})

describe('a kept list shown again', () => {
  // A list page in a kept tab bar beside another page; `show` switches the page shown.
  async function keptList(api, queryCondition = {}) {
    let list
    const Page = defineComponent({
      name: 'KeptList',
      setup() {
        list = listMixin({ api, queryCondition })
        return () => h('div')
      },
    })
    const Other = defineComponent({ name: 'Other', render: () => h('div') })
    const shown = shallowRef(Page)
    const root = document.createElement('div')
    const app = createApp({ setup: () => () => h(KeepAlive, null, [h(shown.value)]) })
    app.mount(root)
    await flushPromises()
    const showAgain = async () => {
      shown.value = Other
      await flushPromises()
      shown.value = Page
      await flushPromises()
    }
    return { list, showAgain, unmount: () => app.unmount() }
  }
  const sentNames = (api) => api.calls.filter((c) => c[0] === 'page').map((c) => c[1].name)

  test('repeats the last query sent, not text typed without a query; the typed text stays', async () => {
    const api = fakeApi({ page: rows('1', '2') })
    const { list, showAgain, unmount } = await keptList(api, { name: '' })
    list.queryCondition.name = '(LK)sent'
    await list.query()
    list.queryCondition.name = '(LK)typed'
    await showAgain()
    expect(sentNames(api)).toEqual(['', '(LK)sent', '(LK)sent'])
    expect(list.queryCondition.name).toBe('(LK)typed')
    // the next query the user runs sends what is typed
    await list.query()
    expect(sentNames(api).at(-1)).toBe('(LK)typed')
    unmount()
  })

  test('keeps the ticked rows still listed and the objects of unchanged rows', async () => {
    let answer = rows('1', '2', '3')
    const api = fakeApi({ page: () => Promise.resolve(answer) })
    const { list, showAgain, unmount } = await keptList(api)
    const [one, two] = list.tableData
    list.selectionChange([one, list.tableData[2]])
    answer = {
      data: {
        records: [
          { id: '1', name: 'n1' },
          { id: '2', name: 'renamed' },
        ],
        total: 2,
      },
    }
    await showAgain()
    expect(list.tableData[0]).toBe(one)
    expect(list.tableData[1]).not.toBe(two)
    expect(list.tableData[1].name).toBe('renamed')
    expect(list.getCheckedIdList()).toEqual(['1'])
    unmount()
  })

  test('the same query asked again keeps the ticks; another query starts with nothing ticked', async () => {
    const api = fakeApi({ page: rows('1', '2', '3') })
    const { list, unmount } = await keptList(api, { name: '' })
    const shownBefore = list.tableData
    list.selectionChange([list.tableData[0], list.tableData[1]])
    // an action's refresh or 刷新: the same query, the same list
    await list.refresh()
    expect(list.getCheckedIdList()).toEqual(['1', '2'])
    expect(list.tableData).toBe(shownBefore)
    // the user asks for another list: a tick given to the old one never carries over
    list.queryCondition.name = '(LK)other'
    await list.query()
    expect(list.getCheckedIdList()).toEqual([])
    expect(list.tableData).not.toBe(shownBefore)
    expect(list.tableData.map((row) => row.id)).toEqual(['1', '2', '3'])
    unmount()
  })

  test('刷新 and the reload after a save repeat the last query sent; a new query sends what is typed', async () => {
    const api = fakeApi({ page: rows('1') })
    const { list, unmount } = await keptList(api, { name: '' })
    list.queryCondition.name = '(LK)sent'
    await list.query()
    list.queryCondition.name = '(LK)typed'
    await list.refresh()
    expect(sentNames(api)).toEqual(['', '(LK)sent', '(LK)sent'])
    expect(list.queryCondition.name).toBe('(LK)typed')
    await list.pageChange(2)
    expect(sentNames(api).at(-1)).toBe('(LK)typed')
    unmount()
  })

  test('a failed list shown again asks again with the last query sent', async () => {
    let fail = true
    const api = fakeApi({ page: () => (fail ? Promise.reject(new Error('500')) : Promise.resolve(rows('1'))) })
    const { list, showAgain, unmount } = await keptList(api, { name: '(LK)sent' })
    expect(list.failed).toBe(true)
    list.queryCondition.name = '(LK)typed'
    fail = false
    await showAgain()
    expect(sentNames(api)).toEqual(['(LK)sent', '(LK)sent'])
    expect(list.tableData.map((row) => row.id)).toEqual(['1'])
    unmount()
  })

  test('a list whose quiet refresh failed keeps its rows and is asked again once the service is back', async () => {
    vi.useFakeTimers()
    try {
      let answer = () => Promise.resolve(rows('1', '2'))
      const api = fakeApi({ page: () => answer() })
      const { list, showAgain, unmount } = await keptList(api, { name: '(LK)sent' })
      answer = () => Promise.reject(new Error('no answer'))
      await showAgain()
      expect(list.tableData.map((row) => row.id)).toEqual(['1', '2'])
      expect(list.failed).toBe(false)
      answer = () => Promise.resolve(rows('1', '2', '3'))
      await vi.advanceTimersByTimeAsync(5000)
      serviceWatch.noteOutage()
      serviceWatch.noteAnswer()
      await flushPromises()
      expect(sentNames(api)).toEqual(['(LK)sent', '(LK)sent', '(LK)sent'])
      expect(list.tableData.map((row) => row.id)).toEqual(['1', '2', '3'])
      expect(list.loading).toBe(false)
      unmount()
    } finally {
      vi.useRealTimers()
    }
  })
})

describe('the pager of a list', () => {
  test('draws its total only from an answer: nothing while the first load runs or after a failure', async () => {
    let answer = deferred()
    const api = fakeApi({ page: () => answer.promise })
    let list
    const Page = defineComponent({
      name: 'PagedList',
      setup() {
        list = listMixin({ api })
        return () => h(ListPager, { pageTotal: list.pageTotal })
      },
    })
    const root = document.createElement('div')
    const app = createApp(Page)
    app.mount(root)
    await flushPromises()
    expect(root.querySelector('.el-pagination__total')).toBeNull()
    answer.reject(new Error('500'))
    await flushPromises()
    expect(root.querySelector('.el-pagination')).toBeNull()
    answer = deferred()
    const shown = list.refresh()
    answer.resolve(rows('1', '2'))
    await shown
    await flushPromises()
    expect(root.querySelector('.el-pagination__total').textContent).toMatch(/\b2\b/)
    app.unmount()
  })
})
