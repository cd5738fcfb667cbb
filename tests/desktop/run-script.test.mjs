// `scripts/run.sh`, what `make run` starts, as a user meets it: the stand-in service and the real
// program, the program only once the service answers. A kept session then opens on the full
// desktop, with no failed-request toast, at every start.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { promisify } from 'node:util'
import fs from 'node:fs'
import net from 'node:net'
import os from 'node:os'
import path from 'node:path'
import {
  artifactsDir,
  freePort,
  launchOwned,
  repoRoot,
  sessionEntries,
  startProcess,
  waitUntil,
} from '../lib/desktop.mjs'
import { DEMO_ACCOUNT, DEMO_PASSWORD } from '../service/data/demo-user.mjs'

const run = promisify(execFile)
const runScript = path.join(repoRoot, 'scripts', 'run.sh')
// The script starts its stand-in (a Node process that opens its records) before the program.
const startTimeout = 180000

// The script's own environment for one start: its stand-in on `port` with records in `root`.
const scriptEnv = (root, port) => ({
  ORVELA_SERVICE_URL: '',
  ORVELA_SERVICE_PORT: String(port),
  ORVELA_SERVICE_DATA: path.join(root, 'stand-in.sqlite'),
  ORVELA_INSTANCE: `run-script-${process.pid}-${port}`,
})

async function portAnswers(port) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1')
    socket.once('connect', () => socket.end(() => resolve(true)))
    socket.once('error', () => resolve(false))
  })
}

// The desktop with the demo account's cards showing the service's figures (not their loading or
// failed state).
async function fullDesktop(session) {
  await waitUntil(
    () => session.execute('return document.querySelectorAll(\'[data-page="desktop"] [data-portlet]\').length >= 5'),
    { message: 'waiting for the desktop cards', timeout: 120000 },
  )
  await waitUntil(
    () =>
      session.execute(
        'return /^\\d+ \\/ [1-9]\\d*$/.test(document.querySelector(\'[data-portlet="todayhabit"] [data-figure="habits"]\')?.textContent.trim() ?? "")',
      ),
    { message: "waiting for today's habits from the demo data", timeout: 60000 },
  )
  await waitUntil(
    () => session.execute('return document.querySelectorAll(\'[data-page="desktop"] [data-stat-total]\').length >= 2'),
    { message: 'waiting for the statistics cards', timeout: 60000 },
  )
}

// Loaded into every Node process of the script: the stand-in waits for the gate file first.
const HOLD_SERVICE = `if (process.argv[1] && process.argv[1].endsWith('/tests/service/server.mjs')) {
  const fs = require('node:fs')
  const cell = new Int32Array(new SharedArrayBuffer(4))
  while (!fs.existsSync(process.env.ORVELA_TEST_SERVICE_GATE)) Atomics.wait(cell, 0, 0, 50)
}
`

// True while run.sh's wait for the stand-in on `port` runs (a Node process with the address).
function scriptWaitsForService(port) {
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue
    try {
      const args = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0')
      if (args.includes('--input-type=module') && args.includes(`http://127.0.0.1:${port}/pro`)) return true
    } catch {
      // the process ended meanwhile
    }
  }
  return false
}

const pageMounted = (session) =>
  waitUntil(() => session.execute('return document.getElementById("app")?.childElementCount > 0'), {
    message: 'waiting for the page to mount',
    timeout: 120000,
  })

const errorToasts = (session) =>
  session.execute(
    'return [...document.querySelectorAll(".el-message--error, .el-notification")].map((e) => e.textContent.trim())',
  )

test('a restart under run.sh with a kept session opens on the full desktop with no error', async () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'orvela-run-script-'))
  const dataDir = path.join(root, 'web-data')
  fs.mkdirSync(dataDir)
  try {
    // First start: sign the demo account in; the session is kept in the program's web data and
    // in the stand-in's records.
    const firstPort = await freePort()
    const first = await launchOwned({ binary: runScript, env: scriptEnv(root, firstPort), dataDir, startTimeout })
    try {
      await pageMounted(first.session)
      const answer = await fetch(`http://127.0.0.1:${firstPort}/pro/system/user/login`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ username: DEMO_ACCOUNT, password: DEMO_PASSWORD }),
      })
      assert.equal(answer.status, 200)
      // The session as the sign-in page keeps it; the reload comes after the call has answered (a
      // busy machine may take longer to reload than a WebDriver call may wait).
      await first.session.execute(
        `for (const [key, value] of Object.entries(arguments[0])) localStorage.setItem(key, value)
         window.__beforeReload = true
         location.hash = '#/desktop/index'
         setTimeout(() => location.reload(), 0)`,
        [sessionEntries((await answer.json()).data)],
      )
      await waitUntil(() => first.session.execute('return !window.__beforeReload'), {
        message: 'waiting for the reload',
        timeout: 60000,
      })
      await fullDesktop(first.session)
    } finally {
      await first.stop({ keepData: true })
    }
    // The script ends its stand-in with the program.
    await waitUntil(async () => !(await portAnswers(firstPort)), { message: 'waiting for the stand-in to end' })

    // Second start: the page asks for the kept session's desktop at once, and the service answers.
    // Its stand-in is held back before it loads until the script waits for it, or (were the
    // program started without waiting) until the program's desktop page is up: the order is the
    // script's doing, not the machine's speed.
    const secondPort = await freePort()
    const gate = path.join(root, 'service-may-start')
    const preload = path.join(root, 'hold-service.cjs')
    fs.writeFileSync(preload, HOLD_SERVICE)
    const openGate = () => fs.writeFileSync(gate, '')
    const watcher = setInterval(() => {
      if (scriptWaitsForService(secondPort)) openGate()
    }, 100)
    const second = await launchOwned({
      binary: runScript,
      env: {
        ...scriptEnv(root, secondPort),
        NODE_OPTIONS: `--require ${preload}`,
        ORVELA_TEST_SERVICE_GATE: gate,
      },
      dataDir,
      startTimeout,
    }).finally(() => clearInterval(watcher))
    try {
      if (!fs.existsSync(gate)) {
        await waitUntil(() => second.session.execute('return !!document.querySelector(\'[data-page="desktop"]\')'), {
          message: 'waiting for the desktop page of a program started before its service',
          timeout: 120000,
        }).catch(() => {})
        openGate()
      }
      await pageMounted(second.session)
      await fullDesktop(second.session)
      assert.deepEqual(await errorToasts(second.session), [])
      fs.mkdirSync(artifactsDir, { recursive: true })
      await run('/usr/bin/import', ['-window', 'root', path.join(artifactsDir, 'run-script-restart.png')])
    } finally {
      await second.stop()
    }
  } finally {
    fs.rmSync(root, { recursive: true, force: true })
  }
})

test('run.sh starts no program when its stand-in cannot serve, and says why', async () => {
  // Something else holds the port and never answers: the stand-in cannot listen there.
  const silent = net.createServer(() => {})
  await new Promise((resolve) => silent.listen(0, '127.0.0.1', resolve))
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'orvela-run-script-'))
  try {
    const script = startProcess(runScript, [], scriptEnv(root, silent.address().port))
    try {
      await waitUntil(() => script.exit !== undefined, { message: 'waiting for run.sh to give up', timeout: 60000 })
    } finally {
      await script.stop()
    }
    assert.equal(script.exit, 1, script.err)
    assert.match(script.err, /The stand-in service ended before it answered at http:\/\/127\.0\.0\.1:\d+\/pro/)
    assert.match(script.err, /the program was not started/)
  } finally {
    silent.close()
    fs.rmSync(root, { recursive: true, force: true })
  }
})
