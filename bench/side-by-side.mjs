// Side by side: the program against Chromium in app mode, both showing the same built page served
// by the stand-in service, interleaved over several runs under Xvfb. Prints medians and ratios of
//   - exec → sign-in form shown (the page's "ORVELA-TIMING login-form-shown" console line), and
//     navigation → form by the page's own clock (the number on that line): the engines' own start,
//     which varies by a few hundred ms from run to run, is left out of that figure,
//   - PSS and private memory of each process tree on the sign-in page and on the signed-in desktop,
//   - CPU used by each tree while idle for 10 s on both pages.
// Run: `bench/side-by-side.sh [runs] [--floor]` (default 5; builds nothing: needs build/orvela and
// web/dist). With --floor each run also starts the engine's floor (build/bench/engine_floor: a bare
// view set up as the program's, showing a trivial sign-in form) and Chromium on the same form, and
// a second table tells what the engines cost by themselves from what our page adds to each. The
// trivial form is marked exactly as our page is (the first moment a [data-form="login"] element
// is in the document, seen by the same kind of observer), so page and floor share one mark.
// Every contender runs pinned to the same CPUs (ORVELA_BENCH_CPUS, a taskset list; default the
// CPUs the benchmark was started on when pinned, else the first four), contenders and floors alternate their order from run to run, and the machine's load
// average is printed with every run and in the table's heading.
// Environment: ORVELA_BENCH_BIN (program), ORVELA_BENCH_ENV ("NAME=value ..." added to the
// program's environment, to measure one lever at a time: ORVELA_WEBVIEW_DEFAULTS=compositing,
// cache-model,memory-pressure,webgl,page-cache leaves those web view settings at WebKit's
// defaults), ORVELA_BENCH_IDLE_MS (default 10000), ORVELA_BENCH_SETTLE_MS (default 5000),
// ORVELA_BENCH_ONLY (program or chromium). Each run also prints PSS and idle CPU by process.
// Memory is read and idle begins once the tree went quiet after the page's mark (see settle).
// The machine's load moves every figure: compare runs made back to back. PSS and private memory
// also move with what else maps the same libraries (another program of the same engine shares
// their pages); private dirty memory (each process's own heap) does not, so it is printed too.
import { execFileSync } from 'node:child_process'
import fs from 'node:fs'
import http from 'node:http'
import os from 'node:os'
import path from 'node:path'
import { startService } from '../tests/service/server.mjs'
import { launchBrowser } from '../tests/lib/browser.mjs'
import { repoRoot } from '../tests/lib/web-modules.mjs'
import { DEMO_PASSWORD } from '../tests/service/data/demo-user.mjs'
import { commOf, rollupOf, stop, tree } from './lib/processes.mjs'
import { benchCpuSet, envFromText, spawnPinned, startChromium, startProgram } from './lib/engines.mjs'

const cliArgs = process.argv.slice(2)
const runs = Number(cliArgs.find((a) => /^\d+$/.test(a)) || 5)
const withFloor = cliArgs.includes('--floor')
const floorBin = path.join(repoRoot, 'build', 'bench', 'engine_floor')
const idleMs = Number(process.env.ORVELA_BENCH_IDLE_MS || 10000)
const programBin = process.env.ORVELA_BENCH_BIN || path.join(repoRoot, 'build', 'orvela')
// One CPU set for every engine, so neither gets more cores (or a quieter core) than the other.
const benchCpus = benchCpuSet(`0-${Math.min(4, os.cpus().length) - 1}`)
const load = () =>
  os
    .loadavg()
    .map((n) => n.toFixed(2))
    .join(' ')
const leverEnv = envFromText(process.env.ORVELA_BENCH_ENV)
// after a page shows, before memory is read and idle begins: on a loaded machine a page still
// settles (late chunks, a collection) for a few seconds after its mark
const SETTLE_MS = Number(process.env.ORVELA_BENCH_SETTLE_MS || 5000)
const QUIET_MS_PER_S = 30 // three clock ticks in a second: quiet
const QUIET_WAIT_MS = 30000
const TICK_MS = 1000 / Number(execFileSync('getconf', ['CLK_TCK']).toString().trim())
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms))

// --- process trees ---------------------------------------------------------------------------
/** {pss, private} in MB summed over the tree, and PSS by process name (where the memory is). */
function memoryOf(pid) {
  let pss = 0
  let priv = 0
  let dirty = 0
  const byName = {}
  for (const p of tree(pid)) {
    const field = rollupOf(p)
    if (!field) continue // gone meanwhile
    pss += field.Pss || 0
    priv += (field.Private_Clean || 0) + (field.Private_Dirty || 0)
    dirty += field.Private_Dirty || 0
    const name = commOf(p)
    byName[name] = (byName[name] || 0) + (field.Pss || 0) / 1024
  }
  return { pss: pss / 1024, private: priv / 1024, dirty: dirty / 1024, byName }
}

/** CPU time (ms) used so far by each process of the tree, by pid. */
function cpuOf(pid) {
  const out = new Map()
  for (const p of tree(pid)) {
    try {
      const stat = fs.readFileSync(`/proc/${p}/stat`, 'utf8')
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ')
      out.set(p, (Number(fields[11]) + Number(fields[12])) * TICK_MS)
    } catch {
      // gone meanwhile
    }
  }
  return out
}

const cpuTotal = (pid) => [...cpuOf(pid).values()].reduce((sum, ms) => sum + ms, 0)

/**
 * Waits SETTLE_MS, then until the tree spent a whole second nearly without CPU (the page's late
 * chunks, layout and collections are over), at most QUIET_WAIT_MS: idle is measured from there.
 */
async function settle(pid) {
  await sleep(SETTLE_MS)
  const until = performance.now() + QUIET_WAIT_MS
  for (let before = cpuTotal(pid); performance.now() < until;) {
    await sleep(1000)
    const now = cpuTotal(pid)
    if (now - before <= QUIET_MS_PER_S) return
    before = now
  }
}

/** CPU (ms) the tree used while idle, in all and by process name (which process wakes). */
async function idleCpu(pid) {
  const before = cpuOf(pid)
  await sleep(idleMs)
  const after = cpuOf(pid)
  let used = 0
  const byName = {}
  for (const [p, ms] of after) {
    const delta = ms - (before.get(p) || 0)
    used += delta
    const name = commOf(p)
    byName[name] = (byName[name] || 0) + delta
  }
  return { used, byName }
}

const perProcess = (byName) =>
  Object.entries(byName)
    .filter(([, ms]) => ms > 0)
    .map(([name, ms]) => `${name} ${ms.toFixed(0)}`)
    .join(', ')

// --- starting each contender -------------------------------------------------------------------
function watchLines(child) {
  const seen = new Map() // mark -> ms since exec
  const inPage = new Map() // mark -> ms since the page's navigation started, by the page's clock
  const waiters = []
  const started = performance.now()
  const onData = (chunk) => {
    for (const m of String(chunk).matchAll(/ORVELA-TIMING ([\w-]+)(?: (\d+))?/g)) {
      if (!seen.has(m[1])) seen.set(m[1], performance.now() - started)
      if (m[2] !== undefined && !inPage.has(m[1])) inPage.set(m[1], Number(m[2]))
    }
    for (const w of [...waiters])
      if (seen.has(w.mark)) {
        waiters.splice(waiters.indexOf(w), 1)
        w.resolve(seen.get(w.mark))
      }
  }
  child.stdout.on('data', onData)
  child.stderr.on('data', onData)
  return {
    inPage: (mark) => inPage.get(mark) ?? NaN,
    until(mark, timeout = 60000) {
      if (seen.has(mark)) return Promise.resolve(seen.get(mark))
      return new Promise((resolve, reject) => {
        const w = { mark, resolve }
        waiters.push(w)
        setTimeout(() => reject(new Error(`${mark} not seen in ${timeout} ms`)), timeout)
      })
    },
  }
}

const runProgram = (serviceUrl) => startProgram({ bin: programBin, cpus: benchCpus, serviceUrl, env: leverEnv })
const runChromium = (address) => startChromium({ cpus: benchCpus, address })

// The engines by themselves: a trivial sign-in form with our page's mark, taken the way our page
// takes it (web/core/boot/startupMarks.js): an observer that logs the first moment the form is in
// the document, set up before the form is parsed. A mark on the load event would come later than
// the form and charge the floor with work our page's figure does not include.
const FLOOR_PAGE = `<!doctype html><html lang="zh-CN"><head><meta charset="utf-8"><title>登录</title>
<script>
(() => {
  const check = () => {
    if (!document.querySelector('[data-form="login"]')) return
    observer.disconnect()
    console.info('ORVELA-TIMING login-form-shown ' + Math.round(performance.now()))
  }
  const observer = new MutationObserver(check)
  observer.observe(document.documentElement, { childList: true, subtree: true })
})()
</script></head><body>
<form data-form="login"><input name="username" placeholder="用户名"><input name="password" type="password" placeholder="密码">
<button type="submit">登录</button></form>
</body></html>`

function serveFloorPage() {
  const server = http.createServer((req, res) => {
    res.writeHead(200, { 'content-type': 'text/html; charset=utf-8' })
    res.end(FLOOR_PAGE)
  })
  return new Promise((resolve) =>
    server.listen(0, '127.0.0.1', () =>
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() }),
    ),
  )
}

function startEngineFloor(address) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'bench-floor-'))
  const child = spawnPinned(benchCpus, floorBin, [address, dataDir], {
    env: { ...process.env, XDG_RUNTIME_DIR: dataDir, NO_AT_BRIDGE: '1', GDK_BACKEND: 'x11' },
    stdio: ['ignore', 'pipe', 'pipe'],
  })
  return { child, dataDir }
}

// --- signing in through the window, as a user would ---------------------------------------------
const xdotool = (...args) => execFileSync('xdotool', args.map(String)).toString().trim()

async function windowOf(pid) {
  for (let i = 0; i < 100; i += 1) {
    try {
      const ids = xdotool('search', '--onlyvisible', '--pid', pid).split('\n').filter(Boolean)
      if (ids.length) return ids.at(-1)
    } catch {
      // not mapped yet
    }
    await sleep(100)
  }
  throw new Error(`no window of ${pid}`)
}

/** Where the account and password fields of the sign-in form are in a viewport of the window's size. */
async function fieldsAt(browser, serviceUrl, width, height) {
  const page = await browser.context.newPage()
  await page.setViewportSize({ width, height })
  await page.goto(`${serviceUrl}/index.html#/login`)
  const fields = page.locator('[data-form="login"] input:not([type=checkbox])')
  await fields.first().waitFor()
  const centre = async (locator) => {
    const box = await locator.boundingBox()
    return { x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) }
  }
  const at = { account: await centre(fields.nth(0)), password: await centre(fields.nth(1)) }
  await page.close()
  return at
}

async function signIn(pid, browser, serviceUrl) {
  const wid = await windowOf(pid)
  const geometry = xdotool('getwindowgeometry', '--shell', wid)
  const width = Number(/WIDTH=(\d+)/.exec(geometry)[1])
  const height = Number(/HEIGHT=(\d+)/.exec(geometry)[1])
  const at = await fieldsAt(browser, serviceUrl, width, height)
  if (process.env.ORVELA_BENCH_DEBUG) console.error(`window ${wid} ${width}x${height}, fields at ${JSON.stringify(at)}`)
  // A busy machine can drop keys typed fast: each field is emptied first, typed slowly, and the
  // caller tries again when no desktop follows.
  for (const [field, text] of [
    ['account', 'demo'],
    ['password', DEMO_PASSWORD],
  ]) {
    xdotool('mousemove', '--window', wid, at[field].x, at[field].y, 'click', '1')
    await sleep(500)
    xdotool('key', 'ctrl+a', 'BackSpace')
    xdotool('type', '--delay', '120', text)
    await sleep(500)
  }
  xdotool('key', 'Return')
}

/**
 * Starts one contender on `address` and measures its sign-in page; with `toDesktop` (which signs in
 * and waits for the desktop), the signed-in desktop too. The engines' floor has no desktop.
 */
async function measure(name, start, address, toDesktop) {
  const running = start(address)
  const lines = watchLines(running.child)
  try {
    const shown = await lines.until('login-form-shown')
    await settle(running.child.pid)
    const result = {
      name,
      shown,
      shownInPage: lines.inPage('login-form-shown'),
      signInPage: memoryOf(running.child.pid),
      signInIdle: await idleCpu(running.child.pid),
    }
    if (toDesktop) {
      await toDesktop(running, lines)
      await settle(running.child.pid)
      result.desktop = memoryOf(running.child.pid)
      result.desktopIdle = await idleCpu(running.child.pid)
    }
    result.processes = tree(running.child.pid).length
    return result
  } finally {
    await stop(running)
  }
}

/** Signs in through the window until the desktop shows (a busy machine may drop typed keys). */
function signInToDesktop(service, browser) {
  return async (running, lines) => {
    for (let attempt = 1; ; attempt += 1) {
      await signIn(running.child.pid, browser, service.url)
      try {
        await lines.until('desktop-shown', 60000) // a loaded machine takes long for the desktop's chunks
        return
      } catch (error) {
        if (process.env.ORVELA_BENCH_DEBUG) {
          console.error(
            'sign-in requests:',
            JSON.stringify(service.requests('/pro/system/user/login').map((e) => [e.query.username, e.status])),
          )
        }
        if (attempt === 3) throw error
      }
    }
  }
}

const median = (values) => {
  if (!values.length) return NaN
  const s = [...values].sort((a, b) => a - b)
  const mid = Math.floor(s.length / 2)
  return s.length % 2 ? s[mid] : (s[mid - 1] + s[mid]) / 2
}

async function main() {
  if (!fs.existsSync(programBin)) throw new Error(`${programBin} is not built`)
  if (!fs.existsSync(path.join(repoRoot, 'web', 'dist', 'index.html'))) throw new Error('web/dist is not built')
  process.env.TZ = 'Asia/Shanghai'
  const loadAtStart = load()
  console.error(`engines pinned to CPUs ${benchCpus}; load average ${loadAtStart}`)
  const service = await startService({ quiet: true })
  const browser = await launchBrowser()
  const results = { program: [], chromium: [], engineFloor: [], chromiumFloor: [] }
  if (withFloor && !fs.existsSync(floorBin)) throw new Error(`${floorBin} is not built`)
  const floorPage = withFloor ? await serveFloorPage() : null
  // ORVELA_BENCH_ONLY=chromium|program runs one contender (to try the script itself)
  const only = process.env.ORVELA_BENCH_ONLY
  try {
    for (let i = 0; i < runs; i += 1) {
      // interleaved, the first contender alternating, so drift of the busy machine hits both
      const order = i % 2 ? ['chromium', 'program'] : ['program', 'chromium']
      for (const name of order.filter((n) => !only || n === only)) {
        const address = name === 'program' ? service.url : `${service.url}/index.html`
        const r = await measure(
          name,
          name === 'program' ? runProgram : runChromium,
          address,
          signInToDesktop(service, browser),
        )
        results[name].push(r)
        console.error(
          `run ${i + 1} ${name} (load ${load()}): shown ${r.shown.toFixed(0)} ms (${r.shownInPage} after navigation), sign-in PSS ${r.signInPage.pss.toFixed(0)} MB ` +
            `(private ${r.signInPage.private.toFixed(0)}; ${perProcess(r.signInPage.byName)}), idle ${r.signInIdle.used.toFixed(0)} ms (${perProcess(r.signInIdle.byName)}); ` +
            `desktop PSS ${r.desktop.pss.toFixed(0)} MB (private ${r.desktop.private.toFixed(0)}; ${perProcess(r.desktop.byName)}), idle ${r.desktopIdle.used.toFixed(0)} ms ` +
            `(${perProcess(r.desktopIdle.byName)}); ${r.processes} processes`,
        )
      }
      if (!withFloor) continue
      for (const name of i % 2 ? ['chromiumFloor', 'engineFloor'] : ['engineFloor', 'chromiumFloor']) {
        const r = await measure(name, name === 'engineFloor' ? startEngineFloor : runChromium, floorPage.url)
        results[name].push(r)
        console.error(
          `run ${i + 1} ${name} (load ${load()}): shown ${r.shown.toFixed(0)} ms (${r.shownInPage} after navigation), PSS ${r.signInPage.pss.toFixed(0)} MB ` +
            `(private dirty ${r.signInPage.dirty.toFixed(0)}; ${perProcess(r.signInPage.byName)}), idle ${r.signInIdle.used.toFixed(0)} ms; ${r.processes} processes`,
        )
      }
    }
  } finally {
    floorPage?.close()
    await browser.close()
    await service.close()
  }
  const rows = [
    ['exec → sign-in form shown (ms)', (r) => r.shown, 0.75],
    ["navigation → sign-in form shown (ms, the page's clock)", (r) => r.shownInPage, null],
    ['PSS, sign-in page (MB)', (r) => r.signInPage.pss, 0.65],
    ['private, sign-in page (MB)', (r) => r.signInPage.private, null],
    ['private dirty, sign-in page (MB)', (r) => r.signInPage.dirty, null],
    ['idle CPU per 10 s, sign-in page (ms)', (r) => (r.signInIdle.used * 10000) / idleMs, 0.5],
    ['PSS, desktop (MB)', (r) => r.desktop.pss, 0.65],
    ['private, desktop (MB)', (r) => r.desktop.private, null],
    ['private dirty, desktop (MB)', (r) => r.desktop.dirty, null],
    ['idle CPU per 10 s, desktop (ms)', (r) => (r.desktopIdle.used * 10000) / idleMs, 0.5],
  ]
  console.log(
    `medians over ${runs} interleaved runs, engines pinned to CPUs ${benchCpus}, load average ${loadAtStart} at start and ${load()} at end` +
      `${Object.keys(leverEnv).length ? ` (program with ${process.env.ORVELA_BENCH_ENV})` : ''}`,
  )
  console.log('| | program | Chromium app mode | ratio | target |')
  console.log('|---|---|---|---|---|')
  for (const [label, pick, target] of rows) {
    const p = median(results.program.map(pick))
    const c = median(results.chromium.map(pick))
    const ratio = c > 0 ? p / c : NaN
    if (only) {
      console.log(
        `| ${label} | ${only === 'program' ? p.toFixed(0) : ''} | ${only === 'chromium' ? c.toFixed(0) : ''} | | |`,
      )
      continue
    }
    console.log(
      `| ${label} | ${p.toFixed(0)} | ${c.toFixed(0)} | ${ratio.toFixed(2)} | ${target === null ? '' : `≤ ${target}`} |`,
    )
  }
  if (!withFloor) return
  const floorRows = [
    ['exec → form shown (ms)', (r) => r.shown],
    ['navigation → form shown (ms)', (r) => r.shownInPage],
    ['PSS (MB)', (r) => r.signInPage.pss],
    ['private dirty (MB)', (r) => r.signInPage.dirty],
    ['idle CPU per 10 s (ms)', (r) => (r.signInIdle.used * 10000) / idleMs],
  ]
  const signInPick = [
    (r) => r.shown,
    (r) => r.shownInPage,
    (r) => r.signInPage.pss,
    (r) => r.signInPage.dirty,
    (r) => (r.signInIdle.used * 10000) / idleMs,
  ]
  console.log('')
  console.log(
    'the engines by themselves on a trivial sign-in form (same mark: the form in the document), and what our sign-in page adds to each',
  )
  console.log('| | engine floor | Chromium floor | ratio | program − engine floor | Chromium − its floor |')
  console.log('|---|---|---|---|---|---|')
  floorRows.forEach(([label, pick], i) => {
    const e = median(results.engineFloor.map(pick))
    const c = median(results.chromiumFloor.map(pick))
    const addedProgram = median(results.program.map(signInPick[i])) - e
    const addedChromium = median(results.chromium.map(signInPick[i])) - c
    console.log(
      `| ${label} | ${e.toFixed(0)} | ${c.toFixed(0)} | ${(e / c).toFixed(2)} | ${addedProgram.toFixed(0)} | ${addedChromium.toFixed(0)} |`,
    )
  })
}

main().catch((error) => {
  console.error(error.stack || error.message)
  process.exit(1)
})
