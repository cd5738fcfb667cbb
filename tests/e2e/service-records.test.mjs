// The task, time-log, statistics and attachment records of the stand-in service, and its
// WebSocket: what the task and time-log pages rely on.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useService } from '../lib/suite.mjs'
import { webRequire } from '../lib/web-modules.mjs'
import { serviceCalls } from '../lib/helpers.mjs'

const WebSocket = webRequire('ws')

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

test('tasks: names and counters filled in, one-field changes, status following the clock', async () => {
  service.store.seed('/mconfig/taskCategory/', [{ id: 'c-work', name: '工作' }])
  const parent = await data('POST', '/personaltask/task/', {
    body: {
      name: '季度总结',
      status: 'TO_DO',
      category: 'c-work',
      priority: 'HIGH',
      reminderList: [{ remindType: 'AT_TIME' }],
    },
  })
  assert.deepEqual([parent.categoryName, parent.priorityName, parent.remindFlag], ['工作', '高', 'YES'])
  assert.equal((await data('GET', `/personaltask/taskReminder/listByTask/${parent.id}`)).length, 1)
  const child = await data('POST', '/personaltask/task/', {
    body: { name: '收集数据', status: 'PENDING', parentId: parent.id },
  })
  await data('PUT', `/personaltask/task/${child.id}/changeStatus?status=COMPLETED`)
  await data('POST', '/tasklog/taskLog/', {
    body: { taskId: parent.id, startTime: '2026-12-16 09:00:00', endTime: '2026-12-16 10:30:00' },
  })
  const listed = (await data('GET', '/personaltask/task/listWithChildren')).find((t) => t.id === parent.id)
  assert.deepEqual(
    [listed.childrenCount, listed.handledChildrenCount, listed.actualDuration, listed.statusName],
    [1, 1, 1.5, '待办'],
  )
  assert.equal((await data('GET', `/personaltask/task/${parent.id}/getChildren`))[0].parentIdName, '季度总结')
  // times set by a drag: the status follows them, measured on the service's clock
  const moved = await data(
    'PUT',
    `/personaltask/task/${parent.id}/changeTime?startTime=2026-12-16%2014:00:00&endTime=2026-12-16%2016:00:00`,
  )
  assert.equal(moved.status, 'IN_PROGRESS')
  service.clock.set('2026-12-16 17:00:00')
  const again = await data(
    'PUT',
    `/personaltask/task/${parent.id}/assign?startTime=2026-12-16%2014:00:00&endTime=2026-12-16%2016:00:00`,
  )
  assert.equal(again.status, 'EXPIRED')
  const refused = await call('PUT', `/personaltask/task/${parent.id}/changeStatus?status=DONE`)
  assert.equal(refused.status, 400)
  assert.equal(service.store.get('/personaltask/task/', parent.id).status, 'EXPIRED')
  const box = await data('GET', '/personaltask/task/getCollectionBoxList')
  assert.deepEqual(
    box.map((t) => t.name),
    [],
  )
  await data('POST', '/personaltask/task/', { body: { name: '想法', status: 'PENDING' } })
  assert.deepEqual(
    (await data('GET', '/personaltask/task/getCollectionBoxList')).map((t) => t.name),
    ['想法'],
  )
  assert.deepEqual(
    (await data('GET', '/personaltask/task/search?keyword=总结')).map((t) => t.name),
    ['季度总结'],
  )
})

test("a listed task's counters follow each change to its subtasks, logs, reminders and attachments", async () => {
  const TASKS = '/personaltask/task/'
  const parent = await data('POST', TASKS, { body: { name: '季度总结', status: 'TO_DO' } })
  const figures = async () => {
    const listed = (await data('GET', `${TASKS}list`)).find((t) => t.id === parent.id)
    return [
      listed.childrenCount,
      listed.handledChildrenCount,
      listed.actualDuration,
      listed.remindFlag,
      listed.attachmentCount,
    ]
  }
  let child
  // [what changes, then the figures: subtasks, handled subtasks, hours logged, reminded, attachments]
  const steps = [
    ['nothing yet', () => {}, [0, 0, 0, 'NO', 0]],
    [
      'a subtask',
      async () => {
        child = await data('POST', TASKS, { body: { name: '收集数据', status: 'PENDING', parentId: parent.id } })
      },
      [1, 0, 0, 'NO', 0],
    ],
    [
      'the subtask completed',
      () => data('PUT', `${TASKS}${child.id}/changeStatus?status=COMPLETED`),
      [1, 1, 0, 'NO', 0],
    ],
    [
      'a time log',
      () =>
        data('POST', '/tasklog/taskLog/', {
          body: { taskId: parent.id, startTime: '2026-12-16 09:00:00', endTime: '2026-12-16 10:30:00' },
        }),
      [1, 1, 1.5, 'NO', 0],
    ],
    [
      'a reminder',
      () => data('POST', '/personaltask/taskReminder/', { body: { taskId: parent.id, remindType: 'AT_TIME' } }),
      [1, 1, 1.5, 'YES', 0],
    ],
    [
      'an attachment',
      () => service.store.put('/support/attachment/', { entityId: parent.id, ownerId: 'u-demo', fileName: 'a.txt' }),
      [1, 1, 1.5, 'YES', 1],
    ],
    ['the subtask removed', () => data('DELETE', `${TASKS}${child.id}`), [0, 0, 1.5, 'YES', 1]],
  ]
  for (const [what, change, expected] of steps) {
    await change()
    assert.deepEqual(await figures(), expected, what)
  }
})

test('time logs: hours from the interval, last progress, changed times, a task created or completed on save', async () => {
  const task = await data('POST', '/personaltask/task/', { body: { name: '写代码', status: 'IN_PROGRESS' } })
  const first = await data('POST', '/tasklog/taskLog/', {
    body: { taskId: task.id, startTime: '2026-12-15 09:00:00', endTime: '2026-12-15 10:45:00', progress: '完成解析器' },
  })
  assert.equal(first.duration, 1.75)
  assert.equal(first.taskIdName, '写代码')
  await data('POST', '/tasklog/taskLog/', {
    body: { taskId: task.id, startTime: '2026-12-16 09:00:00', endTime: '2026-12-16 10:00:00', progress: '  ' },
  })
  const last = await data('GET', `/tasklog/taskLog/lastProgress?taskId=${task.id}&beforeTime=2026-12-16%2012:00:00`)
  assert.equal(last.progress, '完成解析器')
  assert.equal(await data('GET', `/tasklog/taskLog/lastProgress?taskId=${task.id}&excludeId=${first.id}`), null)
  const moved = await data(
    'PUT',
    `/tasklog/taskLog/${first.id}/changeTime?startTime=2026-12-15%2008:00:00&endTime=2026-12-15%2008:30:00`,
  )
  assert.equal(moved.duration, 0.5)
  const created = await data('POST', '/tasklog/taskLog/', {
    body: {
      startTime: '2026-12-16 13:00:00',
      endTime: '2026-12-16 14:00:00',
      createTaskFlag: true,
      taskName: '新任务',
      setTaskCompleteFlag: true,
    },
  })
  const newTask = service.store.get('/personaltask/task/', created.taskId)
  assert.deepEqual([newTask.name, newTask.status], ['新任务', 'COMPLETED'])
  const blank = await call('POST', '/tasklog/taskLog/', {
    body: { startTime: '2026-12-16 15:00:00', endTime: '2026-12-16 16:00:00', createTaskFlag: true, taskName: ' ' },
  })
  assert.equal(blank.status, 400)
  assert.equal(service.store.all('/tasklog/taskLog/').length, 3)
  const sheet = await call('GET', '/tasklog/taskLog/exportExcel')
  assert.match(decodeURIComponent(sheet.headers.get('content-disposition')), /时间日志20261216150000\.xlsx/)
  const { readSheet } = await import('../service/excel.mjs')
  const rows = await readSheet(sheet.body)
  assert.deepEqual(rows[0].slice(0, 3), ['开始时间', '结束时间', '时长(小时)'])
  assert.equal(rows.length, 4)
})

test('statistics are computed from the logs on the service clock', async () => {
  service.store.seed('/mconfig/taskCategory/', [
    { id: 'c-work', name: '工作' },
    { id: 'c-study', name: '学习' },
  ])
  service.store.seed('/personaltask/task/', [{ id: 't1', name: '报告', status: 'IN_PROGRESS' }])
  service.store.seed('/tasklog/taskLog/', [
    // across midnight Monday → Tuesday: 1 h each side
    {
      id: 'l1',
      category: 'c-work',
      taskId: 't1',
      startTime: '2026-12-14 23:00:00',
      endTime: '2026-12-15 01:00:00',
      duration: 2,
    },
    { id: 'l2', category: 'c-study', startTime: '2026-12-16 09:00:00', endTime: '2026-12-16 09:30:00', duration: 0.5 },
    {
      id: 'l3',
      category: 'c-work',
      taskId: 't1',
      startTime: '2026-12-16 10:00:00',
      endTime: '2026-12-16 13:00:00',
      duration: 3,
    },
    { id: 'l4', category: 'c-work', startTime: '2026-12-08 10:00:00', endTime: '2026-12-08 11:00:00', duration: 1 }, // last week
    // tonight past midnight: half of it today, all of it this week
    { id: 'l5', category: 'c-study', startTime: '2026-12-16 23:30:00', endTime: '2026-12-17 00:30:00', duration: 1 },
    {
      id: 'other',
      ownerId: 'u-other',
      category: 'c-work',
      startTime: '2026-12-16 10:00:00',
      endTime: '2026-12-16 11:00:00',
      duration: 1,
    },
  ])
  const base = '/statistic/taskLog/'
  const week = await data('GET', `${base}getWeekStatistic?weekStart=2026-12-14%2000:00:00`)
  assert.deepEqual(week, {
    list: [
      { category: 'c-work', categoryName: '工作', sumDuration: 5 },
      { category: 'c-study', categoryName: '学习', sumDuration: 1.5 },
    ],
    totalDuration: 6.5,
  })
  const daily = await data('GET', `${base}getWeekDailyStatistic?weekStart=2026-12-14%2000:00:00`)
  assert.deepEqual(
    daily.slice(0, 4).map((r) => [r.label, r.valueDecimal]),
    [
      ['2026-12-14', 1],
      ['2026-12-15', 1],
      ['2026-12-16', 4],
      ['2026-12-17', 0.5],
    ],
  )
  const hourly = await data('GET', `${base}getHourlyStatistic?date=2026-12-16%2000:00:00`)
  assert.deepEqual(
    hourly.filter((r) => r.valueDecimal).map((r) => [r.label, r.valueDecimal]),
    [
      ['09:00', 0.5],
      ['10:00', 1],
      ['11:00', 1],
      ['12:00', 1],
      ['23:00', 0.5],
    ],
  )
  const ranking = await data(
    'GET',
    `${base}getTaskRanking?startDate=2026-12-14%2000:00:00&endDate=2026-12-21%2000:00:00`,
  )
  assert.deepEqual(
    ranking.map((r) => [r.taskId, r.taskIdName, r.sumDuration]),
    [
      ['t1', '报告', 5],
      ['', '', 1.5],
    ],
  )
  const overview = await data('GET', `${base}getOverview`)
  // Today is Wednesday: the week's average is Monday and Tuesday's 2 hours over those two days.
  assert.deepEqual(
    [
      overview.todayDuration,
      overview.weekDuration,
      overview.lastWeekDuration,
      overview.dailyAverage,
      overview.topCategories[0].categoryName,
    ],
    [4, 6.5, 1, 1, '工作'],
  )
  // The week is one window: the overview, the week card and the category tags add up alike.
  const tagsTotal = overview.topCategories.reduce((sum, c) => sum + c.duration, 0)
  assert.deepEqual([overview.weekDuration, tagsTotal], [week.totalDuration, week.totalDuration])
  const month = await data('GET', `${base}getMonthStatistic?monthStart=2026-12-01%2000:00:00`)
  assert.equal(overview.monthDuration, month.totalDuration)
  // 1 hour last week and Monday and Tuesday's 2 before today, over the 15 days before the 16th.
  assert.equal(overview.monthDailyAverage, 0.2)
  // moving the clock moves "today"; on a Monday no day of the week lies before today
  service.clock.set('2026-12-17 08:00:00')
  assert.equal((await data('GET', `${base}getOverview`)).todayDuration, 0.5)
  const trend = await data('GET', `${base}getTrendStatistic?days=7`)
  assert.deepEqual([trend[0].label, trend.at(-1).label, trend.at(-2).valueDecimal], ['2026-12-11', '2026-12-17', 4])
  service.clock.set('2026-12-21 08:00:00')
  assert.deepEqual(
    [(await data('GET', `${base}getOverview`)).dailyAverage, (await data('GET', `${base}getOverview`)).weekDuration],
    [0, 0],
  )
})

test('attachments: one chunk at once, several after the merge, then listed and downloaded', async () => {
  const chunk = (number, total, bytes, name = 'notes.txt') => {
    const form = new FormData()
    for (const [k, v] of Object.entries({
      chunkNumber: number,
      totalChunks: total,
      identifier: `id-${name}`,
      filename: name,
      totalSize: 11,
    }))
      form.set(k, String(v))
    form.set('file', new Blob([bytes], { type: 'text/plain' }), name)
    return call('POST', `/support/attachment/uploadChunk?entityId=t1&entityType=task&moduleCode=personaltask`, { form })
  }
  const single = await chunk(1, 1, 'hello world', 'one.txt')
  assert.equal(single.body.data.name, 'one.txt')
  assert.equal((await chunk(2, 2, ' world', 'two.txt')).status, 200)
  const early = await call('POST', '/support/attachment/mergeChunks', {
    body: { identifier: 'id-two.txt', filename: 'two.txt', totalSize: 11 },
  })
  assert.match(early.body.message, /缺少第 1 片/)
  await chunk(1, 2, 'hello', 'two.txt')
  const merged = await data('POST', '/support/attachment/mergeChunks', {
    body: { identifier: 'id-two.txt', filename: 'two.txt', totalSize: 11, entityId: 't1', type: 'text/plain' },
  })
  const listed = await data('GET', '/support/attachment/list?entityId=t1')
  assert.deepEqual(
    listed.map((a) => [a.name, a.length]),
    [
      ['one.txt', 11],
      ['two.txt', 11],
    ],
  )
  const file = await call('GET', `/support/attachment/${merged.id}/download`)
  assert.equal(file.body.toString(), 'hello world')
  const noFile = await call('POST', '/support/attachment/uploadChunk', { body: { chunkNumber: 1 } })
  assert.equal(noFile.status, 400)
})

test('the WebSocket signs in with the session token, answers heartbeats and delivers pushed messages', async () => {
  const address = service.url.replace('http', 'ws') + '/pro/webSocket'
  const open = (ws) => new Promise((resolve, reject) => ws.once('open', resolve).once('error', reject))
  const next = (ws) => new Promise((resolve) => ws.once('message', (m) => resolve(JSON.parse(String(m)))))
  const stranger = new WebSocket(address)
  await open(stranger)
  const closed = new Promise((resolve) => stranger.once('close', resolve))
  stranger.send(JSON.stringify({ type: 'LOGIN_REQUEST', content: 'not-a-token' }))
  assert.equal((await next(stranger)).success, false)
  await closed
  const ws = new WebSocket(address)
  await open(ws)
  ws.send(JSON.stringify({ type: 'LOGIN_REQUEST', content: token }))
  assert.deepEqual(await next(ws), { type: 'LOGIN_RESPONSE', success: true })
  ws.send(JSON.stringify({ type: 'HEARTBEAT_REQUEST' }))
  assert.deepEqual(await next(ws), { type: 'HEARTBEAT_RESPONSE' })
  const pushed = next(ws)
  assert.equal(service.wsPush({ content: '任务提醒' }), 1)
  assert.deepEqual(await pushed, { type: 'BUSINESS_MESSAGE', content: '任务提醒' })
  ws.close()
})

test('the week: its tasks with the hours logged in it, the summary, and the batch moves', async () => {
  service.store.seed('/mconfig/taskCategory/', [{ id: 'c-work', name: '工作' }])
  const task = (id, start, end, status, extra = {}) => ({
    id,
    name: id,
    status,
    startTime: start,
    endTime: end,
    plannedDuration: 2,
    category: 'c-work',
    ...extra,
  })
  service.store.seed('/personaltask/task/', [
    task('last-week-open', '2026-12-08 09:00:00', '2026-12-08 10:00:00', 'EXPIRED'),
    task('last-week-done', '2026-12-09 09:00:00', '2026-12-09 10:00:00', 'COMPLETED'),
    task('this-week-todo', '2026-12-17 09:00:00', '2026-12-17 11:00:00', 'TO_DO'),
    task('this-week-doing', '2026-12-16 14:00:00', '2026-12-16 16:00:00', 'IN_PROGRESS'),
    task('unplanned', '', '', 'PENDING'),
  ])
  service.store.seed('/tasklog/taskLog/', [
    {
      id: 'l1',
      taskId: 'this-week-doing',
      startTime: '2026-12-16 14:00:00',
      endTime: '2026-12-16 15:00:00',
      duration: 1,
    },
    { id: 'l2', taskId: 'unplanned', startTime: '2026-12-15 08:00:00', endTime: '2026-12-15 08:30:00', duration: 0.5 },
    {
      id: 'l3',
      taskId: 'this-week-doing',
      startTime: '2026-12-09 08:00:00',
      endTime: '2026-12-09 09:00:00',
      duration: 1,
    }, // last week
  ])
  const week = await data('GET', '/personaltask/task/listByWeek?date=2026-12-16')
  assert.deepEqual(week.map((t) => [t.id, t.weekActualDuration]).sort(), [
    ['this-week-doing', 1],
    ['this-week-todo', 0],
  ])
  assert.deepEqual(
    (await data('GET', '/personaltask/task/listExtraByWeek?date=2026-12-16')).map((t) => [t.id, t.weekActualDuration]),
    [['unplanned', 0.5]],
  )
  assert.deepEqual(await data('GET', '/personaltask/task/weekSummary?date=2026-12-16'), {
    plannedTotal: 4,
    actualTotal: 1,
    categoryPlanned: { 工作: 4 },
    categoryActual: { 工作: 1 },
  })
  // pull last week's unfinished task: it moves by seven days and its status follows the clock
  await data('PUT', '/personaltask/task/pullToThisWeek?date=2026-12-14')
  const pulled = service.store.get('/personaltask/task/', 'last-week-open')
  assert.deepEqual([pulled.startTime, pulled.status], ['2026-12-15 09:00:00', 'EXPIRED'])
  assert.equal(service.store.get('/personaltask/task/', 'last-week-done').startTime, '2026-12-09 09:00:00')
  await data('PUT', '/personaltask/task/completeThisWeek?date=2026-12-14')
  assert.deepEqual(
    ['this-week-todo', 'this-week-doing', 'last-week-open'].map(
      (id) => service.store.get('/personaltask/task/', id).status,
    ),
    ['COMPLETED', 'COMPLETED', 'EXPIRED'],
  )
  await data('PUT', '/personaltask/task/delayToNextWeek?date=2026-12-14')
  const delayed = service.store.get('/personaltask/task/', 'last-week-open')
  assert.deepEqual([delayed.startTime, delayed.status], ['2026-12-22 09:00:00', 'TO_DO'])
})

test('tasks through spreadsheets and a calendar file: the template imports, a bad line imports nothing', async () => {
  service.store.seed('/mconfig/taskCategory/', [{ id: 'c-work', name: '工作' }])
  const template = await call('GET', '/personaltask/task/downloadImportTemplate')
  const ExcelJS = webRequire('exceljs')
  const book = new ExcelJS.Workbook()
  await book.xlsx.load(template.body)
  const sheet = book.worksheets[0]
  sheet.addRow(['写周报', '工作', '', '高', '2026-12-18 09:00:00', '2026-12-18 10:00:00', 1, ''])
  sheet.addRow(['买菜', '', '', '', '', '', '', ''])
  const upload = async (workbook) => {
    const form = new FormData()
    form.set('file', new Blob([await workbook.xlsx.writeBuffer()]), 'tasks.xlsx')
    return call('POST', '/personaltask/task/importExcel', { form })
  }
  const ok = await upload(book)
  assert.equal(ok.body.message, '成功导入 2 条任务')
  const imported = await data('GET', '/personaltask/task/list?sort_field=name&sort_sortType=ascending')
  assert.deepEqual(
    imported.map((t) => [t.name, t.categoryName, t.priority, t.status]),
    [
      ['买菜', '', '', 'PENDING'],
      ['写周报', '工作', 'HIGH', 'TO_DO'],
    ],
  )
  sheet.addRow(['坏时间', '', '', '', '2026-12-40 09:00:00', '', '', ''])
  const bad = await upload(book)
  assert.equal(bad.status, 400)
  assert.match(bad.body.message, /第 4 行：开始时间「2026-12-40 09:00:00」无法识别/)
  assert.equal(service.store.all('/personaltask/task/').length, 2)
  const ics = (await call('GET', '/personaltask/task/exportIcs')).body.toString()
  assert.match(
    ics,
    /BEGIN:VEVENT\r\nUID:[^\r]+\r\nDTSTART;TZID=Asia\/Shanghai:20261218T090000\r\nDTEND;TZID=Asia\/Shanghai:20261218T100000\r\nSUMMARY:写周报\r\nEND:VEVENT/,
  )
  assert.equal(ics.match(/BEGIN:VEVENT/g).length, 1)
})

test('task codes follow the tasks as they stand: imports, removals, a refused add, seeded codes and two owners', async () => {
  const TASKS = '/personaltask/task/'
  service.store.seed('/system/user/', [{ id: 'u-other', account: 'other', name: '另一位', status: 'NORMAL' }])
  const other = service.signIn('other').token
  const ExcelJS = webRequire('exceljs')
  const importing = async (names, as = token) => {
    const book = new ExcelJS.Workbook()
    const sheet = book.addWorksheet('任务')
    sheet.addRow(['任务名称'])
    for (const name of names) sheet.addRow([name])
    const form = new FormData()
    form.set('file', new Blob([await book.xlsx.writeBuffer()]), 'tasks.xlsx')
    const res = await fetch(`${service.url}/pro${TASKS}importExcel`, {
      method: 'POST',
      headers: { 'X-Token': as },
      body: form,
    })
    assert.equal(res.status, 200, (await res.clone().json()).message)
  }
  const add = async (body) => (await data('POST', TASKS, { body: { status: 'PENDING', ...body } })).code
  const codesOf = (ownerId) =>
    service.store
      .all(TASKS)
      .filter((task) => task.ownerId === ownerId)
      .map((task) => [task.name, task.code])

  await importing(['一', '二', '三'])
  assert.deepEqual(codesOf('u-demo'), [
    ['一', 'T20261216001'],
    ['二', 'T20261216002'],
    ['三', 'T20261216003'],
  ])
  // each owner numbers the codes of its own tasks
  await importing(['甲'], other)
  assert.deepEqual(codesOf('u-other'), [['甲', 'T20261216001']])
  // the highest code gone, the next task takes its number again
  const third = service.store.all(TASKS).find((task) => task.name === '三')
  await data('DELETE', `${TASKS}${third.id}`)
  assert.equal(await add({ name: '四' }), 'T20261216003')
  // a refused add (its reminder is invalid) stores nothing, and numbers nothing
  const refused = await call('POST', TASKS, {
    body: { name: '五', status: 'PENDING', reminderList: [{ remindType: '' }] },
  })
  assert.equal(refused.status, 400)
  assert.equal(await add({ name: '五' }), 'T20261216004')
  // codes put in place beside the service count as well, once the tasks changed under it
  service.store.seed(TASKS, [
    { id: 'seeded', name: '导入前', code: 'T20261216010', status: 'PENDING', ownerId: 'u-demo' },
  ])
  await importing(['六', '七'])
  assert.deepEqual(codesOf('u-demo').slice(-2), [
    ['六', 'T20261216011'],
    ['七', 'T20261216012'],
  ])
  // seeded through the service, a task keeps a code no other task of the owner has; a taken one is numbered
  const demo = { id: 'u-demo' }
  service.seedTasks(demo, [{ name: '自带', code: 'T20261216500' }], { categories: [] })
  service.seedTasks(demo, [{ name: '重复', code: 'T20261216500' }], { categories: [] })
  assert.deepEqual(codesOf('u-demo').slice(-2), [
    ['自带', 'T20261216500'],
    ['重复', 'T20261216501'],
  ])
})
