// The stand-in service behaves like a back end where a page could tell: unknown endpoints, record
// types with their real operations, schemas, owners, the query engine, its clock, body limits.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { startService } from '../service/server.mjs'
import { useService } from '../lib/suite.mjs'
import { filterRecords, pageOf, sortRecords } from '../service/query.mjs'
import { API_TABLE } from '../../web/core/api/table.js'

const service = useService()
let token

beforeEach(() => {
  token = service.signIn().token
})

async function call(method, p, { body, raw, headers = {}, as = token } = {}) {
  const res = await fetch(`${service.url}${p}`, {
    method,
    headers: { 'Content-Type': 'application/json', ...(as ? { 'X-Token': as } : {}), ...headers },
    body: raw ?? (body === undefined ? undefined : JSON.stringify(body)),
  })
  return { status: res.status, body: await res.json().catch(() => null) }
}

const TASKS = '/personaltask/task/'
const LOGS = '/tasklog/taskLog/'

test('requests a page could get wrong are refused with the envelope, and nothing is stored', async (t) => {
  const cases = [
    // [what, method, path, body or raw, status, message pattern]
    [
      'an operation no API object has',
      'POST',
      '/pro/system/log/noSuchOperation',
      {},
      404,
      /接口不存在：POST \/pro\/system\/log\/noSuchOperation/,
    ],
    [
      'a path no object has',
      'GET',
      '/pro/nothing/here/list',
      undefined,
      404,
      /接口不存在：GET \/pro\/nothing\/here\/list/,
    ],
    ['a generic operation the object lacks', 'GET', '/pro/system/log/list', undefined, 404, /接口不存在/],
    ['a task without a name', 'POST', `/pro${TASKS}`, { status: 'PENDING' }, 400, /【名称】不能为空/],
    [
      'a task whose start is not a time',
      'POST',
      `/pro${TASKS}`,
      { name: 'x', status: 'PENDING', startTime: 'not a date' },
      400,
      /【开始时间】不是有效的时间/,
    ],
    [
      'a task on 31 February',
      'POST',
      `/pro${TASKS}`,
      { name: 'x', status: 'PENDING', endTime: '2026-02-31 10:00:00' },
      400,
      /【结束时间】/,
    ],
    ['a task with an unknown status', 'POST', `/pro${TASKS}`, { name: 'x', status: 'DONE' }, 400, /【状态】取值无效/],
    ['a body that is a list', 'POST', `/pro${TASKS}`, [{ name: 'x' }], 400, /一条记录/],
    [
      'a time log without an end',
      'POST',
      `/pro${LOGS}`,
      { startTime: '2026-12-14 09:00:00', duration: 1 },
      400,
      /【结束时间】不能为空/,
    ],
    [
      'a time log with a negative duration',
      'POST',
      `/pro${LOGS}`,
      { startTime: '2026-12-14 09:00:00', endTime: '2026-12-14 10:00:00', duration: -1 },
      400,
      /【时长】不能小于 0/,
    ],
    ['malformed JSON', 'POST', `/pro${TASKS}`, { raw: '{"name": "x",' }, 400, /不是合法的 JSON/],
    [
      'an oversized body',
      'POST',
      `/pro${TASKS}`,
      { raw: JSON.stringify({ name: 'x', status: 'PENDING', remark: 'x'.repeat(2 * 1024 * 1024) }) },
      413,
      /请求体过大/,
    ],
    ['a modify that names no record', 'PUT', `/pro${TASKS}`, { name: 'x', status: 'PENDING' }, 400, /带 id/],
    [
      'a modify making a valid task invalid',
      'PUT',
      `/pro${TASKS}`,
      { id: 'seeded', startTime: '2026-13-01 00:00:00' },
      400,
      /【开始时间】/,
    ],
  ]
  for (const [what, method, path, payload, status, message] of cases) {
    await t.test(what, async () => {
      service.reset()
      token = service.signIn().token
      service.store.seed(TASKS, [{ id: 'seeded', name: '已有', status: 'PENDING' }])
      const options = payload && 'raw' in payload ? { raw: payload.raw } : { body: payload }
      const res = await call(method, path, options)
      assert.equal(res.status, status)
      assert.match(res.body.message, message)
      assert.equal(res.body.data, null)
      assert.deepEqual(
        service.store.all(TASKS).map((r) => r.id),
        ['seeded'],
      )
      assert.deepEqual(service.store.get(TASKS, 'seeded'), { id: 'seeded', name: '已有', status: 'PENDING' })
      assert.equal(service.store.all(LOGS).length, 0)
      // the service is still there
      assert.equal((await call('GET', `/pro${TASKS}list`)).status, 200)
    })
  }
})

test('refusals name a field by its label in Chinese, never by its schema name', async () => {
  token = service.signIn().token
  const CATEGORIES = '/mconfig/taskCategory/'
  for (const [body, message] of [
    [{ name: '类'.repeat(60) }, '【名称】不能超过 50 个字符'],
    [{ orderNo: '01' }, '【名称】不能为空'],
    [{ name: '', orderNo: 'x'.repeat(21) }, '【名称】不能为空；【排序号】不能超过 20 个字符'],
  ]) {
    const res = await call('POST', `/pro${CATEGORIES}`, { body })
    assert.deepEqual([res.status, res.body.message], [400, message])
  }
  assert.equal(service.store.all(CATEGORIES).length, 0)
  // Every field a record type checks has a label to be named by.
  const { describeErrors } = await import('../service/records.mjs')
  for (const [url, type] of service.records.types) {
    const schema = type.options.schema
    if (!schema) continue
    for (const field of Object.keys(schema.properties || {})) {
      const text = describeErrors(
        [{ keyword: 'required', instancePath: '', params: { missingProperty: field } }],
        type.options.labels,
      )
      assert.doesNotMatch(text, /【(记录|[A-Za-z]+)】/, `${url} ${field}: ${text}`)
    }
  }
})

test("a field named like what every object has is named as sent, never by that member's text", async () => {
  // [raw JSON body of a new task, refusal]
  const cases = [
    ['{"toString": 1}', '【toString】格式不正确'],
    ['{"name": "x", "valueOf": 1}', '【valueOf】格式不正确'],
    ['{"name": "x", "constructor": {}}', '【constructor】格式不正确'],
    ['{"name": "x", "__proto__": {"a": 1}}', '【__proto__】格式不正确'],
    ['{"name": "x", "hasOwnProperty": "y"}', '【hasOwnProperty】格式不正确'],
    ['{"name": {"toString": 1}}', '【名称】格式不正确'],
    ['{"name": "x", "remark": [{"constructor": 1}]}', '【备注】格式不正确'],
  ]
  for (const [raw, message] of cases) {
    const res = await call('POST', `/pro${TASKS}`, { raw })
    assert.deepEqual([res.status, res.body.message], [400, message], raw)
  }
  assert.equal(service.store.all(TASKS).length, 0)
  const { describeErrors } = await import('../service/records.mjs')
  for (const field of ['toString', 'constructor', 'valueOf']) {
    const error = { keyword: 'required', instancePath: '', params: { missingProperty: field } }
    assert.equal(describeErrors([error]), '【记录】不能为空', field)
  }
})

test('operation names are never read as record ids', async () => {
  // Every fixed GET operation of the page's table is either served or unknown (404), never a
  // lookup of a record whose id is the operation's name.
  const fixedGets = Object.values(API_TABLE)
    .flatMap((objects) => Object.values(objects))
    .filter((entry) => entry.serveUrl?.endsWith('/'))
    .flatMap((entry) =>
      Object.values(entry.ops ?? {})
        .filter((op) => op.verb === 'GET' && !op.absolute && /^\w+$/.test(op.path))
        .map((op) => `/pro${entry.serveUrl}${op.path}`),
    )
  assert.ok(fixedGets.length > 20, 'the table lists fixed GET operations')
  for (const path of fixedGets) {
    const res = await call('GET', path)
    assert.notEqual(res.body?.message, '记录不存在', path)
    if (res.status === 404) assert.match(res.body.message, /接口不存在/, path)
  }
  // The log has no copy operation: a POST under it is an unknown endpoint, not a copy of "noSuchOperation".
  const res = await call('POST', '/pro/system/log/noSuchOperation', { body: {} })
  assert.notEqual(res.body.message, '复制成功')
  assert.ok(service.unknownEndpoints.includes('POST /pro/system/log/noSuchOperation'))
})

test('a user sees, changes and removes only their own records', async () => {
  const other = service.signIn('demo') // a second session of the demo account
  const mine = (await call('POST', `/pro${TASKS}`, { body: { name: '我的任务', status: 'PENDING' } })).body.data
  service.store.put('/system/user/', { id: 'u-2', account: 'second', name: '第二位', status: 'NORMAL' })
  const second = service.signIn('second').token
  const theirs = (await call('POST', `/pro${TASKS}`, { body: { name: '别人的任务', status: 'PENDING' }, as: second }))
    .body.data
  assert.deepEqual(
    (await call('GET', `/pro${TASKS}list`)).body.data.map((r) => r.name),
    ['我的任务'],
  )
  assert.deepEqual(
    (await call('GET', `/pro${TASKS}list`, { as: other.token })).body.data.map((r) => r.name),
    ['我的任务'],
  )
  assert.deepEqual(
    (await call('GET', `/pro${TASKS}page`, { as: second })).body.data.records.map((r) => r.name),
    ['别人的任务'],
  )
  assert.equal((await call('GET', `/pro${TASKS}${theirs.id}`)).status, 400)
  assert.equal((await call('PUT', `/pro${TASKS}`, { body: { ...theirs, name: '改掉' } })).status, 400)
  // one id that is not the user's makes the whole removal "missing"
  const refused = await call('DELETE', `/pro${TASKS}${theirs.id},${mine.id},`)
  assert.deepEqual([refused.status, refused.body.message], [400, '记录不存在'])
  assert.equal(service.store.all(TASKS).length, 2)
  await call('DELETE', `/pro${TASKS}${mine.id},`)
  assert.deepEqual(
    service.store.all(TASKS).map((r) => r.name),
    ['别人的任务'],
  )
  // a copy belongs to the one who copies
  await call('POST', `/pro${TASKS}${theirs.id}/addSingleByCopy`)
  assert.equal(service.store.all(TASKS).length, 1)
})

test('a time log query by interval lists exactly the logs that overlap it', async () => {
  const log = (id, start, end) => ({
    id,
    startTime: `2026-12-14 ${start}:00`,
    endTime: `2026-12-14 ${end}:00`,
    duration: 1,
  })
  service.store.seed(LOGS, [
    log('before', '07:00', '08:00'), // ends before the interval
    log('touching-start', '08:00', '09:00'), // ends exactly when it starts
    log('across-start', '08:30', '09:30'),
    log('inside', '09:45', '10:15'),
    log('across-end', '10:30', '11:30'),
    log('touching-end', '11:00', '12:00'), // starts exactly when it ends
    log('around', '06:00', '23:00'),
  ])
  const q = new URLSearchParams({ startTime: '2026-12-14 09:00:00', endTime: '2026-12-14 11:00:00' })
  const res = await call('GET', `/pro${LOGS}list?${q}`)
  assert.deepEqual(res.body.data.map((r) => r.id).sort(), ['across-end', 'across-start', 'around', 'inside'])
})

test('the query engine: equality, lists, contains, ranges, sort and pages', async (t) => {
  const rows = [
    { id: '1', name: '写周报', status: 'TO_DO', plannedDuration: 2, startTime: '2026-12-14 09:00:00' },
    { id: '2', name: '读书', status: 'COMPLETED', plannedDuration: 10, startTime: '2026-12-15 09:00:00' },
    { id: '3', name: '周会', status: 'IN_PROGRESS', plannedDuration: 1, startTime: '2026-12-13 09:00:00' },
    { id: '4', name: '跑步', status: 'TO_DO', plannedDuration: 0.5, startTime: '' },
  ]
  const cases = [
    [{ status: 'TO_DO' }, ['1', '4']],
    [{ status: 'TO_DO,IN_PROGRESS,' }, ['1', '3', '4']],
    [{ name: '(LK)周' }, ['1', '3']],
    [{ status: '(NE)TO_DO' }, ['2', '3']],
    [{ plannedDuration: '(GE)2' }, ['1', '2']],
    [{ plannedDuration: '(LT)2' }, ['3', '4']],
    [{ startTimeBegin: '2026-12-14 00:00:00', startTimeEnd: '2026-12-14 23:59:59' }, ['1']],
    [{ startTimeBeginForQuery: '2026-12-14 00:00:00', startTimeEndForQuery: '2026-12-20 23:59:59' }, ['1', '2']],
    [{ status: '', pageNum: '1' }, ['1', '2', '3', '4']],
  ]
  for (const [query, ids] of cases) {
    await t.test(JSON.stringify(query), () => {
      assert.deepEqual(
        filterRecords(rows, query).map((r) => r.id),
        ids,
      )
    })
  }
  await t.test('sort keys of both styles, numbers as numbers', () => {
    assert.deepEqual(
      sortRecords(rows, { sort_field: 'plannedDuration', sort_sortType: 'descending' }).map((r) => r.id),
      ['2', '1', '3', '4'],
    )
    assert.deepEqual(
      sortRecords(rows, { orderBy: 'startTime', order: 'asc' }).map((r) => r.id),
      ['4', '3', '1', '2'],
    )
    assert.deepEqual(
      sortRecords(rows, {}, [['plannedDuration', 1]]).map((r) => r.id),
      ['4', '3', '1', '2'],
    )
  })
  await t.test('pages', () => {
    assert.deepEqual(pageOf(rows, { pageNum: '2', pageSize: '3' }), {
      records: [rows[3]],
      total: 4,
      pageNum: 2,
      pageSize: 3,
    })
  })
  await t.test('over HTTP with the names shown', async () => {
    service.store.seed('/mconfig/taskCategory/', [{ id: 'c1', name: '工作' }])
    service.store.seed(
      TASKS,
      rows.map((r) => ({ ...r, category: 'c1' })),
    )
    const page = (
      await call(
        'GET',
        `/pro${TASKS}page?status=TO_DO,COMPLETED&sort_field=plannedDuration&sort_sortType=ascending&pageSize=2`,
      )
    ).body.data
    assert.deepEqual(
      [page.total, page.records.map((r) => [r.id, r.categoryName, r.statusName])],
      [
        3,
        [
          ['4', '工作', '待办'],
          ['1', '工作', '待办'],
        ],
      ],
    )
  })
})

test('the clock: set, moved and reset over HTTP; new records carry its time', async () => {
  const set = await (
    await fetch(`${service.url}/__test/clock`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ time: '2026-03-01 08:30:00' }),
    })
  ).json()
  assert.equal(set.now, '2026-03-01 08:30:00')
  assert.equal(service.clock.today(), '2026-03-01')
  const moved = await (
    await fetch(`${service.url}/__test/clock`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ advanceMs: 16 * 3600 * 1000 }),
    })
  ).json()
  assert.equal(moved.now, '2026-03-02 00:30:00')
  const task = (await call('POST', `/pro${TASKS}`, { body: { name: '新任务', status: 'PENDING' } })).body.data
  assert.equal(task.createTime, '2026-03-02 00:30:00')
  await fetch(`${service.url}/__test/clock`, { method: 'DELETE' })
  assert.equal(service.clock.controlled, false)
})

test('make run keeps records in a database file: seeded once, kept across restarts, a damaged file set aside', async () => {
  const fs = await import('node:fs')
  const os = await import('node:os')
  const path = await import('node:path')
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'svc-data-'))
  const dataFile = path.join(dir, 'orvela', 'data.sqlite')
  try {
    let s = await startService({ dataFile })
    const demoTasks = s.store.all(TASKS).length
    assert.ok(s.store.all('/system/organization/').length > 0, 'administration records seeded')
    assert.ok(demoTasks > 10, 'demo tasks seeded')
    const demoLogs = (
      await fetch(`${s.url}/pro${LOGS}list`, { headers: { 'X-Token': s.signIn().token } }).then((r) => r.json())
    ).data
    assert.ok(
      demoLogs.length > 20 && demoLogs.every((l) => l.taskIdName || !l.taskId),
      'the demo account sees its logs with names',
    )
    const demo = s.signIn()
    const added = await fetch(`${s.url}/pro${TASKS}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Token': demo.token },
      body: JSON.stringify({ name: '重启后还在', status: 'PENDING' }),
    }).then((r) => r.json())
    const registered = await fetch(`${s.url}/pro/system/user/register`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ account: 'newcomer', password: 'Pw#12345', checkPassword: 'Pw#12345' }),
    })
    assert.equal(registered.status, 200)
    const demoDesktop = s.desktopLayoutOf('u-demo')
    assert.ok(JSON.parse(demoDesktop).length > 0, 'the demo desktop seeded')
    await s.close()
    for (const file of fs.readdirSync(path.dirname(dataFile))) {
      assert.doesNotMatch(
        fs.readFileSync(path.join(path.dirname(dataFile), file), 'latin1'),
        /Pw#12345/,
        `no password in the clear in ${file}`,
      )
    }
    s = await startService({ dataFile })
    assert.equal(s.store.all(TASKS).length, demoTasks + 1)
    const profile = await fetch(`${s.url}/pro/system/userProfile/`, { headers: { 'X-Token': demo.token } }).then((r) =>
      r.json(),
    )
    assert.equal(profile.data.desktopConfig, demoDesktop, 'the desktop layout survives a restart')
    const login = await fetch(
      `${s.url}/pro/system/user/login?username=newcomer&password=${encodeURIComponent('Pw#12345')}`,
      { method: 'POST' },
    )
    assert.equal(login.status, 200, 'a registered account signs in after a restart')
    const newcomer = await login.json()
    const eligibility = await fetch(`${s.url}/pro/onboarding/eligibility`, {
      headers: { 'X-Token': newcomer.data.token },
    }).then((r) => r.json())
    assert.deepEqual(
      eligibility.data,
      { guide: true, completed: false },
      'a new account still owes its first-run wizard',
    )
    // the session survives too, so the page stays signed in
    const again = await fetch(`${s.url}/pro${TASKS}${added.data.id}`, { headers: { 'X-Token': demo.token } }).then(
      (r) => r.json(),
    )
    assert.equal(again.data.name, '重启后还在')
    await s.close()
    const damaged = 'this is not a database file of the service, just text'
    fs.writeFileSync(dataFile, damaged)
    s = await startService({ dataFile })
    const aside = fs.readdirSync(path.dirname(dataFile)).filter((f) => f.includes('.damaged-'))
    assert.equal(aside.length, 1)
    assert.match(s.dataReport, /数据文件无法读取.*已另存为/)
    assert.equal(fs.readFileSync(path.join(path.dirname(dataFile), aside[0]), 'utf8'), damaged)
    assert.equal(s.store.all(TASKS).length, demoTasks, 'started again from the demo')
    await s.close()
    s = await startService({ dataFile })
    assert.equal(s.store.all(TASKS).length, demoTasks, 'the new database is whole')
    await s.close()
  } finally {
    fs.rmSync(dir, { recursive: true, force: true })
  }
})

test('a request refused after its first writes keeps none of them, however its handler refuses', async () => {
  const { Refusal } = service.records
  const TYPE = '/mconfig/taskCategory/'
  service.store.seed('/__probe/', [{ id: 'p1', n: 0 }])
  const kept = await call('POST', `/pro${TYPE}`, { body: { name: '原有' } })
  const category = kept.body.data
  // writes of each kind a handler makes: a raw store put, a typed insert and a typed update
  const write = ({ user }) => {
    service.store.put('/__probe/', { id: 'p1', n: 1 })
    service.store.put('/__probe/', { id: 'p2', n: 2 })
    const type = service.records.type(TYPE)
    type.insert({ name: '拒绝前写的' }, user)
    type.update(category.id, { name: '拒绝前改的' }, user)
  }
  const cases = [
    // [how it refuses, handler, status]
    ['throws a refusal later', (r) => (write(r), Promise.reject(new Refusal('不行'))), 400],
    [
      'throws a refusal at once',
      (r) => {
        write(r)
        throw new Refusal('不行')
      },
      400,
    ],
    [
      'throws an error',
      (r) => {
        write(r)
        throw new Error('坏了')
      },
      500,
    ],
    ['returns a refusal', (r) => (write(r), { status: 400, message: '不行' }), 400],
    ['returns a refusal later', async (r) => (write(r), await null, { status: 403, message: '不行' }), 403],
    ['returns a raw refusal', (r) => (write(r), { raw: { status: 409, headers: {}, body: '冲突' } }), 409],
  ]
  const before = JSON.stringify(service.store.dump())
  for (const [how, handler, status] of cases) {
    for (const method of ['POST', 'DELETE']) {
      const remove = service.route(method, '/pro/probe/refusing', handler)
      try {
        const res = await fetch(`${service.url}/pro/probe/refusing`, {
          method,
          headers: { 'X-Token': token },
        })
        assert.equal(res.status, status, `${method} ${how}`)
      } finally {
        remove()
      }
      assert.equal(JSON.stringify(service.store.dump()), before, `${method} ${how}`)
    }
  }
  // the same writes in a request that is answered are kept
  const remove = service.route('POST', '/pro/probe/refusing', (r) => (write(r), { data: true }))
  try {
    assert.equal((await call('POST', '/pro/probe/refusing')).status, 200)
  } finally {
    remove()
  }
  assert.deepEqual(service.store.get('/__probe/', 'p2'), { id: 'p2', n: 2 })
})
