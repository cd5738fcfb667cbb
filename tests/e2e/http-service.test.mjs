// The stand-in service itself: what other tests lean on (sign-in, envelope, records, plug-ins,
// faults, log, server events, CORS for the shell's origin, the command line).
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { spawn } from 'node:child_process'
import { startService, DEFAULT_ROUTES_DIR } from '../service/server.mjs'
import { useService } from '../lib/suite.mjs'
import { repoRoot } from '../lib/web-modules.mjs'

const service = useService()
let token

beforeEach(() => {
  token = service.signIn().token
})

function call(method, p, { body, headers = {}, auth = true } = {}) {
  return fetch(`${service.url}${p}`, {
    method,
    headers: { 'Content-Type': 'application/json', ...(auth ? { 'X-Token': token } : {}), ...headers },
    body: body === undefined ? undefined : JSON.stringify(body),
  }).then(async (res) => ({ status: res.status, headers: res.headers, body: await res.json().catch(() => null) }))
}

test('signs the demo user in with the credentials in the query and hands out menus and codes', async () => {
  const { DEMO_PASSWORD } = await import('../service/data/demo-user.mjs')
  const wrong = await call('POST', '/pro/system/user/login?username=demo&password=nope', { auth: false })
  assert.deepEqual([wrong.status, wrong.body.message], [400, '用户名或密码错误'])
  const ok = await call('POST', `/pro/system/user/login?username=demo&password=${encodeURIComponent(DEMO_PASSWORD)}`, {
    auth: false,
  })
  assert.equal(ok.status, 200)
  const user = ok.body.data
  assert.equal(user.account, 'demo')
  assert.equal(user.forceChangePasswordFlag, 'NO')
  assert.ok(user.menuPermission.some((node) => node.path === '/system' && node.children.length > 0))
  assert.ok(user.buttonPermission.includes('system:user:resetPassword'))
  assert.equal('password' in user, false)
  const logout = await call('GET', '/pro/system/user/logout', { headers: { 'X-Token': user.token } })
  assert.equal(logout.status, 200)
  assert.equal((await call('GET', '/pro/system/param/list', { headers: { 'X-Token': user.token } })).status, 401)
})

test('keeps records of every entity family with paging, trees and enable/disable', async () => {
  const added = await call('POST', '/pro/system/organization/', { body: { name: '总部' } })
  assert.equal(added.body.message, '新增成功')
  const root = added.body.data
  const child = (await call('POST', '/pro/system/organization/', { body: { name: '分部', organization: root.id } }))
    .body.data
  const tree = (await call('GET', '/pro/system/organization/tree')).body.data
  assert.deepEqual(
    tree.map((n) => [n.name, n.children?.map((c) => c.name)]),
    [['总部', ['分部']]],
  )
  assert.equal((await call('PUT', `/pro/system/organization/${child.id}/disable`)).body.data.status, 'DISABLED')
  const page = (await call('GET', '/pro/system/organization/page?pageNum=2&pageSize=1&name=(LK)部')).body.data
  assert.deepEqual([page.total, page.records.length], [2, 1])
  assert.equal((await call('DELETE', `/pro/system/organization/${root.id},${child.id},`)).body.message, '删除成功')
  assert.equal((await call('GET', '/pro/system/organization/list')).body.data.length, 0)
  assert.equal((await call('GET', `/pro/system/organization/${root.id}`)).status, 400)
})

test('scripted faults, the request log and the admin endpoints', async () => {
  await fetch(`${service.url}/__test/faults`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({
      path: '/pro/system/param/list',
      status: 500,
      body: '<html>x</html>',
      contentType: 'text/html',
      times: 1,
    }),
  })
  const first = await fetch(`${service.url}/pro/system/param/list`, { headers: { 'X-Token': token } })
  assert.deepEqual(
    [first.status, first.headers.get('content-type'), await first.text()],
    [500, 'text/html', '<html>x</html>'],
  )
  assert.equal((await call('GET', '/pro/system/param/list')).status, 200)
  const log = await (await fetch(`${service.url}/__test/log`)).json()
  assert.deepEqual(
    log.map((e) => [e.method, e.path, e.status]),
    [
      ['GET', '/pro/system/param/list', 500],
      ['GET', '/pro/system/param/list', 200],
    ],
  )
})

test('a delayed fault answers after requests that came later', async () => {
  service.fault({ path: '/pro/system/param/list', delayMs: 300, status: 503, body: 'busy', times: 1 })
  const order = []
  const slow = call('GET', '/pro/system/param/list').then((r) => order.push(['slow', r.status]))
  const quick = call('GET', '/pro/system/module/list').then((r) => order.push(['quick', r.status]))
  await Promise.all([slow, quick])
  assert.deepEqual(order, [
    ['quick', 200],
    ['slow', 503],
  ])
})

test('plug-ins from a routes folder are loaded and win over the generic records', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orvela-routes-'))
  fs.writeFileSync(
    path.join(dir, 'habit.mjs'),
    "export default (s) => { s.open('/pro/habit/habit/list'); s.route('GET', '/pro/habit/habit/list', () => ({ data: ['own'], message: 'hi' })) }\n",
  )
  const other = await startService({ routesDir: [DEFAULT_ROUTES_DIR, dir] })
  try {
    const res = await (await fetch(`${other.url}/pro/habit/habit/list`)).json()
    assert.deepEqual(res, { data: ['own'], message: 'hi' })
  } finally {
    await other.close()
    fs.rmSync(dir, { recursive: true, force: true })
  }
})

test('answers the shell origin with CORS headers and nobody else', async () => {
  const pre = await fetch(`${service.url}/pro/system/param/list`, {
    method: 'OPTIONS',
    headers: { Origin: 'orvela://app' },
  })
  assert.equal(pre.status, 204)
  assert.equal(pre.headers.get('access-control-allow-origin'), 'orvela://app')
  assert.match(pre.headers.get('access-control-allow-headers'), /X-Token/)
  assert.match(pre.headers.get('access-control-expose-headers'), /Content-Disposition/)
  const foreign = await fetch(`${service.url}/pro/system/param/list`, { headers: { Origin: 'http://evil.example' } })
  assert.equal(foreign.headers.get('access-control-allow-origin'), null)
})

test('streams pushed messages to signed-in server-event clients only', async () => {
  assert.equal((await fetch(`${service.url}/pro/sse/connect?token=wrong`)).status, 401)
  const controller = new AbortController()
  const res = await fetch(`${service.url}/pro/sse/connect?token=${token}`, { signal: controller.signal })
  assert.equal(res.headers.get('content-type'), 'text/event-stream; charset=utf-8')
  const reader = res.body.getReader()
  await reader.read() // the connect comment
  await fetch(`${service.url}/__test/push`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ data: { title: '提醒', content: '喝水' }, id: 7 }),
  })
  const { value } = await reader.read()
  assert.equal(new TextDecoder().decode(value), 'id: 7\ndata: {"title":"提醒","content":"喝水"}\n\n')
  controller.abort()
})

test('the command line takes --port and PORT', async (t) => {
  for (const [args, env] of [
    [['--port', '0'], {}],
    [[], { PORT: '0' }],
  ]) {
    await t.test(JSON.stringify({ args, env }), async () => {
      const child = spawn(process.execPath, [path.join(repoRoot, 'tests/service/server.mjs'), ...args], {
        // the records go to a data file in the user's data folder: a throwaway one here
        env: { ...process.env, XDG_DATA_HOME: fs.mkdtempSync(path.join(os.tmpdir(), 'svc-cli-')), ...env },
        stdio: ['ignore', 'pipe', 'inherit'],
      })
      try {
        const line = await new Promise((resolve, reject) => {
          child.stdout.once('data', (d) => resolve(String(d)))
          child.once('exit', (code) => reject(new Error(`exited with ${code}`)))
        })
        const url = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(line)[1]
        assert.equal((await fetch(`${url}/pro/system/param/list`)).status, 401)
      } finally {
        child.kill()
      }
    })
  }
})
