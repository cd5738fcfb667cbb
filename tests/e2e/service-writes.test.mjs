// What the stand-in keeps of a write: a record sent back as the service answered it is taken, the
// values the pages send are accepted, and a request refused halfway keeps nothing it wrote.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useService } from '../lib/suite.mjs'
import { webRequire } from '../lib/web-modules.mjs'
import { serviceCalls } from '../lib/helpers.mjs'

const service = useService()
let token

beforeEach(() => {
  token = service.signIn().token
  service.clock.set('2026-12-16 15:00:00') // a Wednesday
})

const { call, data } = serviceCalls(
  () => service,
  () => token,
)

// The generic modify of every record kind, with what `get` answered sent back unchanged.
const modifiable = () =>
  [...service.records.types.values()].filter((type) => type.operations.has('modify') && type.operations.has('get'))

test('every demo record sent back as the service answered it is accepted and stays as it was', async () => {
  service.seedDemo()
  service.clock.set('2026-12-16 16:00:00')
  const refused = []
  let checked = 0
  for (const type of modifiable()) {
    const mine = type.all(service.userOfToken(token))
    if (!mine.length) continue
    const before = service.store.get(type.serveUrl, mine[0].id)
    const res = await call('GET', `${type.serveUrl}${before.id}`)
    if (res.status !== 200 || !res.body.data) continue // a family whose get is a page of its own
    checked += 1
    const saved = await call('PUT', type.serveUrl, { body: res.body.data })
    if (saved.status !== 200) {
      refused.push(`${type.serveUrl}: ${saved.body.message}`)
      continue
    }
    const { updateTime, ...after } = service.store.get(type.serveUrl, before.id)
    const { updateTime: _, ...kept } = before
    assert.deepEqual(after, kept, `${type.serveUrl} changed on an unchanged save`)
    assert.equal(updateTime, '2026-12-16 16:00:00')
  }
  assert.deepEqual(refused, [])
  assert.ok(checked >= 20, `only ${checked} record kinds had demo records`)
})

test("a favourite's remark is saved with the record as listed, creation time and item names included", async () => {
  const series = await data('POST', '/learning/learningSeries/', { body: { title: '英语' } })
  const item = await data('POST', '/learning/learningItem/', {
    body: { seriesId: series.id, title: '过去时', contentMode: 'CONTENT' },
  })
  await data('POST', '/learning/learningFavorite/', { body: { itemId: item.id } })
  const [listed] = await data('GET', '/learning/learningFavorite/listUngrouped')
  assert.equal(listed.createTime, '2026-12-16 15:00:00')
  assert.equal(listed.itemTitle, '过去时')
  service.clock.set('2026-12-17 09:00:00')
  const saved = await data('PUT', '/learning/learningFavorite/', { body: { ...listed, remark: '常错' } })
  assert.deepEqual([saved.remark, saved.createTime, saved.itemTitle], ['常错', '2026-12-16 15:00:00', '过去时'])
  // a field the record kind does not have is still refused
  const odd = await call('PUT', '/learning/learningFavorite/', { body: { ...listed, colour: 'red' } })
  assert.deepEqual([odd.status, odd.body.message], [400, '不支持的字段：【colour】'])
})

test('an all-day reminder keeps its time of day on add, modify and sync; a time that is none is refused', async () => {
  const allDay = { name: '交房租', startTime: '2026-12-18 00:00:00', endTime: '2026-12-18 23:59:59' }
  const reminder = { remindType: 'BEFORE_1D', remindLeadValue: null, remindLeadUnit: null, atTime: '09:00' }
  const task = await data('POST', '/personaltask/task/', { body: { ...allDay, reminderList: [reminder] } })
  const [stored] = await data('GET', `/personaltask/taskReminder/listByTask/${task.id}`)
  assert.equal(stored.atTime, '09:00')
  await data('PUT', '/personaltask/taskReminder/', { body: { ...stored, atTime: '20:30' } })
  const synced = await data('POST', `/personaltask/taskReminder/sync/${task.id}`, {
    body: [{ ...reminder, taskId: task.id, atTime: '07:15' }],
  })
  assert.deepEqual(
    synced.map((r) => r.atTime),
    ['07:15'],
  )
  for (const atTime of ['24:00', '9:00', '09:60', '2026-12-18 09:00:00']) {
    const bad = await call('POST', `/personaltask/taskReminder/sync/${task.id}`, {
      body: [{ ...reminder, taskId: task.id, atTime }],
    })
    assert.deepEqual([bad.status, bad.body.message], [400, '【提醒时间】不是有效的时间'], atTime)
  }
  assert.deepEqual(
    (await data('GET', `/personaltask/taskReminder/listByTask/${task.id}`)).map((r) => r.atTime),
    ['07:15'],
  )
})

test("a goal made from the service's own defaults and a name spans today to the month's last day", async () => {
  for (const [today, end] of [
    ['2026-12-16 15:00:00', '2026-12-31 00:00:00'],
    ['2028-02-29 08:00:00', '2028-02-29 00:00:00'],
  ]) {
    service.clock.set(today)
    const defaults = await data('GET', '/goal/goal/init')
    const goal = await data('POST', '/goal/goal/', { body: { ...defaults, name: '读完 4 本书' } })
    assert.deepEqual(
      [goal.startTime, goal.endTime, goal.status],
      [`${today.slice(0, 10)} 00:00:00`, end, 'IN_PROGRESS'],
    )
  }
})

test('a scheduler timetable that can never fire is refused naming its part; every form the editor builds is kept', async () => {
  service.seedDemo()
  const row = { job: 'job-cleanup', name: '夜间清理', status: 'NORMAL' }
  for (const [cronExpression, message] of [
    ['0 0 25 * * ?', '【调度触发】“时”只能取 0-23：25'],
    ['0 60 3 * * ?', '【调度触发】“分”只能取 0-59：60'],
    ['0 0 3 32 * ?', '【调度触发】“日”只能取 1-31：32'],
    ['0 0 3 ? * 8', '【调度触发】“周”只能取 1-7：8'],
    ['0 0 3 ? 13 2', '【调度触发】“月”只能取 1-12：13'],
    ['0 0 3 ? * 2-9', '【调度触发】“周”只能取 1-7：2-9'],
    ['0 */0 3 * * ?', '【调度触发】“分”的写法无效：*/0'],
    ['0 0 3 * * ? 1900', '【调度触发】“年”只能取 1970-2099：1900'],
    ['x 0 3 * * ?', '【调度触发】“秒”的写法无效：x'],
  ]) {
    const res = await call('PUT', '/scheduler/schedulerJob/', { body: { ...row, id: 'sj-cleanup', cronExpression } })
    assert.deepEqual([res.status, res.body.message], [400, message], cronExpression)
  }
  assert.equal(service.store.get('/scheduler/schedulerJob/', 'sj-cleanup').cronExpression, '0 0 3 * * ?')
  for (const cronExpression of [
    '* * * ? * *',
    '0 0,15,30,45 8-18 ? * 2-6',
    '0/5 1/3 0/2 1/2 1/3 ?',
    '0 0 9 ? * 6#2',
    '0 0 9 ? * 1L',
    '0 0 9 15W * ?',
    '0 0 9 L * ?',
    '0 0 9 ? JAN-MAR MON',
    '0 0 9 1 * ? 2026-2030',
  ]) {
    const saved = await data('PUT', '/scheduler/schedulerJob/', { body: { ...row, id: 'sj-cleanup', cronExpression } })
    assert.equal(saved.cronExpression, cronExpression)
  }
})

test('a request refused after it began writing keeps nothing of what it wrote', async () => {
  service.seedDemo()
  const ExcelJS = webRequire('exceljs')
  const importUsers = async () => {
    const template = await fetch(`${service.url}/pro/system/user/downloadImportTemplate`, {
      headers: { 'X-Token': token },
    })
    const book = new ExcelJS.Workbook()
    await book.xlsx.load(Buffer.from(await template.arrayBuffer()))
    const header = book.worksheets[0].getRow(1).values.slice(1)
    const line = (name, account) =>
      header.map((title) => ({ 姓名: name, 账号: account, 组织机构: '总部' })[title] ?? '')
    book.worksheets[0].addRow(line('林一', 'lin_yi'))
    book.worksheets[0].addRow(line('林一二', 'lin_yi'))
    const form = new FormData()
    form.set('file', new Blob([await book.xlsx.writeBuffer()]), 'users.xlsx')
    return call('POST', '/system/user/importExcel', { form })
  }
  const cases = [
    {
      name: 'a copy of two records whose second is refused',
      seed: () =>
        service.store.seed('/mconfig/taskCategory/', [
          { id: 'c1', name: '工作' },
          { id: 'c2', name: '' },
        ]),
      send: () => call('POST', '/mconfig/taskCategory/c1,c2,'),
      family: '/mconfig/taskCategory/',
    },
    {
      name: 'a habit reorder whose second habit is refused',
      seed: () =>
        service.store.seed('/habit/habit/', [
          { id: 'h1', name: '喝水', orderNo: '1' },
          { id: 'h2', name: '', orderNo: '2' },
        ]),
      send: () =>
        call('PUT', '/habit/habit/batchUpdateOrder', {
          body: [
            { id: 'h1', orderNo: '9' },
            { id: 'h2', orderNo: '8' },
          ],
        }),
      family: '/habit/habit/',
    },
    {
      name: 'a field reorder of a view whose second field is refused',
      seed: () => {
        const field = { view: 'v1', dataType: 'STRING', sortableFlag: 'YES', showOverflowTooltipFlag: 'YES' }
        service.store.seed('/entityconfig/viewQueryResult/', [
          { ...field, id: 'f1', code: 'a', name: '甲', showFlag: 'YES', orderNo: 1 },
          { ...field, id: 'f2', code: 'b', name: '', showFlag: 'YES', orderNo: 2 },
        ])
      },
      send: () =>
        call('PUT', '/entityconfig/viewQueryResult/v1/updateSort', {
          body: [
            { index: 5, code: 'a' },
            { index: 4, code: 'b' },
          ],
        }),
      family: '/entityconfig/viewQueryResult/',
    },
    {
      name: 'a user import naming one account twice',
      send: importUsers,
      family: '/system/user/',
    },
  ]
  for (const { name, seed, send, family } of cases) {
    seed?.()
    const before = service.store.all(family)
    const res = await send()
    assert.equal(res.status, 400, `${name}: ${JSON.stringify(res.body)}`)
    assert.deepEqual(service.store.all(family), before, name)
  }
})

test('an imported formula gives its stored result; one saved without a result refuses the whole workbook, naming its cell', async () => {
  service.seedDemo()
  const ExcelJS = webRequire('exceljs')
  const upload = async (path, rows) => {
    const book = new ExcelJS.Workbook()
    book.addWorksheet('导入').addRows(rows)
    const form = new FormData()
    form.set('file', new Blob([await book.xlsx.writeBuffer()]), 'import.xlsx')
    return call('POST', path, { form })
  }
  const USERS = ['姓名', '账号', '组织机构', '职位', '排序']
  const user = (account, position, order) => ['同事', account, '总部', position, order]
  const title = { formula: 'CONCATENATE("资深","架构师")' }
  const order = { formula: 'ROW()*10' }
  const cases = [
    {
      name: 'user formulas with their results',
      path: '/system/user/importExcel',
      rows: [USERS, user('f_kept', { ...title, result: '资深架构师' }, { ...order, result: 20 })],
      family: '/system/user/',
      message: '成功导入 1 条用户',
      stored: (all) =>
        assert.deepEqual(
          all.filter((u) => u.account === 'f_kept').map((u) => [u.position, u.orderNo]),
          [['资深架构师', 20]],
        ),
    },
    {
      name: 'a user text formula without a result on the seventh row',
      path: '/system/user/importExcel',
      rows: [USERS, ...[1, 2, 3, 4, 5].map((n) => user(`f_${n}`, '工程师', n)), user('f_6', title, 70)],
      family: '/system/user/',
      message: '第 7 行「职位」是没有计算结果的公式',
    },
    {
      name: 'a user number formula without a result',
      path: '/system/user/importExcel',
      rows: [USERS, user('f_order', '工程师', order)],
      family: '/system/user/',
      message: '第 2 行「排序」是没有计算结果的公式',
    },
    {
      name: 'a task name formula with its result',
      path: '/personaltask/task/importExcel',
      rows: [['任务名称'], [{ formula: 'A1&"一"', result: '任务名称一' }]],
      family: '/personaltask/task/',
      message: '成功导入 1 条任务',
      stored: (all) => assert.ok(all.some((t) => t.name === '任务名称一')),
    },
    {
      name: 'a task name formula without a result after a plain line',
      path: '/personaltask/task/importExcel',
      rows: [['任务名称'], ['买菜'], [{ formula: 'A1&"二"' }]],
      family: '/personaltask/task/',
      message: '第 3 行「任务名称」是没有计算结果的公式',
    },
  ]
  for (const { name, path, rows, family, message, stored } of cases) {
    const before = service.store.all(family)
    const res = await upload(path, rows)
    assert.equal(res.body.message, message, name)
    if (stored) stored(service.store.all(family))
    else {
      assert.equal(res.status, 400, name)
      assert.deepEqual(service.store.all(family), before, name)
    }
  }
})
