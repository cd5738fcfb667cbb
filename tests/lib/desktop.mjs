// Desktop tests: drives the real program under Xvfb through WebKitWebDriver: one driver and one program per
// launch, ended by their own process ids. Plain fetch against the driver's W3C endpoints.
import { spawn, execFile } from 'node:child_process'
import { promisify } from 'node:util'
import net from 'node:net'
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { fileURLToPath } from 'node:url'
import { programVersion } from './program-version.mjs'
import { waitUntil } from './helpers.mjs'
import { sessionEntries } from './session.mjs'

const run = promisify(execFile)

export { waitUntil } from './helpers.mjs'
export { cacheEntry, sessionEntries } from './session.mjs'

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..')
export const artifactsDir = path.join(repoRoot, 'build', 'artifacts')
export const programPath = path.join(repoRoot, 'build', 'orvela')
export const fixtureProgramPath = path.join(repoRoot, 'build', 'orvela-fixture')
/** The main window's title for a program of `version`. */
export const titleOf = (version) => `Orvela——珍惜此刻，慢慢变好 V${version}`
export const mainTitle = titleOf(programVersion())

const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms))

export async function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer()
    server.once('error', reject)
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address()
      server.close(() => resolve(port))
    })
  })
}

function alive(pid) {
  try {
    process.kill(pid, 0)
    return true
  } catch {
    return false
  }
}

// Direct children of `pid`, read from /proc.
export function childPids(pid) {
  const children = []
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8')
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ')
      if (Number(fields[1]) === pid) children.push(Number(entry))
    } catch {
      // the process ended meanwhile
    }
  }
  return children
}

async function endProcess(pid, timeoutMs = 3000) {
  if (!pid || !alive(pid)) return
  try {
    process.kill(pid, 'SIGTERM')
  } catch {
    return
  }
  const deadline = Date.now() + timeoutMs
  while (alive(pid) && Date.now() < deadline) await delay(50)
  if (alive(pid)) {
    try {
      process.kill(pid, 'SIGKILL')
    } catch {
      // already gone
    }
  }
}

export class Session {
  constructor(base, id) {
    this.base = base
    this.id = id
  }

  async request(method, route, body, timeoutMs = 15000) {
    const response = await fetch(`${this.base}/session/${this.id}${route}`, {
      method,
      headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(timeoutMs),
    })
    const json = await response.json()
    if (!response.ok) throw new Error(`${method} ${route}: ${json.value?.error}: ${json.value?.message}`)
    return json.value
  }

  execute(script, args = []) {
    return this.request('POST', '/execute/sync', { script, args })
  }

  executeAsync(script, args = []) {
    return this.request('POST', '/execute/async', { script, args })
  }

  url() {
    return this.request('GET', '/url')
  }

  navigate(url) {
    return this.request('POST', '/url', { url })
  }

  // The whole X screen, taken by ImageMagick: it works whatever rendering mode the web view uses.
  async screenshot(name) {
    fs.mkdirSync(artifactsDir, { recursive: true })
    const file = path.join(artifactsDir, `${name}.png`)
    await run('/usr/bin/import', ['-window', 'root', file], { timeout: 15000 })
    return file
  }
}

// A program that could not bind its inspector server says so on its standard error; the port was
// taken between being found free and being bound.
const INSPECTOR_PORT_TAKEN = /Failed to start remote inspector server/

class PortTakenError extends Error {}

// One launch at a time on this machine, across test files: from finding a port free to the program
// listening on it, a port is only known free, and a second launch in that time could be handed the
// same one (its program then fails to listen, and its driver talks to the first launch's). An
// abstract socket name is the lock: the kernel lets one listener hold it and frees it when the
// holder ends, however it ends.
async function oneLaunchAtATime(body) {
  const until = Date.now() + 120000
  let lock
  for (;;) {
    lock = await new Promise((resolve, reject) => {
      const server = net.createServer()
      server.once('error', (error) => (error.code === 'EADDRINUSE' ? resolve(undefined) : reject(error)))
      server.listen({ path: '\0orvela-desktop-launch' }, () => resolve(server))
    })
    if (lock) break
    if (Date.now() > until) throw new Error('waiting for another launch of the program to finish')
    await delay(50)
  }
  try {
    return await body()
  } finally {
    await new Promise((resolve) => lock.close(resolve))
  }
}

// Runs `once` under the launch lock, again when its program's inspector port was taken by a process
// outside the lock (a stand-in listening on a port of its own choosing).
async function launchWithRetry(once) {
  for (let attempt = 1; ; attempt++) {
    try {
      return await oneLaunchAtATime(once)
    } catch (error) {
      if (!(error instanceof PortTakenError) || attempt === 3) throw error
    }
  }
}

// Starts WebKitWebDriver, lets it launch `binary --automation`, and answers the session.
// `env` goes to the driver, which hands its environment to the program.
export function launch(options = {}) {
  return launchWithRetry(() => launchOnce(options))
}

async function launchOnce({ binary = programPath, env = {}, dataDir } = {}) {
  const ownDataDir = !dataDir
  dataDir ??= fs.mkdtempSync(path.join(os.tmpdir(), 'orvela-desktop-'))
  const port = await freePort()
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: { ...process.env, ORVELA_DATA_DIR: dataDir, ...env },
    stdio: ['ignore', 'ignore', 'pipe'],
  })
  // Session creation waits for a program that will never answer when its inspector port was taken:
  // that is given up at once.
  const sessionWait = new AbortController()
  let driverLog = ''
  driver.stderr.on('data', (chunk) => {
    driverLog += chunk
    if (INSPECTOR_PORT_TAKEN.test(driverLog)) sessionWait.abort(new PortTakenError('inspector port taken'))
  })
  const base = `http://127.0.0.1:${port}`
  const launched = { driver, dataDir, appPid: undefined, session: undefined }

  launched.stop = async ({ keepData = false } = {}) => {
    if (launched.session) {
      await launched.session.request('DELETE', '', undefined, 10000).catch(() => {})
      launched.session = undefined
    }
    await endProcess(launched.appPid)
    await endProcess(driver.pid)
    if (ownDataDir && !keepData) fs.rmSync(dataDir, { recursive: true, force: true })
  }

  try {
    await waitUntil(
      async () => driver.exitCode === null && (await fetch(`${base}/status`, { signal: AbortSignal.timeout(1000) })).ok,
      { timeout: 10000, message: 'waiting for WebKitWebDriver' },
    )
    // Session creation hangs silently when the program does not allow automation: bound it.
    const response = await fetch(`${base}/session`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({
        capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: ['--automation'] } } },
      }),
      signal: AbortSignal.any([AbortSignal.timeout(30000), sessionWait.signal]),
    })
    const json = await response.json()
    if (!response.ok) throw new Error(`session not created: ${json.value?.message}`)
    launched.session = new Session(base, json.value.sessionId)
    launched.appPid = childPids(driver.pid)[0]
    // A session made with a program that failed to listen belongs to whatever held its port.
    if (INSPECTOR_PORT_TAKEN.test(driverLog)) throw new PortTakenError('inspector port taken')
    return launched
  } catch (error) {
    launched.appPid ??= childPids(driver.pid)[0]
    launched.session = undefined
    // A driver that ended before answering could not listen on its own port.
    const portTaken = sessionWait.signal.aborted || error instanceof PortTakenError || driver.exitCode !== null
    await launched.stop()
    if (portTaken) throw new PortTakenError(driverLog)
    throw new Error(`${error.message}\n${driverLog}`)
  }
}

/**
 * Runs `body({ app, session })` on the real program talking to `service` (with `env` added to its
 * environment) once its main page is up. The program is ended afterwards, whatever happened.
 */
export async function withProgram(service, { env = {} } = {}, body) {
  let app
  try {
    app = await launch({ env: { ORVELA_SERVICE_URL: service.url, ...env } })
    await mainPageReady(app.session)
    return await body({ app, session: app.session })
  } finally {
    await app?.stop()
  }
}

/**
 * withProgram with `user` signed in and the desktop page drawn before `body` runs (`timeout`: how
 * long the desktop may take to draw, as for signInOnDesktop).
 */
export function withSignedInProgram(service, user, { timeout } = {}, body) {
  return withProgram(service, {}, async (started) => {
    await signInOnDesktop(started.session, user, { timeout })
    return body(started)
  })
}

/**
 * Runs `body({ app, session, home })` on the real program talking to `service`, in a home folder
 * of its own (holding a Downloads folder unless `downloads` is false), once its main page is up.
 * The program is ended and the home removed afterwards, whatever happened.
 */
export async function withProgramAtHome(service, { downloads = true } = {}, body) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'orvela-home-'))
  if (downloads) fs.mkdirSync(path.join(home, 'Downloads'))
  try {
    return await withProgram(service, { env: { HOME: home, XDG_CONFIG_HOME: path.join(home, '.config') } }, (started) =>
      body({ ...started, home }),
    )
  } finally {
    fs.rmSync(home, { recursive: true, force: true })
  }
}

// Visible top-level windows whose name is exactly `title`, with their position and size.
export async function windowsTitled(title) {
  let ids = []
  try {
    const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--name', '.'])
    ids = stdout.split('\n').filter(Boolean)
  } catch {
    return []
  }
  const found = []
  for (const id of ids) {
    try {
      const { stdout: name } = await run('xdotool', ['getwindowname', id])
      if (name.replace(/\n$/, '') !== title) continue
      found.push({ id, ...(await windowGeometry(id)) })
    } catch {
      // the window went away meanwhile
    }
  }
  return found
}

// One child process with its output kept, ended by its own id.
export function startProcess(command, args, env = {}) {
  const child = spawn(command, args, { env: { ...process.env, ...env }, stdio: ['pipe', 'pipe', 'pipe'] })
  const proc = { child, pid: child.pid, out: '', err: '', exit: undefined }
  child.stdout.on('data', (chunk) => (proc.out += chunk))
  child.stderr.on('data', (chunk) => (proc.err += chunk))
  proc.exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve((proc.exit = code ?? signal))))
  proc.stop = async () => {
    if (proc.exit !== undefined) return
    child.kill('SIGTERM')
    await Promise.race([proc.exited, delay(3000)])
    if (proc.exit === undefined) child.kill('SIGKILL')
    await proc.exited
  }
  return proc
}

// Whether `pid` or a process under it listens on 127.0.0.1:`port`: the listening socket's inode,
// from /proc/net/tcp, is among the processes' open files. A connection alone could reach whatever
// else took the port.
function listensOn(pid, port) {
  const local = `0100007F:${port.toString(16).toUpperCase().padStart(4, '0')}`
  const inodes = new Set()
  for (const line of fs.readFileSync('/proc/net/tcp', 'utf8').split('\n').slice(1)) {
    const fields = line.trim().split(/\s+/)
    if (fields[1] === local && fields[3] === '0A') inodes.add(`socket:[${fields[9]}]`)
  }
  if (inodes.size === 0) return false
  const pids = [pid]
  for (let i = 0; i < pids.length; i++) pids.push(...childPids(pids[i]))
  return pids.some((each) => {
    try {
      return fs.readdirSync(`/proc/${each}/fd`).some((fd) => inodes.has(readLink(`/proc/${each}/fd/${fd}`)))
    } catch {
      return false // the process ended meanwhile
    }
  })
}

function readLink(file) {
  try {
    return fs.readlinkSync(file)
  } catch {
    return ''
  }
}

// Starts the program itself (so its exit code and output are the test's to read) with
// `--automation`, then attaches WebKitWebDriver to it through the inspector server.
// `env` goes to the program. The answer's `proc` is the program; `stop()` ends both. `startTimeout`:
// how long the program may take to open its inspector server (a script that starts a service
// first takes longer).
export function launchOwned(options = {}) {
  return launchWithRetry(() => launchOwnedOnce(options))
}

async function launchOwnedOnce({ binary = programPath, args = [], env = {}, dataDir, startTimeout = 30000 } = {}) {
  const ownDataDir = !dataDir
  dataDir ??= fs.mkdtempSync(path.join(os.tmpdir(), 'orvela-desktop-'))
  const inspectorPort = await freePort()
  const proc = startProcess(binary, ['--automation', ...args], {
    ORVELA_DATA_DIR: dataDir,
    WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${inspectorPort}`,
    ...env,
  })
  const launched = { proc, dataDir, session: undefined, driver: undefined }
  launched.stop = async ({ keepData = false } = {}) => {
    if (launched.session) {
      await launched.session.request('DELETE', '', undefined, 5000).catch(() => {})
      launched.session = undefined
    }
    await proc.stop()
    await endProcess(launched.driver?.pid)
    if (ownDataDir && !keepData) fs.rmSync(dataDir, { recursive: true, force: true })
  }
  // Attaches a fresh driver to the inspector server; after the program started itself again in
  // the same process (an installed update), the earlier driver and session are gone with it.
  launched.attach = async () => {
    if (launched.session) {
      await launched.session.request('DELETE', '', undefined, 5000).catch(() => {})
      launched.session = undefined
    }
    await endProcess(launched.driver?.pid)
    const portTaken = () => INSPECTOR_PORT_TAKEN.test(proc.err)
    await waitUntil(() => portTaken() || (proc.exit === undefined && listensOn(proc.pid, inspectorPort)), {
      message: "waiting for the program's inspector server",
      timeout: startTimeout,
    })
    if (portTaken()) throw new PortTakenError('inspector port taken')
    const port = await freePort()
    launched.driver = spawn('WebKitWebDriver', [`--port=${port}`, `--target=127.0.0.1:${inspectorPort}`], {
      stdio: ['ignore', 'ignore', 'ignore'],
    })
    const base = `http://127.0.0.1:${port}`
    await waitUntil(async () => (await fetch(`${base}/status`, { signal: AbortSignal.timeout(1000) })).ok, {
      timeout: 10000,
      message: 'waiting for WebKitWebDriver',
    })
    const response = await fetch(`${base}/session`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ capabilities: {} }),
      signal: AbortSignal.timeout(30000),
    })
    const json = await response.json()
    if (!response.ok) throw new Error(`session not created: ${json.value?.message}`)
    launched.session = new Session(base, json.value.sessionId)
    // A session made after the program failed to listen belongs to whatever held its port.
    if (portTaken()) {
      launched.session = undefined
      throw new PortTakenError('inspector port taken')
    }
    return launched.session
  }
  try {
    await launched.attach()
    return launched
  } catch (error) {
    await launched.stop()
    if (error instanceof PortTakenError) throw new PortTakenError(proc.err)
    throw new Error(`${error.message}\n${proc.err}`)
  }
}

// Ids of the visible windows whose name is exactly `title` (xdotool answers 1 when none match);
// with `hidden`, also the windows that exist but are not shown.
export async function visibleWindowIds(title, { hidden = false } = {}) {
  try {
    const visible = hidden ? [] : ['--onlyvisible']
    const { stdout } = await run('xdotool', ['search', ...visible, '--name', `^${title}$`])
    return stdout.split('\n').filter(Boolean)
  } catch {
    return []
  }
}

export async function windowGeometry(id) {
  const { stdout } = await run('xdotool', ['getwindowgeometry', '--shell', id])
  const values = Object.fromEntries(
    stdout
      .split('\n')
      .filter(Boolean)
      .map((line) => line.split('=')),
  )
  return { x: Number(values.X), y: Number(values.Y), width: Number(values.WIDTH), height: Number(values.HEIGHT) }
}

export async function xdotool(...args) {
  const { stdout } = await run('xdotool', args.map(String))
  return stdout
}

/**
 * Signs the page of `session` in as `user` the way the sign-in page leaves things (its session in
 * local storage), optionally moves to `hash`, and reloads. `window.__beforeReload` is true until
 * the reload happened.
 */
export function signInAndReload(session, user, { hash } = {}) {
  return session.execute(
    `window.__beforeReload = true
     for (const [key, value] of Object.entries(arguments[0])) localStorage.setItem(key, value)
     if (arguments[1]) location.hash = arguments[1]
     location.reload()`,
    [sessionEntries(user), hash ?? null],
  )
}

/**
 * Signs `user` in on the page of `session` and waits, after the reload, until the desktop page is
 * drawn in the content view (`timeout`: generous on a loaded machine, where the first draw is slow).
 */
export async function signInOnDesktop(session, user, { timeout = 120000 } = {}) {
  await signInAndReload(session, user, { hash: '#/desktop/index' })
  await waitUntil(
    () => session.execute('return !window.__beforeReload && !!document.querySelector("[data-app-view] > *")'),
    { message: 'waiting for the desktop', timeout },
  )
}

/** Waits for the main window of the program of `session` and for its page to mount. */
export async function mainPageReady(session) {
  await waitUntil(async () => (await windowsTitled(mainTitle)).length > 0, {
    message: 'waiting for the main window',
    timeout: 20000,
  })
  await waitUntil(() => session.execute('return document.getElementById("app")?.childElementCount > 0'), {
    message: 'waiting for the page to mount',
    timeout: 20000,
  })
}

/**
 * Signs `user` in on the analytics dashboard of the program of `session`, presses its export and
 * answers the native save dialog's window id once it shows.
 */
export async function openDashboardExport(session, user) {
  await signInAndReload(session, user, { hash: '#/ops/dashboard' })
  await waitUntil(
    () => session.execute('return !window.__beforeReload && !!document.querySelector(\'[data-action="export"]\')'),
    {
      message: 'waiting for the dashboard',
      timeout: 60000,
    },
  )
  await session.execute('document.querySelector(\'[data-action="export"]\').click()')
  const [dialogId] = await waitUntil(
    async () => {
      const ids = await visibleWindowIds('Orvela')
      return ids.length ? ids : null
    },
    { message: 'waiting for the save dialog', timeout: 20000 },
  )
  return dialogId
}

/**
 * Accepts the native save dialog (titled with the program's name) as it proposes the file: a
 * screenshot named `shot`, then Return. No window manager runs under Xvfb, so the dialog is
 * focused directly first.
 */
export async function acceptSaveDialog(session, shot) {
  const [dialogId] = await waitUntil(
    async () => {
      const ids = await visibleWindowIds('Orvela')
      return ids.length ? ids : null
    },
    { message: 'waiting for the save dialog', timeout: 20000 },
  )
  await session.screenshot(shot)
  await xdotool('windowfocus', '--sync', dialogId)
  await xdotool('key', 'Return')
}
