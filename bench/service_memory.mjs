// What the stand-in's memory does under loads a web page or a local program can send it: 300 posts
// of 1 MiB without a session, 40 uploads of 20 MB that it refuses, 5,000 frames on a socket that
// never signed in, and 30,000 ordinary GETs. Each runs against a fresh service process, as
// `make run` starts it (records in a data file of its own, where every signed-in use is also kept
// for the usage figures) and as tests start it (`--test-controls`, records in memory), twice over,
// and the service's resident memory (VmRSS) is printed before, after the first and after the second round: memory
// that stays bounded grows in the first round (the heap finds its size) and hardly in the second.
// Run: `TZ=Asia/Shanghai node bench/service_memory.mjs [--only make-run|test-controls]`
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { spawn } from 'node:child_process'
import { repoRoot, webRequire } from '../tests/lib/web-modules.mjs'
import { DEMO_PASSWORD } from '../tests/service/data/demo-user.mjs'
import { loadAverage } from './lib/report.mjs'

process.env.TZ ||= 'Asia/Shanghai'
const WebSocket = webRequire('ws')
const MiB = 1024 * 1024
const TASKS = '/pro/personaltask/task/'

const args = process.argv.slice(2)
const only = args.includes('--only') ? args[args.indexOf('--only') + 1] : null

/** Starts the command-line service on a free port; answers {url, pid, stop}. */
async function startServiceProcess(extra) {
  const child = spawn(process.execPath, [path.join(repoRoot, 'tests/service/server.mjs'), '--port', '0', ...extra], {
    stdio: ['ignore', 'pipe', 'ignore'],
    env: { ...process.env, TZ: 'Asia/Shanghai' },
  })
  const url = await new Promise((resolve, reject) => {
    let out = ''
    child.stdout.on('data', (d) => {
      out += d
      const found = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(out)
      if (found) resolve(found[1])
    })
    child.once('exit', (code) => reject(new Error(`the service exited with ${code}`)))
  })
  const exited = new Promise((resolve) => child.once('exit', resolve))
  return {
    url,
    pid: child.pid,
    async stop() {
      child.kill('SIGTERM')
      await exited
    },
  }
}

const rssMiB = (pid) => Number(/VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) / 1024
const rest = (ms) => new Promise((resolve) => setTimeout(resolve, ms))

/** Runs `count` calls of `one(i)`, `parallel` at a time. */
async function inParallel(count, parallel, one) {
  let next = 0
  const worker = async () => {
    while (next < count) await one(next++)
  }
  await Promise.all(Array.from({ length: parallel }, worker))
}

async function signIn(url) {
  const query = new URLSearchParams({ username: 'demo', password: DEMO_PASSWORD })
  const res = await fetch(`${url}/pro/system/user/login?${query}`, { method: 'POST' })
  return (await res.json()).data.token
}

async function expectStatus(res, status, what) {
  await res.arrayBuffer()
  if (res.status !== status) throw new Error(`${what} answered ${res.status}, not ${status}`)
}

const LOADS = {
  async '300 posts of 1 MiB without a session'(url) {
    const body = JSON.stringify({ name: 'x'.repeat(MiB - 40), status: 'PENDING' })
    await inParallel(300, 4, async () => {
      const res = await fetch(`${url}${TASKS}`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body,
      })
      await expectStatus(res, 401, 'a post without a session')
    })
  },
  async '40 refused uploads of 20 MB'(url) {
    const token = await signIn(url)
    const file = new Blob([Buffer.alloc(20 * 1000 * 1000, 0x41)])
    await inParallel(40, 2, async () => {
      const form = new FormData()
      form.set('image', file, 'not-an-image.txt')
      const res = await fetch(`${url}/pro/support/attachment/uploadImage`, {
        method: 'POST',
        headers: { 'X-Token': token },
        body: form,
      })
      await expectStatus(res, 400, 'an upload that is no image')
    })
  },
  async '5,000 frames on a socket never signed in'(url) {
    const ws = new WebSocket(`${url.replace('http', 'ws')}/pro/webSocket`)
    await new Promise((resolve, reject) => ws.once('open', resolve).once('error', reject))
    const frame = JSON.stringify({ type: 'NOTE', content: 'y'.repeat(60 * 1024) })
    for (let i = 0; i < 5000; i += 1) {
      // every hundredth frame waits until it is written, so the client does not buffer them all
      if (i % 100 === 99) await new Promise((resolve) => ws.send(frame, resolve))
      else ws.send(frame)
    }
    // frames are read in order: the answer to a last heartbeat says every frame before it was read
    const answered = new Promise((resolve) =>
      ws.on('message', (data) => JSON.parse(String(data)).type === 'HEARTBEAT_RESPONSE' && resolve()),
    )
    ws.send(JSON.stringify({ type: 'HEARTBEAT_REQUEST' }))
    await answered
    ws.close()
  },
  async '30,000 ordinary GETs'(url) {
    const token = await signIn(url)
    await inParallel(30000, 8, async () => {
      const res = await fetch(`${url}${TASKS}list`, { headers: { 'X-Token': token } })
      await expectStatus(res, 200, 'a task list')
    })
  },
}

const home = fs.mkdtempSync(path.join(os.tmpdir(), 'service-memory-'))
process.on('exit', () => fs.rmSync(home, { recursive: true, force: true }))
let runs = 0
const MODES = {
  'make-run': () => ['--data', path.join(home, `records-${(runs += 1)}.sqlite`)],
  'test-controls': () => ['--test-controls', '--memory'],
}
for (const [mode, extra] of Object.entries(MODES)) {
  if (only && only !== mode) continue
  for (const [name, load] of Object.entries(LOADS)) {
    const service = await startServiceProcess(extra())
    try {
      await rest(500)
      const figures = [rssMiB(service.pid)]
      const started = performance.now()
      for (let round = 0; round < 2; round += 1) {
        await load(service.url)
        figures.push(rssMiB(service.pid))
      }
      const seconds = (performance.now() - started) / 1000
      console.log(
        `${mode.padEnd(13)} ${name.padEnd(40)} RSS ${figures.map((f) => f.toFixed(0)).join(' → ')} MiB` +
          ` (before, after round 1, after round 2), ${seconds.toFixed(1)} s; load average ${loadAverage()}`,
      )
    } finally {
      await service.stop()
    }
  }
}
