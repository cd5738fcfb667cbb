// The stand-in service as `make run` gives it to a new user: it keeps what it acknowledged and
// refuses what a real back end refuses (other web pages, other users, bodies no record has, files
// that could run on the page's origin).
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import http from 'node:http'
import net from 'node:net'
import os from 'node:os'
import path from 'node:path'
import { spawn } from 'node:child_process'
import { startService } from '../service/server.mjs'
import { DEMO_PASSWORD } from '../service/data/demo-user.mjs'
import { HABIT_TEMPLATES } from '../service/data/habits.mjs'
import { FIELD_LABELS } from '../service/data/field-labels.mjs'
import { NO_PERMISSION } from '../service/permissions.mjs'
import { isSharedModule } from '../service/records.mjs'
import { attachmentName, NAME_BYTES } from '../service/file-name.mjs'
import { repoRoot, webRequire } from '../lib/web-modules.mjs'
import { answerOf, waitUntil } from '../lib/helpers.mjs'
import { useService } from '../lib/suite.mjs'

const TASKS = '/pro/personaltask/task/'
const UNCHECKABLE = '表格文件的结构无法核对，请用表格软件重新保存后再导入'
const FOREIGN = 'http://evil.example'

const service = useService()
let token

beforeEach(() => {
  token = service.signIn().token
})

async function call(method, p, { body, raw, headers = {}, as = token, url = service.url } = {}) {
  const res = await fetch(`${url}${p}`, {
    method,
    // a header given as undefined is left out (FormData bodies bring their own type)
    headers: Object.fromEntries(
      Object.entries({ 'Content-Type': 'application/json', ...(as ? { 'X-Token': as } : {}), ...headers }).filter(
        ([, v]) => v !== undefined,
      ),
    ),
    body: raw ?? (body === undefined ? undefined : JSON.stringify(body)),
  })
  return answerOf(res)
}

/** The command line as scripts/run.sh starts it, on a free port, with its data in `home`. */
async function startCommandLine(home, args = []) {
  const child = spawn(process.execPath, [path.join(repoRoot, 'tests/service/server.mjs'), '--port', '0', ...args], {
    env: { ...process.env, XDG_DATA_HOME: home, TZ: 'Asia/Shanghai' },
    stdio: ['ignore', 'pipe', 'pipe'],
  })
  let errors = ''
  child.stderr.on('data', (d) => (errors += d))
  const line = await new Promise((resolve, reject) => {
    let out = ''
    child.stdout.on('data', (d) => {
      out += d
      if (out.includes('\n')) resolve(out)
    })
    child.once('exit', (code) => reject(new Error(`the service exited with ${code}: ${errors}`)))
  })
  const url = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(line)[1]
  const exited = new Promise((resolve) => child.once('exit', resolve))
  return {
    url,
    child,
    async stop(signal = 'SIGTERM') {
      child.kill(signal)
      await exited
    },
  }
}

async function signInOver(url, username = 'demo', password = DEMO_PASSWORD) {
  const q = new URLSearchParams({ username, password })
  const res = await fetch(`${url}/pro/system/user/login?${q}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
  })
  assert.equal(res.status, 200)
  return (await res.json()).data
}

function withHome(fn) {
  return async () => {
    const home = fs.mkdtempSync(path.join(os.tmpdir(), 'svc-guards-'))
    try {
      await fn(home)
    } finally {
      fs.rmSync(home, { recursive: true, force: true })
    }
  }
}

test(
  'as make run starts it: no test controls, and other web pages can change nothing',
  withHome(async (home) => {
    const cli = await startCommandLine(home)
    try {
      const demo = await signInOver(cli.url)
      const before = (await call('GET', `${TASKS}list`, { as: demo.token, url: cli.url })).body.data.length
      assert.ok(before > 0, 'the demo data is there')
      // What a page of another site can make the browser send without asking: no-cors, text/plain.
      const foreign = { Origin: FOREIGN, 'Content-Type': 'text/plain;charset=UTF-8', 'Sec-Fetch-Site': 'cross-site' }
      for (const p of ['/__test/reset', '/__test/push', '/__test/faults', '/__test/clock']) {
        const res = await fetch(`${cli.url}${p}`, {
          method: 'POST',
          headers: foreign,
          body: '{"time":"2030-01-01 00:00:00","status":500}',
        })
        assert.ok([403, 404].includes(res.status), `${p} answered ${res.status}`)
      }
      // A page whose own name was pointed at this address reads nothing either.
      for (const p of ['/pro/personaltask/task/list', '/index.html']) {
        const rebound = await new Promise((resolve, reject) => {
          const req = http.get(
            `${cli.url}${p}`,
            { headers: { Host: 'evil.example', 'X-Token': demo.token } },
            (res) => {
              res.resume()
              resolve(res.statusCode)
            },
          )
          req.on('error', reject)
        })
        assert.equal(rebound, 421, p)
      }
      // Without an Origin either (a local program): the controls simply are not there.
      assert.equal((await fetch(`${cli.url}/__test/reset`, { method: 'POST' })).status, 404)
      const write = await call('POST', TASKS, {
        as: demo.token,
        url: cli.url,
        headers: foreign,
        raw: JSON.stringify({ name: '别站写入', status: 'PENDING' }),
      })
      assert.equal(write.status, 403)
      const logout = await call('POST', '/pro/system/user/logout', {
        as: demo.token,
        url: cli.url,
        headers: { Origin: FOREIGN },
      })
      assert.equal(logout.status, 403)
      const after = (await call('GET', `${TASKS}list`, { as: demo.token, url: cli.url })).body.data
      assert.equal(after.length, before, 'nothing wiped, nothing added, still signed in')
      // The page's own origins still write.
      for (const origin of [cli.url, 'orvela://app']) {
        const own = await call('POST', TASKS, {
          as: demo.token,
          url: cli.url,
          headers: { Origin: origin },
          body: { name: `来自 ${origin}`, status: 'PENDING' },
        })
        assert.equal(own.status, 200, origin)
      }
    } finally {
      await cli.stop()
    }
  }),
)

test('a test control refuses other origins and bodies not sent as JSON even when it is served', async () => {
  service.store.seed('/personaltask/task/', [{ id: 'kept', name: '留着', status: 'PENDING' }])
  const foreign = await fetch(`${service.url}/__test/reset`, {
    method: 'POST',
    headers: { Origin: FOREIGN, 'Content-Type': 'text/plain' },
  })
  assert.equal(foreign.status, 403)
  const asText = await fetch(`${service.url}/__test/clock`, {
    method: 'POST',
    body: JSON.stringify({ time: '2030-01-01 00:00:00' }),
  })
  assert.equal(asText.status, 400)
  assert.notEqual(service.clock.today(), '2030-01-01')
  assert.deepEqual(
    service.store.all('/personaltask/task/').map((t) => t.id),
    ['kept'],
  )
})

test(
  'kill -9 during a burst of writes loses no acknowledged record',
  withHome(async (home) => {
    let cli = await startCommandLine(home)
    const { token: session } = await signInOver(cli.url)
    const acknowledged = []
    let failures = 0
    const writer = async (n) => {
      for (let i = 0; ; i += 1) {
        try {
          const res = await call('POST', TASKS, {
            as: session,
            url: cli.url,
            body: { name: `突发 ${n}-${i}`, status: 'PENDING' },
          })
          if (res.status !== 200) throw new Error(`status ${res.status}`)
          acknowledged.push(res.body.data.id)
        } catch {
          failures += 1
          return
        }
      }
    }
    const writers = Array.from({ length: 8 }, (_, n) => writer(n))
    await waitUntil(() => acknowledged.length >= 150, { timeout: 30000, message: 'writes acknowledged' })
    await cli.stop('SIGKILL')
    await Promise.all(writers)
    assert.equal(failures, 8, 'every writer saw the service go away')
    cli = await startCommandLine(home)
    try {
      const again = await signInOver(cli.url)
      const stored = new Set(
        (await call('GET', `${TASKS}list`, { as: again.token, url: cli.url })).body.data.map((t) => t.id),
      )
      const lost = acknowledged.filter((id) => !stored.has(id))
      assert.deepEqual(lost, [], `${lost.length} of ${acknowledged.length} acknowledged tasks lost`)
    } finally {
      await cli.stop()
    }
  }),
)

test(
  'an earlier JSON data file is taken over once and kept aside; a damaged database is set aside',
  withHome(async (home) => {
    const folder = path.join(home, 'orvela')
    fs.mkdirSync(folder, { recursive: true })
    const legacy = path.join(folder, 'stand-in-service.json')
    const records = {
      '/system/user/': [
        { id: 'u-demo', account: 'demo', name: '旧名字', status: 'NORMAL', forceChangePasswordFlag: 'NO' },
      ],
      '/__grants/': [{ id: 'u-demo', administrator: true }],
      '/personaltask/task/': [{ id: 'old-1', name: '旧文件里的任务', status: 'PENDING', ownerId: 'u-demo' }],
    }
    fs.writeFileSync(legacy, JSON.stringify({ format: 1, records, sessions: [['old-token', 'u-demo']] }))
    let cli = await startCommandLine(home)
    try {
      const tasks = (await call('GET', `${TASKS}list`, { as: 'old-token', url: cli.url })).body.data
      assert.deepEqual(
        tasks.map((t) => t.name),
        ['旧文件里的任务'],
        'records and the session taken over, no demo on top',
      )
      assert.equal(
        (await call('POST', TASKS, { as: 'old-token', url: cli.url, body: { name: '迁移后新增', status: 'PENDING' } }))
          .status,
        200,
      )
    } finally {
      await cli.stop()
    }
    const names = fs.readdirSync(folder)
    assert.equal(names.includes('stand-in-service.json'), false)
    assert.equal(names.filter((n) => n.startsWith('stand-in-service.json.migrated-')).length, 1)
    cli = await startCommandLine(home)
    try {
      const tasks = (await call('GET', `${TASKS}list`, { as: 'old-token', url: cli.url })).body.data
      assert.deepEqual(
        tasks.map((t) => t.name),
        ['旧文件里的任务', '迁移后新增'],
        'taken over once, kept since',
      )
    } finally {
      await cli.stop()
    }
    const database = path.join(folder, 'stand-in-service.sqlite')
    for (const extra of ['-wal', '-shm']) fs.rmSync(database + extra, { force: true })
    fs.writeFileSync(database, 'not a database at all, but long enough to look like a header of one')
    cli = await startCommandLine(home)
    try {
      const demo = await signInOver(cli.url)
      assert.ok(
        (await call('GET', `${TASKS}list`, { as: demo.token, url: cli.url })).body.data.length > 10,
        'started again from the demo',
      )
    } finally {
      await cli.stop()
    }
    const aside = fs
      .readdirSync(folder)
      .filter((n) => n.startsWith('stand-in-service.sqlite.damaged-') && !/-(wal|shm)$/.test(n))
    assert.equal(aside.length, 1)
    assert.match(fs.readFileSync(path.join(folder, aside[0]), 'utf8'), /^not a database/)
  }),
)

test('a body nested 20,000 deep is refused and the service lives', async () => {
  const deep = '{"name":"深","status":"PENDING","remark":' + '['.repeat(20000) + ']'.repeat(20000) + '}'
  assert.ok(deep.length > 40000)
  const res = await call('POST', TASKS, { raw: deep })
  assert.equal(res.status, 400)
  assert.match(res.body.message, /嵌套过深/)
  assert.equal(service.store.all('/personaltask/task/').length, 0)
  assert.equal((await call('GET', `${TASKS}list`)).status, 200)
})

async function register(account) {
  const res = await call('POST', '/pro/system/user/register', {
    as: null,
    body: { account, password: 'Pw#12345', checkPassword: 'Pw#12345' },
  })
  assert.equal(res.status, 200)
  const q = new URLSearchParams({ username: account, password: 'Pw#12345' })
  return (await call('POST', `/pro/system/user/login?${q}`, { as: null })).body.data
}

test('a self-registered account holds no administration codes and is refused administration', async () => {
  service.store.seed('/system/param/', [
    { id: 'p1', paramKey: 'site.name', paramName: '站点名称', paramValue: 'Orvela' },
  ])
  service.store.seed('/system/log/', [{ id: 'l1', content: '登录' }])
  service.store.seed('/support/notice/', [{ id: 'n1', title: '草稿', content: 'x', status: 'DISABLED' }])
  const newcomer = await register('newcomer')
  assert.equal(
    newcomer.menuPermission.some((node) => node.path === '/system'),
    false,
  )
  assert.equal(
    newcomer.buttonPermission.some((code) => /^system:/.test(code)),
    false,
  )
  assert.ok(newcomer.buttonPermission.includes('personaltask:task:add'))
  const cases = [
    // [what, method, path, body]
    ['disable another account', 'PUT', '/pro/system/user/u-demo/disable'],
    [
      'change another account',
      'PUT',
      '/pro/system/user/',
      { id: 'u-demo', account: 'demo', name: '改名', status: 'NORMAL' },
    ],
    ['publish a notice', 'POST', '/pro/support/notice/', { title: '公告', content: 'x', status: 'NORMAL' }],
    ['enable a notice draft', 'PUT', '/pro/support/notice/n1/enable'],
    [
      'change a parameter',
      'PUT',
      '/pro/system/param/',
      { id: 'p1', paramKey: 'site.name', paramName: '站点名称', paramValue: '别的' },
    ],
    ['read the users', 'GET', '/pro/system/user/page'],
    ['read a user', 'GET', '/pro/system/user/u-demo'],
    ['read the operation log', 'GET', '/pro/system/log/page'],
    ['copy users', 'POST', '/pro/system/user/u-demo,'],
    ['add a holiday', 'POST', '/pro/system/holiday/', { holidayDate: '2026-12-25', dayType: 'HOLIDAY', name: '假' }],
  ]
  const snapshot = () =>
    JSON.stringify(
      ['/system/user/', '/system/param/', '/support/notice/', '/system/holiday/'].map((f) => service.store.all(f)),
    )
  const start = snapshot()
  for (const [what, method, p, body] of cases) {
    const res = await call(method, p, { as: newcomer.token, body })
    assert.deepEqual([res.status, res.body.message], [403, '您没有权限访问此资源'], what)
    assert.equal(snapshot(), start, what)
  }
  // what every user needs still answers the newcomer, and the administrator may do the above
  for (const p of [
    '/pro/support/notice/viewList',
    '/pro/system/dictionaryType/getItem?code=TaskStatus',
    '/pro/system/userProfile/',
    '/pro/system/holiday/calendar?start=2026-12-01&end=2026-12-31',
  ]) {
    assert.equal((await call('GET', p, { as: newcomer.token })).status, 200, p)
  }
  assert.equal(
    (await call('POST', TASKS, { as: newcomer.token, body: { name: '我的', status: 'PENDING' } })).status,
    200,
  )
  assert.equal((await call('POST', '/pro/system/user/logout', { as: newcomer.token })).status, 200)
  assert.equal((await call('GET', '/pro/system/user/page')).status, 200)
  assert.equal(
    (
      await call('PUT', '/pro/system/param/', {
        body: { id: 'p1', paramKey: 'site.name', paramName: '站点名称', paramValue: '别的' },
      })
    ).status,
    200,
  )
  assert.equal((await call('PUT', '/pro/system/user/u-demo/disable')).status, 200)
})

test("deleting or copying another user's record answers 记录不存在 and changes nothing", async () => {
  const newcomer = await register('newcomer')
  const demoTask = (await call('POST', TASKS, { body: { name: '演示的任务', status: 'PENDING' } })).body.data
  const own = (await call('POST', TASKS, { as: newcomer.token, body: { name: '自己的', status: 'PENDING' } })).body.data
  const before = JSON.stringify(service.store.all('/personaltask/task/'))
  for (const [method, p] of [
    ['DELETE', `${TASKS}${demoTask.id}`],
    ['DELETE', `${TASKS}${own.id},${demoTask.id},`],
    ['POST', `${TASKS}${demoTask.id},`],
    ['POST', `${TASKS}${demoTask.id}/addSingleByCopy`],
  ]) {
    const res = await call(method, p, { as: newcomer.token })
    assert.deepEqual([res.status, res.body.message], [400, '记录不存在'], `${method} ${p}`)
  }
  assert.equal(JSON.stringify(service.store.all('/personaltask/task/')), before)
})

test('every route of a family without an entity part asks for a button code, writes included', async () => {
  const newcomer = await register('newcomer')
  // "/pro/ops/", "/pro/ops/:id", "/pro/ops/page": the segment after the module is no entity
  const entityless = service.routeTable().filter(({ pattern }) => {
    if (typeof pattern !== 'string') return false
    const [, module, second] = pattern.split('/').filter(Boolean)
    return isSharedModule(module) && (!second || second.startsWith(':') || service.records.type(`/${module}/`) !== null)
  })
  for (const write of ['POST /pro/ops/', 'PUT /pro/ops/', 'DELETE /pro/ops/:ids'])
    assert.ok(
      entityless.some(({ method, pattern }) => `${method} ${pattern}` === write),
      write,
    )
  service.store.seed('/ops/', [{ id: 'r1', name: '管理员的记录' }])
  for (const { method, pattern } of entityless) {
    const p = pattern.replace(/:\w+/g, 'r1')
    const body = method === 'GET' || method === 'DELETE' ? undefined : { id: 'r1', name: 'x'.repeat(500 * 1024) }
    const refused = await call(method, p, { as: newcomer.token, body })
    assert.deepEqual([refused.status, refused.body.message], [403, NO_PERMISSION], `${method} ${pattern}`)
  }
  assert.deepEqual(service.store.all('/ops/'), [{ id: 'r1', name: '管理员的记录' }])
  // the administrator holds the code: the same routes answer them
  const renamed = await call('PUT', '/pro/ops/', { body: { id: 'r1', name: '改名' } })
  assert.deepEqual([renamed.status, renamed.body.data.name], [200, '改名'])
  assert.equal((await call('POST', '/pro/ops/', { body: { name: '新记录' } })).status, 200)
})

test('a body field of the wrong kind is refused with 400 naming it, on every add and modify of every family', async () => {
  service.seedSystem()
  const unreadable = { toString: 'EQ' } // no text can be made of it
  const administrator = service.userOfToken(token)
  const cases = []
  for (const [family, type] of service.records.types) {
    const fields = ['id', ...Object.keys(type.options.schema?.properties ?? {})]
    for (const [operation, method] of [
      ['add', 'POST'],
      ['modify', 'PUT'],
    ]) {
      // (a family no menu gives a code for answers 403 before it looks at the body)
      const reachable = service.permissions.allows(administrator, method, `/pro${family}`, { pattern: `/pro${family}` })
      if (!type.operations.has(operation) || !reachable) continue
      for (const field of fields) cases.push({ family, type, method, field })
    }
  }
  assert.ok(cases.length > 200, `${cases.length} cases`)
  for (const { family, type, method, field } of cases) {
    const body = method === 'PUT' && field !== 'id' ? { id: 'r1', [field]: unreadable } : { [field]: unreadable }
    const before = service.store.all(family)
    const res = await call(method, `/pro${family}`, { body })
    const name = type.options.labels?.[field] ?? FIELD_LABELS[field] ?? field
    const what = `${method} ${family} ${field}`
    // a field whose schema is {} takes any value (one the service fills in itself, like a goal's progress)
    const takesAnything = Object.keys(type.options.schema?.properties?.[field] ?? { id: true }).length === 0
    if (takesAnything) {
      assert.ok(res.status < 500, `${what}: ${res.status} ${res.body.message}`)
      continue
    }
    assert.deepEqual([what, res.status, res.body.message], [what, 400, `【${name}】格式不正确`])
    assert.deepEqual(service.store.all(family), before, what)
  }
  // lists and nested records too, and a path part that is no valid percent-encoding
  const nested = [
    ['POST', '/pro/review/review/', { actionItemList: { content: 'x' } }, '【行动项】格式不正确'],
    ['GET', '/pro/personaltask/task/%E0%A4%A', undefined, '路径中的【id】不是有效的编码'],
  ]
  for (const [method, p, body, message] of nested) {
    const res = await call(method, p, { body })
    assert.deepEqual([res.status, res.body.message], [400, message], p)
  }
})

/** The records, without the service's own usage log (which counts every answered request). */
const recordsOf = (store) => JSON.stringify(Object.entries(store.dump()).filter(([family]) => family !== '/__usage/'))

// A field path worth a try: a few levels deep (a record's list of records at most), and never a
// part that names what every object has (the sweep's own values are objects).
const isField = (path) => path.split('.').length <= 3 && path.split('.').every((part) => !(part in Object.prototype))

/** A body holding `value` at a field path the service logged as read ("fields.seriesId", "items.0.name"). */
function bodyWith(fieldPath, value) {
  const parts = fieldPath.split('.')
  const body = {}
  let at = body
  parts.forEach((part, i) => {
    if (i === parts.length - 1) at[part] = value
    else at = at[part] = /^\d+$/.test(parts[i + 1]) ? [] : {}
  })
  return body
}

test('every write route: a value of another kind in any field it reads, or a body that is no record, answers 400 and keeps nothing', async () => {
  service.seedSystem()
  // the fields of each family's demo records: what an add or modify copies before it reads them
  const demo = await startService()
  demo.seedDemo()
  const demoFields = new Map(
    [...demo.records.types.keys()].map((family) => [
      family,
      [...new Set(demo.store.all(family).flatMap((record) => Object.keys(record)))],
    ]),
  )
  await demo.close()
  const unconvertible = [{ toString: 1 }, { toString: 1, valueOf: 1 }]
  const otherKinds = [{}, [1, 2], 5, true]
  const notRecords = [
    ['a list', JSON.stringify([1, 2, 3])],
    ['a number', '5'],
    ['a JSON text', '"x"'],
    ['null', 'null'],
    ['XML', '<config><a>1</a></config>', 'application/xml'],
  ]
  const problems = []
  const send = async (method, p, raw, contentType = 'application/json') => {
    const before = recordsOf(service.store)
    const res = await call(method, p, { raw, headers: { 'Content-Type': contentType } })
    const entry = service.calls(method, p).at(-1)
    return { ...res, changed: recordsOf(service.store) !== before, reads: [...(entry.bodyReads ?? [])] }
  }
  let tried = 0
  for (const { method, pattern } of service.routeTable()) {
    if (method === 'GET' || typeof pattern !== 'string' || !pattern.startsWith('/pro/')) continue
    const p = pattern.replace(/:\w+/g, 'r1')
    const route = `${method} ${pattern}`
    const type = service.records.types.get(pattern.slice('/pro'.length))
    const addOrModify = Boolean(type) && (method === 'POST' || method === 'PUT')
    // the fields the route reads of an empty body, then those it reads once another one holds
    // something; an add or modify also every field its family's schema or demo records have
    token = service.signIn().token // an earlier route may have signed the session out
    const probe = await send(method, p, '{}')
    if (probe.status === 403) continue // no code of the demo account reaches it: its body is never read
    const read = [...new Set(probe.reads)].filter(isField)
    const copied = addOrModify
      ? [...Object.keys(type.options.schema?.properties ?? {}), ...(demoFields.get(type.serveUrl) ?? [])]
      : []
    const fields = [...new Set([...read, ...copied])]
    for (const field of fields) {
      for (const value of read.includes(field) ? [...unconvertible, ...otherKinds] : unconvertible) {
        const res = await send(method, p, JSON.stringify(bodyWith(field, value)))
        tried += 1
        for (const more of res.reads.filter(isField)) if (!fields.includes(more)) fields.push(more) && read.push(more)
        const what = `${route} ${field}=${JSON.stringify(value)}: ${res.status} ${res.body.message}`
        if (res.status >= 500) problems.push(what)
        else if (res.changed && (res.status >= 400 || unconvertible.includes(value))) problems.push(`${what} (kept)`)
      }
    }
    // a route that reads fields takes a record: anything else is refused before it is read
    if (!read.length && !addOrModify) continue
    for (const [kind, raw, contentType] of notRecords) {
      const res = await send(method, p, raw, contentType)
      tried += 1
      if (res.status !== 400 || res.changed) problems.push(`${route} ${kind}: ${res.status} ${res.body.message}`)
    }
  }
  assert.ok(tried > 500, `${tried} requests`)
  assert.deepEqual(problems, [])
  // a route open without a session reads its body the same way
  const res = await call('POST', '/pro/system/user/register', {
    body: { account: { toString: 1 }, password: 'x' },
    as: null,
  })
  assert.deepEqual([res.status, res.body.message], [400, '【账号】格式不正确'])
})

test('record bodies: display names are ignored, fields no record has are refused, text is not JSON', async () => {
  const category = (await call('POST', '/pro/mconfig/taskCategory/', { body: { name: '工作' } })).body.data
  const task = (await call('POST', TASKS, { body: { name: '写周报', status: 'PENDING', category: category.id } })).body
    .data
  assert.equal(task.categoryName, '工作')
  // a whole record sent back with its shown names
  const res = await call('PUT', TASKS, { body: { ...task, name: '写月报', categoryName: '页面改的', statusName: 'x' } })
  assert.equal(res.status, 200)
  assert.equal(res.body.data.categoryName, '工作')
  const stored = service.store.get('/personaltask/task/', task.id)
  assert.deepEqual([stored.name, 'categoryName' in stored, 'statusName' in stored], ['写月报', false, false])
  const before = JSON.stringify(service.store.all('/personaltask/task/'))
  for (const [what, method, body, headers] of [
    ['an unknown field on add', 'POST', { name: 'x', status: 'PENDING', isAdmin: true }],
    ['an unknown field on modify', 'PUT', { id: task.id, ownerName: 'x', __proto__x: 1 }],
    ['a JSON text sent as text/plain', 'POST', { name: '纯文本', status: 'PENDING' }, { 'Content-Type': 'text/plain' }],
  ]) {
    const refused = await call(method, TASKS, { body, headers })
    assert.equal(refused.status, 400, what)
    assert.match(refused.body.message, headers ? /一条记录/ : /不支持的字段/, what)
    assert.equal(JSON.stringify(service.store.all('/personaltask/task/')), before, what)
  }
})

const PNG = Buffer.from(
  '89504e470d0a1a0a0000000d4948445200000001000000010806000000' +
    '1f15c4890000000d49444154789c6360000000000200015e2ff0d40000000049454e44ae426082',
  'hex',
)
const SVG = Buffer.from('<svg xmlns="http://www.w3.org/2000/svg" onload="alert(1)"><script>alert(2)</script></svg>')

async function upload(name, type, bytes, { image = false } = {}) {
  const form = new FormData()
  if (image) {
    form.set('image', new Blob([bytes], { type }), name)
    return call('POST', '/pro/support/attachment/uploadImage', { raw: form, headers: { 'Content-Type': undefined } })
  }
  for (const [k, v] of Object.entries({
    chunkNumber: 1,
    totalChunks: 1,
    identifier: `id-${name}`,
    totalSize: bytes.length,
  }))
    form.set(k, String(v))
  form.set('file', new Blob([bytes], { type }), name)
  return call('POST', '/pro/support/attachment/uploadChunk?entityId=t1&entityType=task', {
    raw: form,
    headers: { 'Content-Type': undefined },
  })
}

test('uploaded files are served so that they cannot run on the page origin', async (t) => {
  const cases = [
    // [name, type claimed, bytes, disposition, content type served]
    ['drawing.svg', 'image/svg+xml', SVG, 'attachment', 'image/svg+xml'],
    ['page.html', 'text/html', Buffer.from('<script>alert(1)</script>'), 'attachment', 'text/html'],
    ['季度报告.txt', 'text/plain', Buffer.from('正文'), 'attachment', 'text/plain'],
  ]
  for (const [name, type, bytes, disposition, served] of cases) {
    await t.test(name, async () => {
      const added = await upload(name, type, bytes)
      assert.equal(added.status, 200)
      assert.equal(added.body.data.name, name, 'the name keeps its characters')
      const file = await call('GET', `/pro/support/attachment/${added.body.data.id}/download`)
      assert.equal(file.headers.get('x-content-type-options'), 'nosniff')
      assert.equal(file.headers.get('content-security-policy'), "default-src 'none'")
      assert.equal(
        file.headers.get('content-disposition'),
        `${disposition}; filename*=UTF-8''${encodeURIComponent(name)}`,
      )
      assert.equal(file.headers.get('content-type'), served)
      assert.deepEqual(file.body, bytes)
    })
  }
  await t.test('editor images: raster only, by their bytes', async () => {
    for (const [name, type, bytes] of [
      ['x.svg', 'image/svg+xml', SVG],
      ['fake.png', 'image/png', Buffer.from('<html><script>alert(1)</script></html>')],
    ]) {
      const res = await upload(name, type, bytes, { image: true })
      assert.equal(res.status, 400, name)
    }
    const png = await upload('dot.png', 'image/png', PNG, { image: true })
    assert.equal(png.status, 200)
    const shown = await fetch(`${service.url}/pro/support/attachment/${png.body.data}/getImage`)
    assert.deepEqual(
      [shown.status, shown.headers.get('content-type'), shown.headers.get('x-content-type-options')],
      [200, 'image/png', 'nosniff'],
    )
    assert.match(shown.headers.get('content-disposition'), /^inline;/)
  })
  await t.test('an SVG attachment is never shown as an image', async () => {
    const added = await upload('drawing.svg', 'image/svg+xml', SVG)
    assert.equal((await fetch(`${service.url}/pro/support/attachment/${added.body.data.id}/getImage`)).status, 404)
  })
})

test('a 413 answer reaches a client that is still sending', async () => {
  // A service of its own, so that the upload does not go over a kept-alive connection that the
  // service may be closing as idle just then.
  const own = await startService()
  try {
    const res = await fetch(`${own.url}/pro/support/attachment/uploadChunk`, {
      method: 'POST',
      headers: { 'X-Token': own.signIn().token, 'Content-Type': 'multipart/form-data; boundary=x' },
      body: new Uint8Array(40 * 1024 * 1024),
    }).catch((error) => {
      throw new Error(`no answer: ${error.cause?.code || ''} ${error.cause?.message || error.message}`)
    })
    assert.equal(res.status, 413)
    assert.match((await res.json()).message, /请求体过大/)
  } finally {
    await own.close()
  }
})

/** A one-chunk upload of `bytes` as `name`, with extra form fields, under the record `target`. */
async function attach(target, name, bytes, { as = token, fields = {}, chunks = 1 } = {}) {
  const form = new FormData()
  for (const [k, v] of Object.entries({
    chunkNumber: 1,
    totalChunks: chunks,
    identifier: `id-${name}`,
    totalSize: bytes.length,
    ...fields,
  }))
    form.set(k, String(v))
  form.set('file', new Blob([bytes], { type: 'text/plain' }), name)
  const q = new URLSearchParams(target)
  return call('POST', `/pro/support/attachment/uploadChunk?${q}`, {
    as,
    raw: form,
    headers: { 'Content-Type': undefined },
  })
}

const LONG_STEM = 'a'.repeat(5000)
// [the name as sent, the name stored]
const ATTACHMENT_NAMES = [
  ['../../../../tmp/x', 'x'],
  ['..\\..\\win.ini', 'win.ini'],
  ['/etc/passwd', 'passwd'],
  ['报告/', ''],
  ['..', ''],
  ['照片\u202egnp.exe', '照片gnp.exe'],
  ['\u200e左\u200f右\u2066隔\u2069离\u061c.txt', '左右隔离.txt'],
  ['line\nbreak\u0000.txt', 'linebreak.txt'],
  [`${LONG_STEM}.txt`, `${'a'.repeat(NAME_BYTES - 4)}.txt`],
  ['任'.repeat(100) + '.xlsx', '任'.repeat(83) + '.xlsx'], // 3 bytes each: 249 + 5
  ['😀'.repeat(70), '😀'.repeat(63)], // never half a character
  [`${'b'.repeat(300)}.${'c'.repeat(40)}`, 'b'.repeat(255)], // a tail that long is no extension
  ['季度报告.txt', '季度报告.txt'],
]

test("an attachment's name is the upload's last path part, without direction marks, within a file system's length", async () => {
  for (const [sent, stored] of ATTACHMENT_NAMES) assert.equal(attachmentName(sent), stored, JSON.stringify(sent))
  assert.ok(ATTACHMENT_NAMES.every(([, stored]) => Buffer.byteLength(stored) <= NAME_BYTES))
  // every way a name arrives: the part header, the upload's filename field, a merge, a change of the record
  const target = { entityId: 't1', entityType: 'task' }
  const ways = {
    'part header': (name) => attach(target, name, Buffer.from('x')),
    'filename field': (name) => attach(target, 'plain.txt', Buffer.from('x'), { fields: { filename: name } }),
    merge: async (name) => {
      const identifier = `merge-${Math.random()}`
      for (const chunkNumber of [1, 2])
        await attach(target, 'part.bin', Buffer.from('x'), { chunks: 2, fields: { chunkNumber, identifier } })
      return call('POST', '/pro/support/attachment/mergeChunks', {
        body: { identifier, filename: name, entityId: 't1' },
      })
    },
    rename: async (name) => {
      const { id } = (await attach(target, 'before.txt', Buffer.from('x'))).body.data
      return call('PUT', '/pro/support/attachment/', { body: { id, name } })
    },
  }
  for (const [way, send] of Object.entries(ways)) {
    for (const [sent, stored] of [ATTACHMENT_NAMES[0], ATTACHMENT_NAMES[5], ATTACHMENT_NAMES[8]]) {
      const res = await send(sent)
      assert.equal(res.status, 200, `${way} ${sent}`)
      assert.equal(
        service.store.get('/support/attachment/', res.body.data.id).name,
        stored,
        `${way} ${sent.slice(0, 40)}`,
      )
    }
  }
})

test("a media download's file name is its whole title, separators turned harmless, otherwise as an attachment's", async () => {
  const video = 'BV1xx411c7mD'
  const cases = [
    // [title sent, file name in the answer]
    [`示例视频 ${video}`, `示例视频 ${video}.mp4`],
    ['照片\u202e4pm.exe', '照片4pm.exe.mp4'],
    ['\u200e左\u2066右\u2069', '左右.mp4'],
    ['第一行\n第二行\u0000', '第一行第二行.mp4'],
    ['../../etc/passwd', '.._.._etc_passwd.mp4'],
    ['Vue3/React 对比 上集', 'Vue3_React 对比 上集.mp4'],
    ['a\\b', 'a_b.mp4'],
    ['a'.repeat(300), `${'a'.repeat(NAME_BYTES - 4)}.mp4`],
    ['', `${video}.mp4`],
  ]
  for (const [title, name] of cases) {
    const query = new URLSearchParams({ url: `https://media.stand-in.invalid/${video}/video.mp4`, title })
    const res = await fetch(`${service.url}/pro/contentextraction/shortVedioContentExtraction/downloadVideo?${query}`, {
      headers: { 'X-Token': token },
    })
    assert.equal(res.status, 200, JSON.stringify(title))
    const disposition = res.headers.get('content-disposition')
    assert.equal(decodeURIComponent(/filename\*=UTF-8''(.+)$/.exec(disposition)[1]), name, JSON.stringify(title))
  }
})

test('a reader sees only the published notices of its scope, through every notice endpoint', async () => {
  service.store.seed('/support/notice/', [
    { id: 'n-pub', title: '全员通告', content: 'x', status: 'NORMAL', publishScope: '', topFlag: 'NO' },
    { id: 'n-draft', title: '草稿', content: 'x', status: 'DISABLED', publishScope: '', topFlag: 'NO' },
    { id: 'n-scope', title: '别的部门', content: 'x', status: 'NORMAL', publishScope: 'org-elsewhere', topFlag: 'NO' },
  ])
  const reader = await register('reader1')
  assert.equal(
    reader.buttonPermission.some((code) => code.startsWith('support:notice:')),
    false,
    'no code of the notice administration',
  )
  for (const p of ['page', 'list', 'n-draft', 'n-scope', 'n-pub', 'init']) {
    const res = await call('GET', `/pro/support/notice/${p}`, { as: reader.token })
    assert.deepEqual([res.status, res.body.message], [403, '您没有权限访问此资源'], p)
  }
  const titles = (res) => (res.body.data.records || res.body.data).map((n) => n.id)
  assert.deepEqual(titles(await call('GET', '/pro/support/notice/viewList', { as: reader.token })), ['n-pub'])
  assert.deepEqual(titles(await call('GET', '/pro/support/notice/portlet', { as: reader.token })), ['n-pub'])
  for (const id of ['n-draft', 'n-scope']) {
    assert.equal((await call('GET', `/pro/support/notice/${id}/view`, { as: reader.token })).status, 400, id)
    assert.equal((await call('PUT', `/pro/support/notice/${id}/updateReadCount`, { as: reader.token })).status, 400, id)
  }
  assert.equal((await call('GET', '/pro/support/notice/n-pub/view', { as: reader.token })).body.data.title, '全员通告')
  // the administrator still lists and opens every notice
  assert.deepEqual(titles(await call('GET', '/pro/support/notice/page')).sort(), ['n-draft', 'n-pub', 'n-scope'])
  assert.equal((await call('GET', '/pro/support/notice/n-draft')).status, 200)
})

test('a notice title longer than a line is refused before it reaches any reader', async () => {
  const long = await call('POST', '/pro/support/notice/', { body: { title: '长'.repeat(201), content: 'x' } })
  assert.deepEqual([long.status, long.body.message], [400, '【标题】不能超过 200 个字符'])
  assert.deepEqual([service.store.all('/support/notice/'), service.store.all('/notification/systemMessage/')], [[], []])
  const longest = await call('POST', '/pro/support/notice/', { body: { title: '长'.repeat(200), content: 'x' } })
  assert.equal(longest.status, 200, longest.body.message)
  assert.equal(service.store.all('/notification/systemMessage/').length, 1)
})

test("only a notice's administrators attach files to it; every reader sees theirs", async () => {
  service.store.seed('/support/notice/', [
    { id: 'n-pub', title: '全员通告', content: 'x', status: 'NORMAL', publishScope: '', topFlag: 'NO' },
  ])
  const writer = await register('writer1')
  const reader = await register('reader2')
  const target = { entityId: 'n-pub', entityType: 'notice', moduleCode: 'support' }
  const own = (
    await attach({ entityId: 't1', entityType: 'task' }, '自己的.txt', Buffer.from('mine'), { as: writer.token })
  ).body.data
  const attempts = [
    ['upload one chunk', () => attach(target, '冒充.txt', Buffer.from('fake'), { as: writer.token })],
    [
      'upload the first of two chunks',
      () => attach(target, '冒充2.txt', Buffer.from('fake'), { as: writer.token, chunks: 2 }),
    ],
    [
      'move an own file under the notice',
      () => call('PUT', '/pro/support/attachment/', { as: writer.token, body: { id: own.id, ...target } }),
    ],
    [
      'add a record naming the notice',
      () => call('POST', '/pro/support/attachment/', { as: writer.token, body: { name: '空的.txt', ...target } }),
    ],
    [
      'a notice not saved yet',
      () => attach({ ...target, entityId: 'n999' }, '抢先.txt', Buffer.from('early'), { as: writer.token }),
    ],
  ]
  for (const [what, attempt] of attempts) {
    const res = await attempt()
    assert.deepEqual([res.status, res.body.message], [403, '您没有权限访问此资源'], what)
  }
  assert.deepEqual(
    service.store.all('/support/attachment/').map((a) => [a.name, a.entityType]),
    [['自己的.txt', 'task']],
    'nothing stored under a notice',
  )
  // a file a reader had put under the notice before (older data) is not shown to the others
  service.store.put('/support/attachment/', {
    id: 'old-1',
    name: '旧的.txt',
    entityId: 'n-pub',
    entityType: 'notice',
    ownerId: service.store.all('/system/user/').find((u) => u.account === 'writer1').id,
  })
  const listed = async (as) =>
    (await call('GET', '/pro/support/attachment/list?entityId=n-pub', { as })).body.data.map((a) => a.name)
  assert.deepEqual(await listed(reader.token), [])
  // the administrator attaches, and every reader lists and downloads it
  const added = await attach(target, '值班表.txt', Buffer.from('周一 张三'))
  assert.equal(added.status, 200)
  assert.deepEqual(await listed(reader.token), ['值班表.txt'])
  const file = await call('GET', `/pro/support/attachment/${added.body.data.id}/download`, { as: reader.token })
  assert.equal(file.body.toString(), '周一 张三')
})

test('form fields of an upload never replace the bytes or the type the service takes from the file', async () => {
  for (const chunks of [1, 2]) {
    const name = `清单${chunks}.txt`
    const fields = { mimeType: 'image/png', data: 'AAAA', length: 1, size: '1B' }
    let res = await attach({ entityId: 't1', entityType: 'task' }, name, Buffer.from('第一段'), { fields, chunks })
    assert.equal(res.status, 200)
    if (chunks === 2) {
      const form = new FormData()
      for (const [k, v] of Object.entries({ chunkNumber: 2, totalChunks: 2, identifier: `id-${name}`, ...fields }))
        form.set(k, String(v))
      form.set('file', new Blob([Buffer.from('第二段')], { type: 'text/plain' }), name)
      assert.equal(
        (
          await call('POST', '/pro/support/attachment/uploadChunk', {
            raw: form,
            headers: { 'Content-Type': undefined },
          })
        ).status,
        200,
      )
      res = await call('POST', '/pro/support/attachment/mergeChunks', {
        body: { identifier: `id-${name}`, filename: name, type: 'text/plain', entityId: 't1', ...fields },
      })
      assert.equal(res.status, 200)
    }
    const stored = res.body.data
    const expected = chunks === 2 ? '第一段第二段' : '第一段'
    assert.deepEqual([stored.mimeType, stored.length], ['text/plain', Buffer.byteLength(expected)], name)
    const file = await call('GET', `/pro/support/attachment/${stored.id}/download`)
    assert.equal(file.body.toString(), expected, name)
  }
})

test('habit templates: every user reads them, only administrators add, change or delete them', async () => {
  const TEMPLATE = '/pro/habit/template/'
  const water = { ...HABIT_TEMPLATES.find((t) => t.name === '喝水'), id: 'tpl-water' }
  service.store.seed('/habit/template/', [water])
  const user = await register('templateuser')
  assert.ok(user.buttonPermission.includes('habit:habitTemplate:query'))
  assert.deepEqual(
    user.buttonPermission.filter((code) => /^habit:habitTemplate:(add|modify|remove|addByCopy)$/.test(code)),
    [],
  )
  for (const p of ['list', 'listByCategory?category=HEALTH', 'page', 'tpl-water']) {
    const res = await call('GET', `${TEMPLATE}${p}`, { as: user.token })
    assert.equal(res.status, 200, p)
  }
  const before = JSON.stringify(service.store.all('/habit/template/'))
  for (const [what, method, p, body] of [
    ['rename', 'PUT', TEMPLATE, { ...water, name: '改掉' }],
    ['delete', 'DELETE', `${TEMPLATE}tpl-water`],
    ['add', 'POST', TEMPLATE, { ...water, id: undefined, name: '新的' }],
    ['copy', 'POST', `${TEMPLATE}tpl-water,`],
  ]) {
    const res = await call(method, p, { as: user.token, body })
    assert.deepEqual([res.status, res.body.message], [403, '您没有权限访问此资源'], what)
  }
  assert.equal(JSON.stringify(service.store.all('/habit/template/')), before)
  const renamed = await call('PUT', TEMPLATE, { body: { ...water, name: '多喝水' } })
  assert.equal(renamed.status, 200, renamed.body.message)
  assert.equal((await call('GET', `${TEMPLATE}tpl-water`, { as: user.token })).body.data.name, '多喝水')
})

/** One raw HTTP exchange over its own socket: the status line's code and the body as text. */
function rawExchange(port, text) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => socket.write(text))
    let got = ''
    const answer = () => {
      const end = got.indexOf('\r\n\r\n')
      if (end < 0) return null
      const head = got.slice(0, end)
      let body = got.slice(end + 4)
      // a chunked answer: its one chunk
      if (/transfer-encoding: chunked/i.test(head))
        body = body.replace(/^[0-9a-f]+\r\n/i, '').replace(/\r\n0\r\n\r\n$/, '')
      return {
        status: Number(got.split(' ')[1]),
        head,
        body: Buffer.from(body, 'latin1').toString('utf8'),
        answers: got.match(/^HTTP\/1\.1 /gm).length,
      }
    }
    socket.on('data', (d) => {
      got += d.toString('latin1')
      const end = got.indexOf('\r\n\r\n')
      const length = /content-length: (\d+)/i.exec(got)?.[1]
      if (end >= 0 && length !== undefined && Buffer.byteLength(got.slice(end + 4), 'latin1') >= Number(length)) {
        socket.destroy()
        resolve(answer())
      }
    })
    socket.on('error', reject)
    // an answer without a length ends with the connection
    socket.on('close', () => (answer() ? resolve(answer()) : reject(new Error(`closed after: ${got.slice(0, 200)}`))))
  })
}

test('the storage server answers what it cannot read with one 400 and goes on serving', async (t) => {
  const { storage } = service
  const form =
    '--b\r\nContent-Disposition: form-data; name="key"\r\n\r\nasr/x.mp3\r\n--b\r\nContent-Disposition: form-data; name="file"; filename="x.mp3"\r\n\r\nabc'
  const cases = [
    // [what, request text, status, body]
    [
      'a form without its closing boundary',
      `POST /upload HTTP/1.1\r\nHost: 127.0.0.1:${storage.port}\r\nContent-Type: multipart/form-data; boundary=b\r\nContent-Length: ${form.length}\r\nConnection: close\r\n\r\n${form}`,
      400,
      '表单无法解析',
    ],
    [
      'an object name that does not decode',
      `GET /object/%E0%A4%A HTTP/1.1\r\nHost: 127.0.0.1:${storage.port}\r\nConnection: close\r\n\r\n`,
      400,
      '对象名无法解码',
    ],
    [
      'a file announced over the limit',
      `POST /upload HTTP/1.1\r\nHost: 127.0.0.1:${storage.port}\r\nContent-Type: multipart/form-data; boundary=b\r\nContent-Length: ${200 * 1024 * 1024}\r\n\r\n--b\r\n`,
      413,
      `文件过大（上限 ${64 * 1024 * 1024} 字节）`,
    ],
    [
      'a target that names no path',
      `GET http://[/ HTTP/1.1\r\nHost: 127.0.0.1:${storage.port}\r\nConnection: close\r\n\r\n`,
      400,
      '无法读取的请求地址',
    ],
  ]
  for (const [what, text, status, body] of cases) {
    await t.test(what, async () => {
      const res = await rawExchange(storage.port, text)
      assert.deepEqual([res.status, res.body, res.answers], [status, body, 1])
      // and the server is still there
      assert.equal((await fetch(`${storage.url}/object/none`)).status, 404)
    })
  }
  await t.test('the same form to the service itself', async () => {
    const res = await rawExchange(
      service.port,
      `POST /pro/support/attachment/uploadChunk HTTP/1.1\r\nHost: 127.0.0.1:${service.port}\r\nX-Token: ${token}\r\nContent-Type: multipart/form-data; boundary=b\r\nContent-Length: ${form.length}\r\nConnection: close\r\n\r\n${form}`,
    )
    assert.deepEqual([res.status, res.answers], [400, 1])
    assert.match(JSON.parse(res.body).message, /无法解析的上传请求/)
    assert.equal((await call('GET', `${TASKS}list`)).status, 200)
  })
  await t.test('a file over the limit sent without announcing its length', async () => {
    const chunk = new Uint8Array(1024 * 1024)
    let sent = 0
    const body = new ReadableStream({
      pull(controller) {
        if (sent === 0)
          controller.enqueue(
            new TextEncoder().encode('--b\r\nContent-Disposition: form-data; name="file"; filename="big.mp3"\r\n\r\n'),
          )
        sent += 1
        if (sent > 80) controller.close()
        else controller.enqueue(chunk)
      },
    })
    const res = await fetch(`${storage.url}/upload`, {
      method: 'POST',
      headers: { 'Content-Type': 'multipart/form-data; boundary=b' },
      body,
      duplex: 'half',
    })
    assert.deepEqual([res.status, await res.text()], [413, `文件过大（上限 ${64 * 1024 * 1024} 字节）`])
    assert.equal(storage.objects.size, 0)
  })
  await t.test('uploads from another site are refused, as by the service', async () => {
    const credentials = storage.credentialsFor('asr/foreign.mp3')
    for (const headers of [{ Origin: FOREIGN }, { 'Sec-Fetch-Site': 'cross-site' }]) {
      const upload = new FormData()
      for (const [k, v] of [
        ['key', credentials.key],
        ['policy', credentials.policy],
        ['OSSAccessKeyId', credentials.accessKeyId],
        ['success_action_status', '200'],
        ['signature', credentials.signature],
      ])
        upload.set(k, v)
      upload.set('file', new Blob([Buffer.from('abc')]), 'foreign.mp3')
      const res = await fetch(credentials.host, { method: 'POST', headers, body: upload })
      assert.deepEqual([res.status, await res.text()], [403, '拒绝来自其他网站的请求'], JSON.stringify(headers))
    }
    assert.equal(storage.objects.size, 0)
    // the page's own origin still uploads
    const upload = new FormData()
    for (const [k, v] of [
      ['key', credentials.key],
      ['policy', credentials.policy],
      ['OSSAccessKeyId', credentials.accessKeyId],
      ['success_action_status', '200'],
      ['signature', credentials.signature],
    ])
      upload.set(k, v)
    upload.set('file', new Blob([Buffer.from('abc')]), 'foreign.mp3')
    assert.equal(
      (await fetch(credentials.host, { method: 'POST', headers: { Origin: service.url }, body: upload })).status,
      200,
    )
  })
})

// Raw WebSocket frames, written and read by hand so that a test can send what no client library would.
/** A client frame: FIN, reserved bits, opcode, length, and the payload masked unless `masked` is false. */
function frame({ opcode = 0x1, payload = Buffer.alloc(0), rsv = 0, masked = true } = {}) {
  const data = Buffer.isBuffer(payload) ? payload : Buffer.from(payload)
  const length =
    data.length < 126
      ? Buffer.from([data.length])
      : data.length < 65536
        ? Buffer.from([126, data.length >> 8, data.length & 0xff])
        : Buffer.concat([Buffer.from([127]), Buffer.alloc(4), Buffer.from([0, 0, 0, 0])])
  if (data.length >= 65536) length.writeUInt32BE(data.length, 5)
  length[0] |= masked ? 0x80 : 0
  const head = Buffer.from([0x80 | (rsv << 4) | opcode])
  if (!masked) return Buffer.concat([head, length, data])
  const key = Buffer.from([0x37, 0xfa, 0x21, 0x3d])
  const body = Buffer.from(data.map((byte, i) => byte ^ key[i % 4]))
  return Buffer.concat([head, length, key, body])
}

/** The frames a server sent (unmasked): [{opcode, payload}], and the bytes left over. */
function framesIn(bytes) {
  const frames = []
  let at = 0
  while (at + 2 <= bytes.length) {
    let length = bytes[at + 1] & 0x7f
    let start = at + 2
    if (length === 126) {
      length = bytes.readUInt16BE(at + 2)
      start = at + 4
    } else if (length === 127) {
      length = Number(bytes.readBigUInt64BE(at + 2))
      start = at + 10
    }
    if (start + length > bytes.length) break
    frames.push({ opcode: bytes[at] & 0x0f, payload: bytes.subarray(start, start + length) })
    at = start + length
  }
  return frames
}

/** A raw socket upgraded to the WebSocket: `send(bytes)`, `closed` (the frames the server sent until it closed). */
async function rawSocket(url) {
  const { port } = new URL(url)
  const socket = net.connect(Number(port), '127.0.0.1')
  let received = Buffer.alloc(0)
  const closed = new Promise((resolve) => socket.once('close', () => resolve(framesIn(received))))
  socket.on('error', () => {})
  await new Promise((resolve) => socket.once('connect', resolve))
  socket.write(
    'GET /pro/webSocket HTTP/1.1\r\n' +
      `Host: 127.0.0.1:${port}\r\n` +
      'Connection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n' +
      'Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n',
  )
  await new Promise((resolve, reject) => {
    let head = Buffer.alloc(0)
    const onData = (chunk) => {
      head = Buffer.concat([head, chunk])
      const end = head.indexOf('\r\n\r\n')
      if (end < 0) return
      socket.off('data', onData)
      if (!/^HTTP\/1\.1 101/.test(head.toString('latin1'))) reject(new Error(head.toString('latin1')))
      received = head.subarray(end + 4)
      socket.on('data', (more) => (received = Buffer.concat([received, more])))
      resolve()
    }
    socket.on('data', onData)
  })
  return { send: (bytes) => socket.write(bytes), closed, end: () => socket.end() }
}

const closeCodeOf = (frames) => {
  const close = frames.find((f) => f.opcode === 0x8)
  return close && close.payload.length >= 2 ? close.payload.readUInt16BE(0) : null
}
const textsOf = (frames) => frames.filter((f) => f.opcode === 0x1).map((f) => JSON.parse(f.payload.toString('utf8')))

/** The service process still answers HTTP, and a signed-in socket answers its heartbeat. */
async function stillAnswering(url, token) {
  const res = await fetch(`${url}/pro/mconfig/tavikConfig/getMyConfig`, { headers: { 'X-Token': token } })
  assert.equal(res.status, 200)
  const other = await rawSocket(url)
  other.send(frame({ payload: JSON.stringify({ type: 'LOGIN_REQUEST', content: token }) }))
  other.send(frame({ payload: JSON.stringify({ type: 'HEARTBEAT_REQUEST' }) }))
  other.send(frame({ opcode: 0x8, payload: Buffer.from([0x03, 0xe8]) }))
  assert.deepEqual(
    textsOf(await other.closed).map((m) => [m.type, m.success]),
    [
      ['LOGIN_RESPONSE', true],
      ['HEARTBEAT_RESPONSE', undefined],
    ],
  )
}

test(
  'one WebSocket frame sent before any sign-in closes that socket only, and the service goes on answering',
  withHome(async (home) => {
    const cli = await startCommandLine(home, ['--memory'])
    try {
      const { token } = await signInOver(cli.url)
      const invalidUtf8 = Buffer.from([0x7b, 0x22, 0xc3, 0x28, 0x22, 0x7d])
      const refused = [
        // [what, frame bytes, close code]
        ['a text frame over 64 kB', frame({ payload: 'x'.repeat(70000) }), 1009],
        ['invalid UTF-8', frame({ payload: invalidUtf8 }), 1007],
        ['a reserved bit set', frame({ payload: '{}', rsv: 0b010 }), 1002],
        ['an unmasked client frame', frame({ payload: '{}', masked: false }), 1002],
        ['an unknown opcode', frame({ opcode: 0x3, payload: '{}' }), 1002],
      ]
      for (const [what, bytes, code] of refused) {
        const socket = await rawSocket(cli.url)
        socket.send(bytes)
        assert.equal(closeCodeOf(await socket.closed), code, what)
        await stillAnswering(cli.url, token)
      }
      // a token that is no text is a wrong token
      for (const content of [{ toString: 1 }, { valueOf: 1, toString: 1 }, ['t'], 42, null]) {
        const socket = await rawSocket(cli.url)
        socket.send(frame({ payload: JSON.stringify({ type: 'LOGIN_REQUEST', content }) }))
        const frames = await socket.closed
        const what = JSON.stringify(content)
        assert.deepEqual(
          textsOf(frames).map((m) => [m.type, m.success]),
          [['LOGIN_RESPONSE', false]],
          what,
        )
        assert.equal(closeCodeOf(frames), 4001, what)
        await stillAnswering(cli.url, token)
      }
      assert.equal(cli.child.exitCode, null)
    } finally {
      await cli.stop()
    }
  }),
)

test("the service's WebSocket answers to its own names and origins only", async () => {
  const upgrade = (headers) =>
    new Promise((resolve, reject) => {
      const req = http.request(`${service.url}/pro/webSocket`, {
        headers: {
          Connection: 'Upgrade',
          Upgrade: 'websocket',
          'Sec-WebSocket-Version': '13',
          'Sec-WebSocket-Key': 'dGhlIHNhbXBsZSBub25jZQ==',
          ...headers,
        },
      })
      req.on('upgrade', (res, socket) => {
        socket.destroy()
        resolve(res.statusCode)
      })
      req.on('response', (res) => {
        res.resume()
        resolve(res.statusCode)
      })
      req.on('error', reject)
      req.end()
    })
  assert.equal(await upgrade({ Origin: FOREIGN }), 403)
  assert.equal(await upgrade({ Host: 'evil.example', Origin: 'http://evil.example' }), 421)
  assert.equal(await upgrade({ Host: 'evil.example' }), 421)
  for (const origin of [service.url, 'orvela://app']) assert.equal(await upgrade({ Origin: origin }), 101, origin)
})

/**
 * A task import workbook: the template's header and `rows` rows, optionally with its sheet part
 * replaced by `sheetXml`, and stored under `sheetName` as the zip's last entry.
 */
async function workbook(rows, { sheetXml, sheetName } = {}) {
  const ExcelJS = webRequire('exceljs')
  const book = new ExcelJS.Workbook()
  const sheet = book.addWorksheet('任务')
  sheet.addRow(['任务名称', '备注'])
  for (let i = 1; i <= rows; i += 1) sheet.addRow([`任务 ${i}`, ''])
  const buffer = Buffer.from(await book.xlsx.writeBuffer())
  if (!sheetXml) return buffer
  const JSZip = webRequire('jszip')
  const zip = await JSZip.loadAsync(buffer)
  zip.remove('xl/worksheets/sheet1.xml')
  zip.file(sheetName ?? 'xl/worksheets/sheet1.xml', sheetXml)
  return zip.generateAsync({ type: 'nodebuffer', compression: 'DEFLATE' })
}

/** A sheet part of a header row and `rows` task rows, written out without the spreadsheet library. */
function sheetOfRows(rows) {
  const cell = (ref, text) => `<c r="${ref}" t="inlineStr"><is><t>${text}</t></is></c>`
  const lines = Array.from({ length: rows }, (_, i) => `<row r="${i + 2}">${cell(`A${i + 2}`, `任务 ${i + 1}`)}</row>`)
  return (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>' +
    '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>' +
    `<row r="1">${cell('A1', '任务名称')}</row>${lines.join('')}</sheetData></worksheet>`
  )
}

// Zips the reader still opens although their directory says otherwise.
const withBytesInFront = (zip) => Buffer.concat([Buffer.alloc(64), zip])
function withShortCount(zip) {
  const out = Buffer.from(zip)
  const end = out.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]))
  for (const at of [end + 8, end + 10]) out.writeUInt16LE(out.readUInt16LE(at) - 1, at)
  return out
}

test('spreadsheet imports are bounded before they are read, and other requests are answered meanwhile', async (t) => {
  const importing = (bytes) => {
    const form = new FormData()
    form.set('file', new Blob([bytes]), 'tasks.xlsx')
    return call('POST', `${TASKS}importExcel`, { raw: form, headers: { 'Content-Type': undefined } })
  }
  const tooManyRows = () => workbook(0, { sheetXml: sheetOfRows(6000) })
  const cases = [
    // [what, workbook, refusal]
    [
      'a sheet of spaces that unpacks to 40 MB',
      () => workbook(0, { sheetXml: ' '.repeat(40 * 1024 * 1024) }),
      '表格解压后超过 8 MB，请拆分后再导入',
    ],
    ['5,001 rows', () => workbook(5000), '表格超过 5000 行，请拆分后再导入'],
    [
      '6,001 rows in a part under another name',
      () => workbook(0, { sheetXml: sheetOfRows(6000), sheetName: 'a/xl/worksheets/sheet1.xml' }),
      '表格超过 5000 行，请拆分后再导入',
    ],
    // the reader finds every entry of these; a check that follows the end record does not
    ['6,001 rows behind 64 bytes put in front', async () => withBytesInFront(await tooManyRows()), UNCHECKABLE],
    [
      '6,001 rows in an entry the end record does not count',
      async () => withShortCount(await tooManyRows()),
      UNCHECKABLE,
    ],
    [
      '40 MB behind 64 bytes put in front',
      async () => withBytesInFront(await workbook(0, { sheetXml: ' '.repeat(40 * 1024 * 1024) })),
      UNCHECKABLE,
    ],
  ]
  for (const [what, make, refusal] of cases) {
    await t.test(what, async () => {
      const bytes = await make()
      assert.ok(bytes.length < 2 * 1024 * 1024, `${bytes.length} bytes sent`)
      const other = await register('bystander')
      const answer = importing(bytes)
      // another account's write sent while the workbook is on its way is answered too
      const meanwhile = await call('POST', TASKS, { as: other.token, body: { name: `${what} 期间` } })
      assert.equal(meanwhile.status, 200, meanwhile.body.message)
      const res = await answer
      assert.deepEqual([res.status, res.body.message], [400, refusal])
      assert.deepEqual(
        service.store.all('/personaltask/task/').map((task) => task.ownerId),
        [other.id],
      )
    })
  }
  await t.test('a workbook within the bounds is imported', async () => {
    const res = await importing(await workbook(3))
    assert.equal(res.status, 200, res.body.message)
    assert.equal(service.store.all('/personaltask/task/').length, 3)
  })
})

/**
 * Sends `target` as the request line's target on a connection of its own (as a WebSocket upgrade
 * with `upgrade`); answers the status of what came back, or 0 when the connection closed unanswered.
 * `target` is bytes: whatever a client may put there.
 */
function sendTarget(url, target, { upgrade = false } = {}) {
  const { hostname, port } = new URL(url)
  const head = [
    `Host: ${hostname}:${port}`,
    ...(upgrade
      ? [
          'Upgrade: websocket',
          'Connection: Upgrade',
          'Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==',
          'Sec-WebSocket-Version: 13',
        ]
      : ['Connection: close']),
  ]
  const request = Buffer.concat([
    Buffer.from('GET '),
    Buffer.from(target),
    Buffer.from(` HTTP/1.1\r\n${head.join('\r\n')}\r\n\r\n`),
  ])
  return new Promise((resolve) => {
    const socket = net.connect(Number(port), hostname, () => socket.write(request))
    let answer = ''
    socket.on('data', (chunk) => {
      answer += chunk.toString('latin1')
      if (answer.includes('\r\n')) socket.destroy()
    })
    socket.on('error', () => {})
    socket.on('close', () => resolve(Number(/^HTTP\/1\.1 (\d{3})/.exec(answer)?.[1] ?? 0)))
  })
}

// A generator of the same bytes on every run (mulberry32), so that a failing target can be sent again.
function randomBytes(seed) {
  let a = seed >>> 0
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0
    let t = Math.imul(a ^ (a >>> 15), 1 | a)
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296
  }
  // mostly what addresses are made of, now and then any byte at all
  const alphabet = Buffer.from("/%:@[]?#.\\0aZ9~!$&'()*+,;=-_x00ff")
  return (length) =>
    Buffer.from(
      Array.from({ length }, () =>
        next() < 0.85 ? alphabet[Math.floor(next() * alphabet.length)] : Math.floor(next() * 256),
      ),
    )
}

test(
  'a request target the service cannot read is refused and the service goes on, plain or as an upgrade',
  withHome(async (home) => {
    const cli = await startCommandLine(home, ['--memory'])
    let gone = null
    cli.child.once('exit', (code) => (gone = code))
    const alive = async (after) => {
      const status = await sendTarget(cli.url, '/pro/personaltask/task/list')
      assert.equal(gone, null, `the service ended (code ${gone}) after ${JSON.stringify(after)}`)
      assert.equal(status, 401, `another request is answered after ${JSON.stringify(after)}`)
    }
    try {
      const page = await sendTarget(cli.url, '/')
      // [target, answer to a plain request, answer to an upgrade (0: closed, no socket there)]
      const cases = [
        ['/%00', 404, 0],
        ['/a%00b.png', 404, 0],
        ['/index.html%00', 404, 0],
        ['/pro/personaltask/task/%00', 401, 0],
        ['//', page, 0],
        ['///', page, 0],
        ['//:99999/', 404, 0],
        ['//[::1/', 404, 0],
        ['//@/', 404, 0],
        ['http://[/', 400, 400],
        ['http://127.0.0.1:1/%00', 404, 0],
        ['*', 400, 400],
        ['pro/personaltask/task/list', 400, 400],
      ]
      for (const [target, plain, upgraded] of cases) {
        assert.equal(await sendTarget(cli.url, target), plain, target)
        await alive(target)
        assert.equal(await sendTarget(cli.url, target, { upgrade: true }), upgraded, `${target} as an upgrade`)
        await alive(`${target} as an upgrade`)
      }
      const bytes = randomBytes(78)
      for (let i = 0; i < 300; i += 1) {
        const target = Buffer.concat([Buffer.from(i % 3 ? '/' : i % 2 ? '//' : 'http://'), bytes(1 + (i % 24))])
        for (const upgrade of [false, true]) {
          const status = await sendTarget(cli.url, target, { upgrade })
          assert.ok(status < 500, `${target.toString('latin1')} answered ${status}`)
          await alive(target.toString('latin1'))
        }
      }
    } finally {
      if (gone === null) await cli.stop()
    }
  }),
)
