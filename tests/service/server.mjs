// A stand-in for the back-end service, on loopback only. It serves the built page (web/dist) and
// answers /pro/... with the service envelope {data, message}; records live in SQLite (store.mjs),
// in memory for tests and in a database file for `make run`, one transaction per request.
//
// Routes: core.mjs-style plug-ins in tests/service/routes/*.mjs are loaded in name order; each
// default-exports `register(service)` and calls `service.route(method, path, handler)`. A path is
// exact ("/pro/system/user/login") or has ":name" parts ("/pro/habit/habit/:id/changeStatus"); the
// most literal match wins, and among equals the one registered last. A handler gets
// {method, path, query, params, headers, body, token, user} and answers {status, data, message},
// or {raw: {status, headers, body}} for a non-envelope answer. Every entity family with the common
// operations gets generic records first (records.mjs), so plug-ins only add what differs.
//
// Tests reach the service in process (the object startService answers) or over HTTP under /__test/,
// which exists only when a test starts the service (startService's `testControls`, or the command
// line's --test-controls); `make run` never serves it, and keeps no log of requests or frames:
//   GET /__test/log, DELETE /__test/log        the request log (the last requests, see request-log.mjs)
//   POST /__test/faults, DELETE /__test/faults scripted faults (see `fault` below)
//   POST /__test/push                         a server event to every open /pro/sse/connect stream
//   POST /__test/reset                        state, log and faults back to the start
//   GET /__test/clock, POST /__test/clock {time, running} | {advanceMs}, DELETE /__test/clock
//                                             the service's clock (see clock.mjs)
import http from 'node:http'
import fs from 'node:fs'
import path from 'node:path'
import { pathToFileURL } from 'node:url'
import { repoRoot } from '../lib/web-modules.mjs'
import { MalformedPath, matchPattern, readTarget, sendEnvelope, sendJson, sendRaw } from './envelope.mjs'
import { createEntityStore, openDataFile, migrateLegacyFile, legacyFileOf } from './store.mjs'
import { createRecords, Refusal } from './records.mjs'
import { createPermissions, NO_PERMISSION } from './permissions.mjs'
import { createClock } from './clock.mjs'
import { readRequestBody, BodyError, answerWhileDraining, isUpload } from './body.mjs'
import { bodyShapeProblem, guardBody, unreadableBodyProblem } from './body-shape.mjs'
import { attachWebSocket, refuseUpgrade } from './websocket.mjs'
import { createRequestLog, LOG_LIMITS } from './request-log.mjs'

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.ttf': 'font/ttf',
  '.wav': 'audio/wav',
  '.mp3': 'audio/mpeg',
}

const SHELL_ORIGIN = 'orvela://app'
// Methods that never change anything; every other one must come from the page's own origins.
const SAFE_METHODS = new Set(['GET', 'HEAD', 'OPTIONS'])
const DEFAULT_ROUTES_DIR = path.join(repoRoot, 'tests', 'service', 'routes')

function serveStatic(dirs, urlPath, res) {
  let rel
  try {
    rel = decodeURIComponent(urlPath)
  } catch {
    res.writeHead(400).end()
    return
  }
  // no file name holds a NUL
  if (rel.includes('\0')) {
    res.writeHead(404).end()
    return
  }
  // Extra folders are mounted under their own prefix ("/__fixtures/http/"); the page is at "/".
  const mount = dirs.find(([prefix]) => rel.startsWith(prefix)) || dirs.find(([prefix]) => prefix === '/')
  if (!mount) {
    res.writeHead(404).end()
    return
  }
  const [prefix, dir] = mount
  const tail = rel.slice(prefix.length).replace(/^\/+/, '') || 'index.html'
  const file = path.resolve(dir, tail)
  if (!file.startsWith(dir + path.sep)) {
    res.writeHead(403).end()
    return
  }
  fs.readFile(file, (err, data) => {
    if (err) {
      res.writeHead(404).end()
      return
    }
    res.writeHead(200, { 'Content-Type': MIME[path.extname(file)] || 'application/octet-stream' })
    res.end(data)
  })
}

function literalCount(pattern) {
  return typeof pattern === 'string' ? pattern.split('/').filter((part) => part && !part.startsWith(':')).length : 0
}

/** Whether a handler's answer refuses the request (4xx or 5xx): such a request keeps nothing it wrote. */
const isRefusal = (out) => (out?.raw ? out.raw.status : out?.status) >= 400

export function matchesFault(fault, method, pathname) {
  if (fault.method && fault.method.toUpperCase() !== method) return false
  if (fault.path instanceof RegExp) return fault.path.test(pathname)
  if (typeof fault.path === 'string') {
    if (fault.path.endsWith('*')) return pathname.startsWith(fault.path.slice(0, -1))
    return matchPattern(fault.path, pathname) !== null
  }
  return true
}

/** Answers a scripted fault: a status with a JSON or text body, a delay, or a dropped connection. */
async function answerFault(fault, res) {
  if (fault.delayMs) await new Promise((resolve) => setTimeout(resolve, fault.delayMs))
  if (fault.drop) {
    res.socket?.destroy()
    return
  }
  if (fault.partial) {
    // Announce a length, send half of it, then break off: a download that fails midway.
    const body = Buffer.from(fault.partial)
    res.writeHead(fault.status || 200, {
      'Content-Type': fault.contentType || 'application/octet-stream',
      'Content-Length': String(body.length * 2),
    })
    res.write(body)
    setTimeout(() => res.socket?.destroy(), 20)
    return
  }
  const status = fault.status || 500
  if (fault.body !== undefined && typeof fault.body !== 'string') {
    sendJson(res, status, fault.body)
    return
  }
  sendRaw(res, {
    status,
    headers: { 'Content-Type': fault.contentType || 'text/plain; charset=utf-8' },
    body: fault.body ?? '',
  })
}

export { DEFAULT_ROUTES_DIR }

/**
 * Starts the service. `routesDir` is a folder of plug-ins or a list of folders (default: routes/);
 * `staticDirs` mounts extra folders ({"/__fixtures/x/": dir}); `requireToken` false lets every
 * request through without a session. `dataFile` keeps the records in that SQLite database (seeding
 * the demo on first start, taking over an earlier JSON data file once); without it the service
 * starts empty and forgets everything on close. `testControls` serves /__test/ and keeps the
 * request log and the unknown endpoints for tests to read (tests only; the command line leaves it off),
 * within `logLimits` ({entries, payloadBytes}, see request-log.mjs). `quiet` false prints each request to an unknown endpoint on stderr.
 */
export async function startService({
  port = 0,
  distDir = path.join(repoRoot, 'web', 'dist'),
  staticDirs = {},
  routesDir = DEFAULT_ROUTES_DIR,
  requireToken = true,
  dataFile = null,
  testControls = true,
  logLimits = LOG_LIMITS,
  quiet = true,
  timing = process.env.ORVELA_SERVICE_TIMING === '1',
} = {}) {
  // what tests read of the requests (only under test controls, bounded; see request-log.mjs)
  const requestLog = createRequestLog({ recording: testControls, ...logLimits })
  const log = requestLog.entries
  // With `timing`, each logged request carries where its time went (see `timed` in handleApi).
  const spent = timing ? { sqlite: 0, decode: 0, encode: 0 } : null
  const routes = [] // {method, pattern, handler, order}
  let routeCount = 0
  let faults = []
  const sseClients = new Set()
  const sseUsers = new WeakMap() // stream -> id of the user who opened it
  // Plug-ins register against this object; a data file's store takes its place before the first
  // request (see the end of this function), so handles the plug-ins kept stay valid.
  const store = createEntityStore(':memory:', { spent })
  const clock = createClock()
  const unknownEndpoints = [] // "METHOD path" of requests no route knew
  const resetHooks = []
  const demoHooks = []
  const answeredHooks = []
  const openPaths = new Set() // paths that need no session (sign-in and friends)

  const dirs = [['/', path.resolve(distDir)], ...Object.entries(staticDirs).map(([p, d]) => [p, path.resolve(d)])]
  dirs.sort((a, b) => b[0].length - a[0].length)

  const service = {
    url: '',
    port: 0,
    log,
    store,
    clock,
    /** The open sessions (token → user id), kept with the records. */
    get sessions() {
      return store.sessions
    },
    requireToken,
    testControls,
    unknownEndpoints,
    /** Seeds the demo data set (make run's first start); plug-ins add their part with onDemo. */
    seedDemo() {
      for (const fn of demoHooks) fn()
    },
    /** Runs `fn` when the demo data set is seeded (first start of `make run`), not in tests. */
    onDemo(fn) {
      demoHooks.push(fn)
    },
    /** Runs `fn({method, path, query, headers, status, user, token, data})` after each answered /pro request. */
    onAnswered(fn) {
      answeredHooks.push(fn)
    },
    /** Every answered write is already on disk; kept for callers that wait for it. */
    save: () => Promise.resolve(),
    /**
     * Adds a handler (see the header of this file); answers a function that removes it.
     * `access`: who may call it on an administration module — 'everyone' signed in, or a button
     * code; without it the code follows from the path (see permissions.mjs). `prepare(request)`:
     * slow work that only reads (an uploaded workbook), done before the request queues behind
     * other writes; its answer reaches the handler as `prepared`.
     */
    route(method, pattern, handler, { access, prepare } = {}) {
      const entry = { method: method.toUpperCase(), pattern, handler, access, prepare, order: routeCount++ }
      routes.push(entry)
      return () => {
        const at = routes.indexOf(entry)
        if (at >= 0) routes.splice(at, 1)
      }
    },
    /** The routes in place: [{method, pattern, access}], in the order they were added. */
    routeTable() {
      return routes.map(({ method, pattern, access }) => ({ method, pattern, access }))
    },
    /** Marks a path (text, or a RegExp) as reachable without a session. */
    open(p) {
      openPaths.add(p)
    },
    /**
     * Scripts a fault for matching requests: {method, path ("/pro/x", "/pro/x/:id", "/pro/x*" or a
     * RegExp), status, body (object → JSON, text → as is), contentType, delayMs, drop, partial, times
     * (default: until cleared)}. Answers a function that removes it.
     */
    fault(spec) {
      const entry = { times: Infinity, ...spec }
      faults.push(entry)
      return () => {
        faults = faults.filter((f) => f !== entry)
      }
    },
    clearFaults() {
      faults = []
    },
    /** A mark of the requests received so far: a logged request's `seq` is at least the mark taken before it. */
    logMark: requestLog.mark,
    /** The requests received so far, optionally only those whose path starts with a prefix. */
    requests(prefix = '') {
      return log.filter((entry) => entry.path.startsWith(prefix))
    },
    /**
     * The requests of one method ('*' for any) to a path: the exact path, a path ending in "*" for
     * every path that starts with what comes before it, or a RegExp tested against the path.
     */
    calls(method, path) {
      const matches =
        path instanceof RegExp
          ? (p) => path.test(p)
          : path.endsWith('*')
            ? (p) => p.startsWith(path.slice(0, -1))
            : (p) => p === path
      return log.filter((entry) => (method === '*' || entry.method === method) && matches(entry.path))
    },
    clearLog() {
      requestLog.clear()
    },
    /**
     * Sends a server event to every open stream (`userId`: only that user's streams); `data`
     * objects go as JSON text.
     */
    push(data, { event, id, userId } = {}) {
      const text = typeof data === 'string' ? data : JSON.stringify(data)
      let frame = ''
      if (id !== undefined) frame += `id: ${id}\n`
      if (event) frame += `event: ${event}\n`
      frame += text
        .split('\n')
        .map((line) => `data: ${line}\n`)
        .join('')
      frame += '\n'
      let sent = 0
      for (const client of sseClients) {
        if (userId !== undefined && sseUsers.get(client) !== userId) continue
        client.write(frame)
        sent += 1
      }
      return sent
    },
    get sseClientCount() {
      return sseClients.size
    },
    /** Runs `fn` on every reset (plug-ins re-seed their data there); runs it once now. */
    onReset(fn) {
      resetHooks.push(fn)
      fn()
    },
    reset() {
      requestLog.clear()
      faults = []
      unknownEndpoints.length = 0
      store.sessions.clear()
      store.clear()
      clock.reset()
      for (const fn of resetHooks) fn()
    },
    /** The signed-in user of a token, or null. */
    userOfToken(token) {
      const id = token ? store.sessions.get(token) : undefined
      return id === undefined ? null : store.get('/system/user/', id)
    },
    close: async () => {
      webSocket?.close()
      await new Promise((resolve) => {
        for (const client of sseClients) client.end()
        server.close(resolve)
        server.closeAllConnections?.()
      })
      await writes
      store.close()
    },
  }
  service.records = createRecords(service)
  service.permissions = createPermissions(service)
  let webSocket = null

  function findRoute(method, pathname) {
    let best = null
    for (const route of routes) {
      if (route.method !== method) continue
      const params = matchPattern(route.pattern, pathname)
      if (!params) continue
      const score = literalCount(route.pattern)
      if (!best || score > best.score || (score === best.score && route.order > best.route.order)) {
        best = { route, params, score }
      }
    }
    return best
  }

  // Before any handler reads it, every JSON body is looked at for objects no record takes, and a
  // body sent to add or change a record of a family (POST or PUT to its base path, whichever route
  // answers it) for fields of kinds its schema does not allow.
  function recordBodyProblem(method, pattern, body) {
    const family = typeof pattern === 'string' && pattern.startsWith('/pro/') ? pattern.slice('/pro'.length) : null
    const type = family && service.records.type(family)
    const unreadable = isUpload(body) ? '' : unreadableBodyProblem(body, type?.options.labels)
    if (unreadable || (method !== 'POST' && method !== 'PUT')) return unreadable
    return type ? bodyShapeProblem(type, body) : ''
  }

  // Requests that may write run one after another, each in its own transaction; reads run beside
  // them (SQLite answers them from the last commit or the open transaction of this connection).
  let writes = Promise.resolve()
  function serialized(fn) {
    const run = writes.then(fn, fn)
    writes = run.catch(() => {})
    return run
  }

  async function handleAdmin(req, res, url) {
    let body
    try {
      body = await readRequestBody(req)
    } catch (error) {
      return sendJson(res, error.status || 400, { message: error.message })
    }
    if (body !== undefined && (typeof body !== 'object' || body === null || body.multipart)) {
      return sendJson(res, 400, { message: 'test controls take a JSON body (Content-Type: application/json)' })
    }
    const key = `${req.method} ${url.pathname}`
    if (key === 'GET /__test/clock') return sendJson(res, 200, { now: clock.text(), millis: clock.millis() })
    if (key === 'POST /__test/clock') {
      try {
        if (body?.advanceMs !== undefined) clock.advance(Number(body.advanceMs))
        else clock.set(body?.time, { running: Boolean(body?.running) })
      } catch (error) {
        return sendJson(res, 400, { message: error.message })
      }
      return sendJson(res, 200, { now: clock.text(), millis: clock.millis() })
    }
    if (key === 'DELETE /__test/clock') {
      clock.reset()
      return sendJson(res, 200, { now: clock.text(), millis: clock.millis() })
    }
    if (key === 'GET /__test/log') return sendJson(res, 200, log)
    if (key === 'DELETE /__test/log') {
      service.clearLog()
      return sendJson(res, 200, {})
    }
    if (key === 'POST /__test/faults') {
      service.fault(body || {})
      return sendJson(res, 200, {})
    }
    if (key === 'DELETE /__test/faults') {
      service.clearFaults()
      return sendJson(res, 200, {})
    }
    if (key === 'POST /__test/push') return sendJson(res, 200, { clients: service.push(body?.data, body || {}) })
    if (key === 'POST /__test/reset') {
      service.reset()
      return sendJson(res, 200, {})
    }
    return sendJson(res, 404, {})
  }

  function openStream(req, res, url, entry) {
    const token = url.searchParams.get('token') || ''
    if (service.requireToken && !service.userOfToken(token)) {
      return sendEnvelope(res, 401, null, '未登录或登录已过期')
    }
    entry.status = 200
    res.writeHead(200, {
      'Content-Type': 'text/event-stream; charset=utf-8',
      'Cache-Control': 'no-cache',
      Connection: 'keep-alive',
    })
    res.write(': connected\n\n')
    sseClients.add(res)
    const user = service.userOfToken(token)
    if (user) sseUsers.set(res, user.id)
    req.on('close', () => sseClients.delete(res))
  }

  // Watchers of answered requests (the usage figures count sign-ins and use from them).
  function notifyAnswered(entry, user, token, out) {
    for (const fn of answeredHooks) {
      try {
        fn({
          method: entry.method,
          path: entry.path,
          query: entry.query,
          headers: entry.headers,
          status: entry.status,
          user,
          token,
          data: out.data,
        })
      } catch (error) {
        if (!quiet) console.error(`[service] ${error.message}`)
      }
    }
  }

  async function handleApi(req, res, url) {
    const query = Object.fromEntries(url.searchParams)
    const token = req.headers['x-token'] || query['X-Token'] || ''
    const entry = {
      method: req.method,
      path: url.pathname,
      query,
      headers: req.headers,
      body: undefined,
      time: Date.now(),
    }
    requestLog.add(entry)
    // nothing of a request the service refused is kept (a fault a test scripted is no refusal)
    res.once('close', () => {
      if (entry.status >= 400 && !entry.fault) requestLog.drop(entry)
    })
    const arrived = performance.now()

    let fault
    let found
    try {
      fault = faults.find((f) => f.times > 0 && matchesFault(f, req.method, url.pathname))
      found = fault ? null : findRoute(req.method, url.pathname)
    } catch (error) {
      if (!(error instanceof MalformedPath)) throw error
      entry.status = 400
      req.resume()
      return sendEnvelope(res, 400, null, error.message)
    }
    const stream = !fault && req.method === 'GET' && url.pathname === '/pro/sse/connect'
    const user = service.userOfToken(token)
    const open = openPaths.has(url.pathname) || [...openPaths].some((p) => p instanceof RegExp && p.test(url.pathname))
    // without a session the body is not even read
    if (!fault && !stream && service.requireToken && !user && !open) {
      entry.status = 401
      req.resume()
      return sendEnvelope(res, 401, null, '未登录或登录已过期')
    }

    let body
    let bytes = 0
    try {
      body = await readRequestBody(req, { counted: (read) => (bytes = read) })
    } catch (error) {
      if (!(error instanceof BodyError)) throw error
      entry.status = error.status
      if (error.status === 413)
        return answerWhileDraining(req, res, error.status, JSON.stringify({ data: null, message: error.message }), {
          'Content-Type': 'application/json; charset=utf-8',
        })
      return sendEnvelope(res, error.status, null, error.message)
    }
    requestLog.keep(entry, body, bytes)

    if (fault) {
      fault.times -= 1
      entry.status = fault.status || 500
      entry.fault = true
      return answerFault(fault, res)
    }
    if (stream) return openStream(req, res, url, entry)

    let out
    const shapeProblem = found && recordBodyProblem(req.method, found.route.pattern, body)
    if (!found) {
      out = { status: 404, message: `接口不存在：${req.method} ${url.pathname}` }
    } else if (user && !open && !service.permissions.allows(user, req.method, url.pathname, found.route)) {
      out = { status: 403, message: NO_PERMISSION }
    } else if (shapeProblem) {
      out = { status: 400, message: shapeProblem }
    } else {
      // the handler reads the body through its guard; the log keeps the body as it came and the
      // record fields the handler read
      entry.bodyReads = new Set()
      const handed = isUpload(body) ? body : guardBody(body, entry.bodyReads)
      const request = { ...entry, body: handed, params: found.params, token, user, service }
      const handle = () => store.inRequest(() => found.route.handler(request), { keep: (out) => !isRefusal(out) })
      const run = spent ? timed(entry, handle) : handle
      try {
        if (found.route.prepare) request.prepared = await found.route.prepare(request)
        out = (await (SAFE_METHODS.has(req.method) ? run() : serialized(run))) || {}
      } catch (error) {
        if (!(error instanceof Refusal)) {
          entry.status = 500
          return sendEnvelope(res, 500, null, `stand-in service error: ${error.message}`)
        }
        out = { status: error.status, message: error.message }
      }
    }
    if (out.status === 404 && /^接口不存在/.test(out.message || '')) {
      if (testControls) {
        unknownEndpoints.push(`${req.method} ${url.pathname}`)
        if (unknownEndpoints.length > logLimits.entries) unknownEndpoints.shift()
      }
      if (!quiet) console.error(`[service] ${out.message}`)
    }
    if (out.raw) {
      entry.status = out.raw.status || 200
      notifyAnswered(entry, user, token, out)
      return sendRaw(res, out.raw)
    }
    entry.status = out.status || 200
    notifyAnswered(entry, user, token, out)
    if (!spent) return sendEnvelope(res, entry.status, out.data, out.message)
    const answering = performance.now()
    sendEnvelope(res, entry.status, out.data, out.message)
    const end = performance.now()
    Object.assign((entry.timing ??= {}), { answer: end - answering, total: end - arrived })
  }

  /**
   * Wraps a request's handler so that its entry in the log gets `timing` (ms): `queued` behind
   * earlier writes, `handler` (all of the handler's work, of which `sqlite`, `decode` and `encode`
   * are the store's statements and its records' JSON), then, once answered, `answer` (the answer's
   * JSON and its write to the socket) and `total` from the request's arrival. Figures of a handler
   * that awaits are shared with whatever ran meanwhile.
   */
  function timed(entry, handle) {
    const scheduled = performance.now()
    return () => {
      const start = performance.now()
      const before = { ...spent }
      const finish = () => {
        entry.timing = {
          queued: start - scheduled,
          handler: performance.now() - start,
          sqlite: spent.sqlite - before.sqlite,
          decode: spent.decode - before.decode,
          encode: spent.encode - before.encode,
        }
      }
      const out = handle()
      if (out && typeof out.then === 'function') return out.finally(finish)
      finish()
      return out
    }
  }

  // The page's own origins: the shell's, and this service's address (the page served at "/").
  const ownOrigins = () => new Set([SHELL_ORIGIN, service.url, `http://localhost:${service.port}`])
  service.ownOrigins = () => [...ownOrigins()]
  /** A request a foreign web page made the browser send (forms and no-cors fetches need no CORS). */
  function isForeign(req) {
    const origin = req.headers.origin
    if (origin !== undefined) return !ownOrigins().has(origin)
    return req.headers['sec-fetch-site'] === 'cross-site' || req.headers['sec-fetch-site'] === 'same-site'
  }

  // Names this service answers to: a web page whose own name was pointed at 127.0.0.1 (DNS
  // rebinding) sends its own name as Host and is not served.
  const ownHosts = () => new Set([`127.0.0.1:${service.port}`, `localhost:${service.port}`, `[::1]:${service.port}`])
  service.ownHosts = () => [...ownHosts()]
  service.isForeign = isForeign

  // Where every request and every upgrade enters: a name this service answers to and a target it
  // can read give the request's address, anything else the refusal to answer with.
  function admit(req) {
    if (!ownHosts().has(String(req.headers.host || '').toLowerCase())) return { status: 421, message: '未知的主机名' }
    const url = readTarget(req.url)
    return url ? { url } : { status: 400, message: '无法读取的请求地址' }
  }

  const server = http.createServer((req, res) => {
    const { url, status, message } = admit(req)
    if (!url) {
      req.resume()
      return sendEnvelope(res, status, null, message)
    }
    const origin = req.headers.origin
    if (origin === SHELL_ORIGIN) {
      res.setHeader('Access-Control-Allow-Origin', origin)
      res.setHeader('Access-Control-Allow-Headers', 'Content-Type, X-Token, X-Platform')
      res.setHeader('Access-Control-Allow-Methods', 'GET, POST, PUT, DELETE, OPTIONS')
      res.setHeader('Access-Control-Expose-Headers', 'Content-Disposition, Content-Length')
      res.setHeader('Vary', 'Origin')
    }
    if (req.method === 'OPTIONS') {
      res.writeHead(204).end()
      return
    }
    const done = (promise) =>
      Promise.resolve(promise).catch((error) => {
        if (!res.headersSent) sendEnvelope(res, 500, null, `stand-in service error: ${error.message}`)
      })
    const controls = testControls && url.pathname.startsWith('/__test/')
    const api = url.pathname === '/pro' || url.pathname.startsWith('/pro/')
    if ((controls || (api && !SAFE_METHODS.has(req.method))) && isForeign(req)) {
      req.resume()
      res.setHeader('Connection', 'close')
      return sendEnvelope(res, 403, null, '拒绝来自其他网站的请求')
    }
    if (controls) return done(handleAdmin(req, res, url))
    if (api) return done(handleApi(req, res, url))
    serveStatic(dirs, url.pathname, res)
  })

  // Plug-ins: every *.mjs of each routes folder, folder by folder, in name order. Their paths are
  // listed, not written, so a folder of the page is refused here (lint sees no computed path).
  const pageDir = path.join(repoRoot, 'web')
  for (const dir of [].concat(routesDir)) {
    if (!path.relative(pageDir, path.resolve(dir)).startsWith('..')) throw new Error(`not a plug-in folder: ${dir}`)
    const files = fs.existsSync(dir)
      ? fs
          .readdirSync(dir)
          .filter((f) => f.endsWith('.mjs'))
          .sort()
      : []
    for (const file of files) {
      // eslint-disable-next-line no-restricted-syntax -- a listed plug-in, its folder checked above
      const mod = await import(pathToFileURL(path.join(dir, file)).href)
      if (typeof mod.default === 'function') await mod.default(service)
    }
  }

  if (dataFile) openDatabase(dataFile)
  function openDatabase(file) {
    // A database file of an earlier JSON data file's name is kept beside it.
    const legacy = /\.json$/i.test(file) ? file : legacyFileOf(file)
    const database = /\.json$/i.test(file) ? file.replace(/\.json$/i, '.sqlite') : file
    const opened = openDataFile(database, { spent })
    const reports = [opened.report]
    if (opened.store.fresh) {
      // What every start has (the plug-ins' reset seeding) goes in first, then the old file or the demo.
      opened.store.load(store.dump())
      for (const [token, userId] of store.sessions) opened.store.sessions.set(token, userId)
      const migrated = migrateLegacyFile(legacy, opened.store)
      reports.push(migrated)
      store.close()
      Object.assign(store, opened.store)
      if (!migrated || /无法读取/.test(migrated)) store.transaction(() => service.seedDemo())
    } else {
      store.close()
      Object.assign(store, opened.store)
    }
    service.dataFile = database
    service.dataReport = reports.filter(Boolean).join('；')
    if (!quiet && service.dataReport) console.error(`[service] ${service.dataReport}`)
  }
  webSocket = attachWebSocket(service)
  server.on('upgrade', (req, socket, head) => {
    const { url, status } = admit(req)
    if (!url) return refuseUpgrade(socket, status)
    webSocket.upgrade(req, socket, head, url)
  })

  await new Promise((resolve, reject) => {
    server.once('error', reject)
    server.listen(port, '127.0.0.1', resolve)
  })
  service.port = server.address().port
  service.url = `http://127.0.0.1:${service.port}`
  return service
}

function cliOption(argv, name) {
  const i = argv.indexOf(`--${name}`)
  if (i >= 0 && argv[i + 1]) return argv[i + 1]
  const inline = argv.find((a) => a.startsWith(`--${name}=`))
  return inline ? inline.slice(name.length + 3) : undefined
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  process.env.TZ = process.env.TZ || 'Asia/Shanghai'
  const argv = process.argv.slice(2)
  const port = Number(cliOption(argv, 'port') || process.env.PORT || 8787)
  // Records live in a data file unless asked to stay in memory (--memory).
  const { defaultDataFile } = await import('./store.mjs')
  const dataFile = argv.includes('--memory')
    ? null
    : cliOption(argv, 'data') || process.env.ORVELA_SERVICE_DATA || defaultDataFile()
  // The test controls would let any web page the user opens wipe the records: tests only.
  const testControls = argv.includes('--test-controls')
  startService({ port, dataFile, testControls, quiet: false }).then(
    (s) => {
      console.log(`service listening on ${s.url}${s.dataFile ? ` (records in ${s.dataFile})` : ''}`)
      const stop = () => s.close().then(() => process.exit(0))
      process.once('SIGTERM', stop)
      process.once('SIGINT', stop)
    },
    (error) => {
      console.error(`service failed to start: ${error.message}`)
      process.exit(1)
    },
  )
}
