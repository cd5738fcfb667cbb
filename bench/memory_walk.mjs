// A day of use in a few minutes: drives the real program through every page of the demo menus,
// walk after walk, and prints after each walk the web process's PSS and private dirty memory
// (/proc/<pid>/smaps_rollup), the tabs, the live pages, the page's element count and the poppers
// and overlays left in <body>; then hides the main window to the tray for a minute and measures
// again. Two modes, each in a program of its own: "kept" (the app's own tab behaviour: every page
// visited stays in the tab bar) and "closed" (all tabs closed after each walk).
// Run (after `make build`): `node bench/memory_walk.mjs [walks]` (default 10; under Xvfb by itself
// when no display is set). Environment: ORVELA_BENCH_BIN (program, default build/orvela),
// ORVELA_BENCH_DWELL_MS (time on each page, default 1500), ORVELA_BENCH_HIDDEN_MS (time hidden,
// default 60000), ORVELA_BENCH_MODES ("kept,closed"); the program's quiet-period release is off
// unless ORVELA_WEB_MEMORY_IDLE_SECONDS is set.
// Targets: after ten walks with tabs kept, private dirty < 600 MB; with tabs closed, each walk
// after the third adds < 5 MB on average; hidden for a minute, private dirty within 150 MB of the
// desktop's at start. The load average is printed with every row: compare runs made back to back.
// The engine collects and gives memory back in bursts, so private dirty swings by tens of MB within
// a walk; a figure taken at a walk's end lands anywhere on that swing. Private dirty is therefore
// also read after every page, and a walk's growth is judged on the median of its readings, as the
// least-squares slope over the walks from the third on (the end-of-walk figures' average growth is
// printed beside it).
import fs from 'node:fs'
import os from 'node:os'
import { startService } from '../tests/service/server.mjs'
import { childPids, programPath, waitUntil } from '../tests/lib/desktop.mjs'
import { withSignedInProgramAtHome } from './lib/programHome.mjs'
import { loadAverage } from './lib/report.mjs'
import { runUnderDisplay } from './lib/display.mjs'
import { menuPagePaths, pageFigures, showPage } from '../tests/lib/menu-walk.mjs'

runUnderDisplay()

const walks = Number(process.argv.slice(2).find((a) => /^\d+$/.test(a)) || 10)
const binary = process.env.ORVELA_BENCH_BIN || programPath
const dwellMs = Number(process.env.ORVELA_BENCH_DWELL_MS || 1500)
const hiddenMs = Number(process.env.ORVELA_BENCH_HIDDEN_MS || 60000)
const modes = (process.env.ORVELA_BENCH_MODES || 'kept,closed').split(',').filter(Boolean)
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms))
const mb = (n) => (Number.isFinite(n) ? n.toFixed(0) : '-')

function descendants(pid) {
  const out = []
  for (const child of childPids(pid)) out.push(child, ...descendants(child))
  return out
}

function webProcessOf(appPid) {
  return descendants(appPid).find((p) => {
    try {
      return fs.readFileSync(`/proc/${p}/comm`, 'utf8').trim().startsWith('WebKitWebProces')
    } catch {
      return false
    }
  })
}

/** PSS and private dirty memory of the process, in MB. */
function memoryOf(pid) {
  const text = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8')
  const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm').exec(text)?.[1] || 0) / 1024
  return { pss: field('Pss'), dirty: field('Private_Dirty') }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b)
  const mid = sorted.length >> 1
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2
}

/** Least-squares slope of `values` against their index. */
function slope(values) {
  const n = values.length
  const meanX = (n - 1) / 2
  const meanY = values.reduce((a, b) => a + b, 0) / n
  let sxy = 0
  let sxx = 0
  values.forEach((y, x) => {
    sxy += (x - meanX) * (y - meanY)
    sxx += (x - meanX) ** 2
  })
  return sxy / sxx
}

const COLUMNS = [
  'step',
  'PSS MB',
  'dirty MB',
  'median MB',
  'tabs',
  'live',
  'nodes',
  'poppers',
  'overlays',
  'missed',
  'load',
]
const row = (cells) => console.log(cells.map((c, i) => String(c).padStart(i === 0 ? 10 : 9)).join(' '))

async function closeAllTabs(session) {
  await session.execute('document.querySelector("[data-tab-settings]").click()')
  await waitUntil(
    () =>
      session.execute(
        'const item = document.querySelector(\'[data-tab-command="closeAll"]\'); if (!item) return false; item.click(); return true',
      ),
    {
      message: 'waiting for the tab commands',
    },
  )
  await waitUntil(async () => (await session.execute('return location.hash')).startsWith('#/desktop/index'), {
    message: 'waiting for the desktop',
  })
}

async function runMode(mode, service, paths) {
  const user = service.signIn('demo')
  const results = { mode, walks: [] }
  // The driver's clicks are no input to the toolkit, so the quiet-period release would fire
  // during the walks; a user walking the pages is not quiet. Only the hiding releases here.
  const env = { ORVELA_WEB_MEMORY_IDLE_SECONDS: process.env.ORVELA_WEB_MEMORY_IDLE_SECONDS || '86400' }
  await withSignedInProgramAtHome({ binary, service, user, env }, async (app) => {
    const { session } = app
    await sleep(5000)
    const web = webProcessOf(app.proc.pid)
    if (!web) throw new Error('no web process found')
    console.log(
      `\nmode "${mode}": ${walks} walks over ${paths.length} pages, ${dwellMs} ms on each (load average ${loadAverage()})`,
    )
    row(COLUMNS)
    const measure = async (step, missed = 0, readings = []) => {
      const memory = memoryOf(web)
      const figures = await pageFigures(session)
      const walkMedian = readings.length ? median(readings) : NaN
      row([
        step,
        mb(memory.pss),
        mb(memory.dirty),
        mb(walkMedian),
        figures.tabs,
        Number.isFinite(figures.livePages) ? figures.livePages : '-',
        figures.nodes,
        figures.poppers,
        figures.overlays,
        missed,
        loadAverage(),
      ])
      return { ...memory, ...figures, median: walkMedian }
    }
    results.start = await measure('desktop')
    for (let walk = 1; walk <= walks; walk++) {
      let missed = 0
      const readings = []
      for (const page of paths) {
        try {
          await showPage(session, page, { timeout: 15000 })
        } catch {
          missed++ // a page that never drew another instance (a redirect to the page shown)
        }
        await sleep(dwellMs)
        readings.push(memoryOf(web).dirty)
      }
      if (mode === 'closed') await closeAllTabs(session)
      await sleep(2000)
      results.walks.push(await measure(`walk ${walk}`, missed, readings))
    }
    await session.executeAsync(
      'const done = arguments[0]; window.__orvela.invoke("close_notification_window", { label: "main" }).then(done, done)',
    )
    await sleep(hiddenMs)
    const memory = memoryOf(web)
    const blanks = COLUMNS.length - 4
    row([
      `hidden ${Math.round(hiddenMs / 1000)}s`,
      mb(memory.pss),
      mb(memory.dirty),
      ...Array(blanks).fill(''),
      loadAverage(),
    ])
    results.hidden = memory
  })
  return results
}

function judge(all) {
  console.log('\ntargets:')
  const verdict = (ok) => (ok ? 'met' : 'NOT met')
  for (const result of all) {
    const last = result.walks.at(-1)
    if (result.mode === 'kept' && last) {
      const note = result.walks.length < 10 ? ` (after ${result.walks.length} walks, the target counts ten)` : ''
      console.log(
        `  kept: private dirty after the last walk ${mb(last.dirty)} MB < 600 MB: ${verdict(last.dirty < 600)}${note}`,
      )
    }
    if (result.mode === 'closed') {
      if (result.walks.length >= 4) {
        const fromThird = result.walks.slice(2)
        const growth = slope(fromThird.map((w) => w.median))
        const endToEnd = (last.dirty - fromThird[0].dirty) / (fromThird.length - 1)
        console.log(
          `  closed: ${growth.toFixed(1)} MB per walk after the third (slope of the walks' medians) < 5 MB: ${verdict(growth < 5)}` +
            ` (end-of-walk figures, third to last: ${endToEnd.toFixed(1)} MB per walk)`,
        )
      } else console.log('  closed: growth after the third walk needs at least four walks')
    }
    if (result.hidden) {
      const over = result.hidden.dirty - result.start.dirty
      console.log(
        `  ${result.mode}, hidden: ${mb(result.hidden.dirty)} MB, ${mb(over)} MB over the desktop at start (< 150 MB): ${verdict(over < 150)}`,
      )
    }
  }
  console.log(`load average at the end: ${loadAverage()}`)
}

const service = await startService()
try {
  service.seedDemo()
  const paths = menuPagePaths()
  console.log(`program ${binary}; ${os.availableParallelism()} processors; load average ${loadAverage()}`)
  const all = []
  for (const mode of modes) all.push(await runMode(mode, service, paths))
  judge(all)
} finally {
  await service.close()
}
