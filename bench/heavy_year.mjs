// A heavy user's year on every page: the stand-in holds the demo plus 1,500 of each record a user
// makes and 1,500 rows in every administration table (tests/service/data/heavy-year.mjs), and
// every page of the demo menus is opened by a click in the menu, one after another, in the real
// program (its own web engine, 1200×800) and in Chromium on the same build of the page. Per page
// and engine: click → the page's data drawn (page_open's sign: no request of its own pending, no
// loading mask, every table with its rows, every chart with its canvas, held for 300 ms), and the
// longest gap between two frames from the click to the end of that hold (the longest the window
// froze). Targets: every page drawn within 1 s and no gap over 200 ms, in both engines. A page not
// drawn within 30 s is marked and the desktop loaded anew before the next one.
// Prints one table (with the longest request and the main-thread time in long tasks, to say
// where the time went), the pages over a target, and the load average before and after.
// Run (after `make build`): `node bench/heavy_year.mjs` (under Xvfb by itself when no display is
// set). Environment: ORVELA_BENCH_BIN (program, default build/orvela), ORVELA_BENCH_ONLY (program
// or chromium), ORVELA_BENCH_PAGES (a comma list of paths, default every menu page),
// ORVELA_BENCH_COUNT (rows per family, default 1500).
import fs from 'node:fs'
import os from 'node:os'
import { startService } from '../tests/service/server.mjs'
import { seedHeavyYear } from '../tests/service/data/heavy-year.mjs'
import { launchBrowser } from '../tests/lib/browser.mjs'
import { programPath, signInOnDesktop } from '../tests/lib/desktop.mjs'
import { menuPages } from '../tests/lib/menu-walk.mjs'
import { withSignedInProgramAtHome } from './lib/programHome.mjs'
import { runUnderDisplay } from './lib/display.mjs'
import { loadAverage, median } from './lib/report.mjs'
import { chromiumRunner, installRecorder, programRunner, signedInChromiumTab, timeOpen } from './lib/pageOpen.mjs'

runUnderDisplay()

const binary = process.env.ORVELA_BENCH_BIN || programPath
const engines = (process.env.ORVELA_BENCH_ONLY || 'program,chromium').split(',')
const COUNT = Number(process.env.ORVELA_BENCH_COUNT || 1500)
const HOLD_MS = 300
const OPEN_TIMEOUT_MS = 30000
const TARGETS = { drawn: 1000, gap: 200 }
const cpus = /Cpus_allowed_list:\s*(\S+)/.exec(fs.readFileSync('/proc/self/status', 'utf8'))?.[1]
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms))
const opening = { holdMs: HOLD_MS, timeoutMs: OPEN_TIMEOUT_MS }

/**
 * Opens every page from the menu, one after another; after a page that was not drawn (or whose
 * open failed) the desktop is loaded anew (`reopen`), so one frozen page does not hold the next.
 */
async function walk(run, reopen, pages) {
  const results = {}
  await run(installRecorder)
  await sleep(3000)
  for (const page of pages) {
    let result
    try {
      result = await timeOpen(run, 'menu', page.path, opening)
    } catch (error) {
      result = { error: String(error.message || error).slice(0, 80) }
    }
    results[page.path] = result
    console.log(
      `  ${page.title}: ${result.error ? `error ${result.error}` : `${ms(result.whole)} ms, gap ${ms(result.gap)} ms, longest request ${ms(result.longest)} ms ${result.longestUrl ?? ''}`}`,
    )
    if (result.error || result.timedOut) {
      // a page still frozen may not even answer the driver: tried again while it works through
      if (!(await reopenedWithin(reopen, 5))) {
        for (const rest of pages.slice(pages.indexOf(page) + 1)) results[rest.path] = { error: 'not reached' }
        break
      }
      await run(installRecorder)
      await sleep(1500)
    } else await sleep(200)
  }
  return results
}

async function reopenedWithin(reopen, tries) {
  for (let i = 1; i <= tries; i++) {
    try {
      await reopen()
      return true
    } catch (error) {
      console.log(`  the desktop did not load again (${i} of ${tries}): ${String(error.message).slice(0, 80)}`)
      await sleep(10000)
    }
  }
  return false
}

async function programWalk(service, user, pages) {
  const env = { ORVELA_WEB_MEMORY_IDLE_SECONDS: '86400' }
  return withSignedInProgramAtHome({ binary, service, user, env }, (app) =>
    walk(programRunner(app.session), () => signInOnDesktop(app.session, user, { timeout: 180000 }), pages),
  )
}

async function chromiumWalk(service, user, pages) {
  const browser = await launchBrowser()
  try {
    const page = await browser.context.newPage()
    const open = await signedInChromiumTab(page, service.url, user, 180000)
    await open()
    return await walk(chromiumRunner(page), open, pages)
  } finally {
    await browser.close()
  }
}

// --- report ------------------------------------------------------------------------------------
const ms = (n) => (n === null || n === undefined || !Number.isFinite(n) ? '-' : Math.round(n).toString())
const pad = (cells, widths) => cells.map((c, i) => String(c).padStart(widths[i] ?? 8)).join(' ')

const drawnCell = (r) => (!r || r.error ? 'ERR' : `${ms(r.whole)}${r.timedOut ? '!' : ''}`)
const over = (r) => !r || r.error || r.timedOut || r.whole > TARGETS.drawn || r.gap > TARGETS.gap

function printTable(results, pages) {
  const names = engines
  const widths = [34, ...names.flatMap(() => [7, 6, 8, 7])]
  console.log(`\nA heavy year (${COUNT} of each record): click → data drawn and the longest frame gap, ms`)
  console.log(pad(['page', ...names.flatMap((n) => [n.slice(0, 7), 'gap', 'longest', 'blocked'])], widths))
  for (const page of pages) {
    const cells = names.flatMap((n) => {
      const r = results[n][page.path]
      return [drawnCell(r), ms(r?.gap), ms(r?.longest), ms(r?.blocked)]
    })
    const flag = names.some((n) => over(results[n][page.path])) ? '  OVER' : ''
    console.log(pad([`${page.title} ${page.path}`.slice(0, 34), ...cells], widths) + flag)
  }
  console.log('  (drawn: click → data drawn; gap: the longest between two frames; longest: its longest request;')
  console.log('   blocked: main-thread time in frames later than 50 ms; ! not drawn within 30 s; ERR: the open failed)')
  for (const n of names) {
    const done = pages.map((p) => results[n][p.path]).filter((r) => r && !r.error)
    const slow = pages.filter((p) => over(results[n][p.path]))
    console.log(
      `  ${n}: median ${ms(median(done.map((r) => r.whole)))} ms, worst ${ms(Math.max(...done.map((r) => r.whole)))} ms; ` +
        `longest gap ${ms(Math.max(...done.map((r) => r.gap)))} ms; every page ≤ ${TARGETS.drawn} ms with no gap over ` +
        `${TARGETS.gap} ms: ${slow.length ? `NOT met (${slow.length}: ${slow.map((p) => p.title).join(', ')})` : 'met'}`,
    )
  }
}

{
  const only = process.env.ORVELA_BENCH_PAGES?.split(',').filter(Boolean)
  const pages = menuPages().filter((p) => !only || only.includes(p.path))
  console.log(
    `program ${binary}; ${pages.length} pages; ${COUNT} of each record; CPUs ${cpus} of ${os.cpus().length}; load average ${loadAverage()}`,
  )
  const results = {}
  for (const engine of engines) {
    // each engine has a stand-in of its own: no walk sees what the other wrote
    const service = await startService()
    try {
      service.seedDemo()
      const held = seedHeavyYear(service, { count: COUNT })
      if (engine === engines[0])
        console.log(`seeded ${Object.keys(held).length} families (${held['/habit/habitCheckin/']} check-ins)`)
      const user = service.signIn('demo')
      console.log(`${engine}:`)
      results[engine] = await (engine === 'program' ? programWalk : chromiumWalk)(service, user, pages)
      console.log(`${engine} done (load average ${loadAverage()})`)
    } finally {
      await service.close()
    }
  }
  printTable(results, pages)
  console.log(`load average at the end: ${loadAverage()}`)
}
