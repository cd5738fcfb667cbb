// What the stand-in keeps of what it received: nothing as `make run` starts it, and under test
// controls only the last requests and frames, bounded, with nothing of a refused request's body.
import { test, after } from 'node:test'
import assert from 'node:assert/strict'
import { startService } from '../service/server.mjs'
import { createRequestLog, LOG_LIMITS } from '../service/request-log.mjs'
import { webRequire } from '../lib/web-modules.mjs'

const WebSocket = webRequire('ws')
const TASKS = '/pro/personaltask/task/'

const started = []
after(() => Promise.all(started.map((service) => service.close())))
async function serviceWith(options) {
  const service = await startService(options)
  started.push(service)
  return service
}

async function send(service, method, p, { token, body, raw, contentType = 'application/json' } = {}) {
  const res = await fetch(`${service.url}${p}`, {
    method,
    headers: { 'Content-Type': contentType, ...(token ? { 'X-Token': token } : {}) },
    body: raw ?? (body === undefined ? undefined : JSON.stringify(body)),
  })
  await res.arrayBuffer()
  return res.status
}

/** Opens a socket, optionally signs it in, sends `messages` and waits for the answer to a heartbeat after them. */
async function socketSends(service, messages, { token } = {}) {
  const ws = new WebSocket(`${service.url.replace('http', 'ws')}/pro/webSocket`)
  const answers = []
  ws.on('message', (data) => answers.push(JSON.parse(String(data))))
  await new Promise((resolve, reject) => ws.once('open', resolve).once('error', reject))
  if (token) ws.send(JSON.stringify({ type: 'LOGIN_REQUEST', content: token }))
  for (const message of messages) ws.send(JSON.stringify(message))
  ws.send(JSON.stringify({ type: 'HEARTBEAT_REQUEST' }))
  await new Promise((resolve) => {
    const check = () => (answers.some((a) => a.type === 'HEARTBEAT_RESPONSE') ? resolve() : ws.once('message', check))
    check()
  })
  ws.close()
}

test('as make run starts it, the service keeps no request, frame or unknown endpoint', async () => {
  const service = await serviceWith({ testControls: false })
  const { token } = service.signIn()
  assert.equal(await send(service, 'POST', TASKS, { token, body: { name: '记下', status: 'PENDING' } }), 200)
  assert.equal(await send(service, 'POST', TASKS, { body: { name: 'x'.repeat(1000) } }), 401)
  assert.equal(await send(service, 'GET', '/pro/nothing/here', { token }), 404)
  await socketSends(service, [{ type: 'BUSINESS', content: 'y'.repeat(1000) }], { token })
  assert.deepEqual([service.log, service.wsFrames, service.unknownEndpoints], [[], [], []])
  assert.deepEqual(service.storage.requests, [])
})

test("under test controls a request's body is kept only when the service took the request", async () => {
  const service = await serviceWith({})
  const { token } = service.signIn()
  service.fault({ method: 'PUT', path: TASKS, status: 503, times: 1 })
  const big = { name: '大'.repeat(300000), status: 'PENDING' }
  // [what, method, path, options, status, body kept]
  const cases = [
    ['an accepted write', 'POST', TASKS, { token, body: { name: '记下', status: 'PENDING' } }, 200, true],
    ['a fault the test scripted', 'PUT', TASKS, { token, body: { id: 'x', name: '改' } }, 503, true],
    ['no session', 'POST', TASKS, { body: big }, 401, false],
    ['a record the service refuses', 'POST', TASKS, { token, body: { status: 'PENDING' } }, 400, false],
    ['a field of another kind', 'POST', TASKS, { token, body: { name: { a: 1 } } }, 400, false],
    ['malformed JSON', 'POST', TASKS, { token, raw: '{"name": ' }, 400, false],
    ['a body over the limit', 'POST', TASKS, { token, raw: 'x'.repeat(2 * 1024 * 1024) }, 413, false],
    ['an endpoint no one has', 'POST', '/pro/nothing/here', { token, body: big }, 404, false],
  ]
  for (const [what, method, p, options, status, kept] of cases) {
    const mark = service.logMark()
    assert.equal(await send(service, method, p, options), status, what)
    const [entry] = service.log.filter((e) => e.seq >= mark)
    assert.deepEqual([entry.method, entry.path, entry.status], [method, p, status], what)
    assert.equal(entry.body !== undefined, kept, what)
  }
})

test('under test controls the log holds the last requests, and frames of a socket never signed in without their content', async () => {
  const entries = 50
  const service = await serviceWith({ logLimits: { ...LOG_LIMITS, entries } })
  const { token } = service.signIn()
  const first = service.logMark()
  const count = entries + 20
  for (let i = 0; i < count; i += 1) assert.equal(await send(service, 'GET', `/pro/nothing/${i}`, { token }), 404)
  assert.equal(service.log.length, entries)
  assert.equal(service.log[0].seq, first + 20)
  assert.equal(service.log.at(-1).path, `/pro/nothing/${count - 1}`)
  assert.equal(service.unknownEndpoints.length, entries)
  assert.equal(service.unknownEndpoints.at(-1), `GET /pro/nothing/${count - 1}`)

  await socketSends(service, [{ type: 'NOTE', content: '未登录' }])
  await socketSends(service, [{ type: 'NOTE', content: '已登录' }], { token })
  assert.deepEqual(
    service.wsFrames.filter((f) => f.type === 'NOTE').map((f) => f.content),
    [undefined, '已登录'],
  )
  assert.equal(service.wsFrames.find((f) => f.type === 'LOGIN_REQUEST').content, '***')
})

test('a bounded log lets the oldest entries and payloads go first', () => {
  const log = createRequestLog({ recording: true, entries: 3, payloadBytes: 10 })
  const entries = Array.from({ length: 5 }, (_, i) => ({ path: `/${i}` }))
  // [entry, payload, bytes, payloads kept afterwards (by path)]
  const steps = [
    [0, 'a', 4, ['/0']],
    [1, 'b', 4, ['/0', '/1']],
    [2, 'c', 4, ['/1', '/2']], // 12 bytes: the oldest goes
    [3, 'd', 11, ['/3']], // over the budget alone: kept, every other goes
    [4, 'e', 1, ['/4']],
  ]
  for (const [i, value, bytes, kept] of steps) {
    log.add(entries[i])
    log.keep(entries[i], value, bytes)
    assert.deepEqual(
      log.entries.filter((e) => e.body !== undefined).map((e) => e.path),
      kept,
      `after ${value}`,
    )
  }
  assert.deepEqual(
    log.entries.map((e) => e.path),
    ['/2', '/3', '/4'],
  )
  assert.deepEqual(
    log.since(3).map((e) => e.path),
    ['/3', '/4'],
  )
  const off = createRequestLog({ recording: false })
  const entry = { path: '/x' }
  off.add(entry)
  off.keep(entry, 'body', 4)
  assert.deepEqual(off.entries, [])
})
