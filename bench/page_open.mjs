// Opening a page as a user does: the real program (its own web engine, 1200×800, the demo account
// and records as `make run` gives them) opens every page of the demo menus by a click in the menu,
// then comes back to each by its tab twice: once after the live-page bound dropped it (drawn anew)
// and once while it is kept. The same walk runs in Chromium on the same build of the page, served by
// the stand-in, as the reference. Per page and way of opening: click → the page's data drawn (a new
// page element shown, no request of its own pending, no loading mask or skeleton, every table with
// its rows or its empty text, every chart with its canvas: the memory walk's sign, plus charts),
// held for 300 ms (a kept page asks the service again when shown, quietly: its return is drawn with
// what it had, without waiting for that answer); and where that time went:
//   shown    click → the page's element in the view (chunk fetch and evaluation, set-up, first render)
//   first    click → its first request leaves
//   reqs     requests it sent; series: the longest chain of requests that waited for another's answer
//   longest  its longest request; net: the time at least one request was in flight
//   after    the last answer → drawn (rendering the data, charts included)
//   blocked  main-thread time in frames later than 50 ms (script, style and layout in long tasks)
//   files    the page's own files (scripts, sheets) fetched for it, and their size in KB as built:
//            for the program from its request log (WebKit gives no resource timing for the
//            program's own scheme), for Chromium from the requests it sent
// Prints one table per engine, the median and worst of each way of opening, the program against
// Chromium per page, the habit page with 100 habits and a year opened by navigation, the targets,
// and the load average. Runs pinned: start it under `taskset -c 4-7` (or set ORVELA_BENCH_CPUS) and
// every browser and program it starts stays on those CPUs.
// Run (after `make build`): `node bench/page_open.mjs [walks]` (default 1; with more, each figure
// is the median over the walks; under Xvfb by itself when no display is set).
// Environment: ORVELA_BENCH_BIN (program, default build/orvela), ORVELA_BENCH_ONLY (program or
// chromium), ORVELA_BENCH_PAGES (a comma list of paths, default every menu page), ORVELA_BENCH_DIST
// (the built page the stand-in serves Chromium, default web/dist: another build held against it),
// ORVELA_BENCH_BREAKDOWN (which way of opening the where-it-went columns show: first, kept or
// dropped; default first).
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { startService } from '../tests/service/server.mjs'
import { launchBrowser } from '../tests/lib/browser.mjs'
import { programPath, signInOnDesktop } from '../tests/lib/desktop.mjs'
import { menuPages } from '../tests/lib/menu-walk.mjs'
import { seedHabitYear, HABIT_COUNT } from './lib/habitYear.mjs'
import { withSignedInProgramAtHome } from './lib/programHome.mjs'
import { runUnderDisplay } from './lib/display.mjs'
import { loadAverage, median } from './lib/report.mjs'
import {
  chromiumRunner,
  fileLog,
  installRecorder,
  programFiles,
  programRunner,
  signedInChromiumTab,
  timeOpen,
} from './lib/pageOpen.mjs'

runUnderDisplay()

const walks = Number(process.argv.slice(2).find((a) => /^\d+$/.test(a)) || 1)
const binary = process.env.ORVELA_BENCH_BIN || programPath
const engines = (process.env.ORVELA_BENCH_ONLY || 'program,chromium').split(',')
const HOLD_MS = 300
const SLOW_REQUEST_MS = 200
const OPEN_TIMEOUT_MS = 30000
const BREAKDOWN = process.env.ORVELA_BENCH_BREAKDOWN || 'first'
const TARGETS = { first: 300, firstWorst: 600, kept: 100, dropped: 400, habit: 300, ratio: 1.2 }
const cpus = /Cpus_allowed_list:\s*(\S+)/.exec(fs.readFileSync('/proc/self/status', 'utf8'))?.[1]
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms))
const distDir = path.resolve(
  process.env.ORVELA_BENCH_DIST || path.join(path.dirname(new URL(import.meta.url).pathname), '..', 'web', 'dist'),
)
const opening = (files) => ({ files, distDir, holdMs: HOLD_MS, timeoutMs: OPEN_TIMEOUT_MS })

/**
 * The walk: every page opened from the menu; then each page by its tab after the bound dropped it
 * (the pages are taken in the order they were opened, so each was pushed out by the later ones),
 * and again by its tab after one step to the page before it, while it is kept.
 */
async function walk(run, pages, files, service) {
  const results = Object.fromEntries(pages.map((p) => [p.path, {}]))
  // an open's figures, with the stand-in's own time for its longest request
  // an open the engine did not answer about in time (a loaded machine) is an error, not the walk's end
  const open = async (how, path) => {
    try {
      return withServed(service, await timeOpen(run, how, path, opening(files)))
    } catch (error) {
      return { error: String(error.message || error).slice(0, 80) }
    }
  }
  for (const page of pages) {
    results[page.path].first = await open('menu', page.path)
    await sleep(200)
  }
  let previous = '/desktop/index'
  for (const page of pages) {
    results[page.path].dropped = await open('tab', page.path)
    await sleep(200)
    await timeOpen(run, 'tab', previous, opening())
    await sleep(200)
    results[page.path].kept = await open('tab', page.path)
    await sleep(200)
    previous = page.path
  }
  return results
}

/**
 * The open's figures with `served`: how long the stand-in itself took over the open's longest
 * request (queued behind other requests, then handled and answered; ORVELA_SERVICE_TIMING), which
 * tells a slow answer from a page too busy to take it.
 */
function withServed(service, result) {
  if (!result?.longestUrl) return result
  const [pathPart, queryPart = ''] = result.longestUrl.split('?')
  const query = Object.fromEntries(new URLSearchParams(queryPart))
  const same = (entry) => Object.entries(query).every(([key, value]) => String(entry.query?.[key] ?? '') === value)
  const entry = service
    .requests(`/pro${pathPart}`)
    .filter((e) => e.path === `/pro${pathPart}` && e.timing && same(e))
    .at(-1)
  return entry ? { ...result, served: entry.timing.total, queued: entry.timing.queued } : result
}

async function programWalk(service, pages, user) {
  const env = { ORVELA_WEB_MEMORY_IDLE_SECONDS: '86400', ORVELA_LOG_REQUESTS: '1' }
  return withSignedInProgramAtHome({ binary, service, user, env }, async (app) => {
    const run = programRunner(app.session)
    await run(installRecorder)
    await sleep(3000)
    const files = programFiles(app.proc)
    const results = await walk(run, pages, files, service)
    return { results, habit: await habitByNavigation(run, service, () => signInOnDesktop(app.session, user), files) }
  })
}

async function chromiumWalk(service, pages, user) {
  const browser = await launchBrowser()
  try {
    const page = await browser.context.newPage()
    const requested = []
    page.on('request', (request) => requested.push(request.url()))
    const files = fileLog(() => requested)
    const open = await signedInChromiumTab(page, service.url, user, 120000)
    await open()
    const run = chromiumRunner(page)
    await run(installRecorder)
    await sleep(3000)
    const results = await walk(run, pages, files, service)
    return { results, habit: await habitByNavigation(run, service, open, files) }
  } finally {
    await browser.close()
  }
}

/**
 * The habit page with a hundred habits and a year of check-ins, opened from the menu of a fresh
 * desktop (`reopen` loads the desktop anew, so the page is not kept from the walk). Last in a walk:
 * the walk's own service gets the habits.
 */
async function habitByNavigation(run, service, reopen, files) {
  const habit = menuPages().find((p) => p.path === '/habit/habitList')
  if (!habit) return null
  seedHabitYear(service)
  const times = []
  for (let i = 0; i < 3; i++) {
    await reopen()
    await run(installRecorder)
    await sleep(1500)
    times.push(await timeOpen(run, 'menu', habit.path, opening(files)))
  }
  return { path: habit.path, times }
}

// --- report ------------------------------------------------------------------------------------
const KINDS = ['first', 'kept', 'dropped']
const ms = (n) => (n === null || n === undefined || !Number.isFinite(n) ? '-' : Math.round(n).toString())
const pad = (cells, widths) => cells.map((c, i) => String(c).padStart(widths[i] ?? 8)).join(' ')

/** Per page and kind, the median of each figure over the walks. */
function combine(walkResults, pages) {
  const out = {}
  for (const page of pages) {
    out[page.path] = {}
    for (const kind of KINDS) {
      const runs = walkResults.map((w) => w[page.path]?.[kind]).filter((r) => r && !r.error)
      const errors = walkResults.map((w) => w[page.path]?.[kind]?.error).filter(Boolean)
      if (!runs.length) {
        out[page.path][kind] = { error: errors[0] || 'no run' }
        continue
      }
      const figure = (name) => {
        const values = runs.map((r) => r[name]).filter((v) => v !== null && v !== undefined)
        return values.length ? median(values) : null
      }
      out[page.path][kind] = {
        whole: figure('whole'),
        shown: figure('shown'),
        first: figure('first'),
        reqs: figure('reqs'),
        series: figure('series'),
        longest: figure('longest'),
        net: figure('net'),
        after: figure('after'),
        blocked: figure('blocked'),
        served: figure('served'),
        queued: figure('queued'),
        longestUrl: runs.map((r) => r.longestUrl).find(Boolean) ?? null,
        files: figure('files'),
        kb: figure('kb'),
        timedOut: runs.some((r) => r.timedOut),
        // a kept return that drew the page anew, or a dropped one that found it kept
        wrongInstance: runs.some((r) => (kind === 'kept' ? r.fresh : kind === 'dropped' ? !r.fresh : false)),
      }
    }
  }
  return out
}

function printEngine(name, combined, pages) {
  console.log(`\n${name}: click → data drawn, ms (${BREAKDOWN} open: where its time went)`)
  const widths = [34, 7, 7, 7, 7, 6, 5, 5, 7, 6, 6, 7, 5, 6]
  console.log(
    pad(
      [
        'page',
        'first',
        'kept',
        'dropped',
        'shown',
        'first→',
        'reqs',
        'ser',
        'longest',
        'net',
        'after',
        'blocked',
        'files',
        'KB',
      ],
      widths,
    ),
  )
  for (const page of pages) {
    const r = combined[page.path]
    const cell = (kind) =>
      r[kind].error ? 'ERR' : `${ms(r[kind].whole)}${r[kind].timedOut ? '!' : ''}${r[kind].wrongInstance ? '*' : ''}`
    const f = r[BREAKDOWN]
    console.log(
      pad(
        [
          `${page.title} ${page.path}`.slice(0, 34),
          cell('first'),
          cell('kept'),
          cell('dropped'),
          ms(f.shown),
          ms(f.first),
          ms(f.reqs),
          ms(f.series),
          ms(f.longest),
          ms(f.net),
          ms(f.after),
          ms(f.blocked),
          ms(f.files),
          ms(f.kb),
        ],
        widths,
      ),
    )
  }
  console.log(
    '  (! not drawn within 30 s; * a kept return drawn anew, or a dropped one found kept; ERR: no item to click)',
  )
  const slow = pages.filter((p) => combined[p.path][BREAKDOWN].longest >= SLOW_REQUEST_MS)
  if (slow.length) console.log(`  requests of ${SLOW_REQUEST_MS} ms or more (${BREAKDOWN} open):`)
  for (const page of slow) {
    const f = combined[page.path][BREAKDOWN]
    const served = f.served === null ? '' : ` (the stand-in ${ms(f.served)} ms of it, queued ${ms(f.queued)})`
    console.log(`    ${page.title}: ${ms(f.longest)} ms${served} ${f.longestUrl}`)
  }
  for (const kind of KINDS) {
    const values = pages.map((p) => combined[p.path][kind]).filter((r) => !r.error && r.whole !== null)
    const worst = values.reduce((a, b) => (b.whole > (a?.whole ?? -1) ? b : a), null)
    const worstPage = pages.find((p) => combined[p.path][kind] === worst)
    console.log(
      `  ${kind.padEnd(8)} median ${ms(median(values.map((v) => v.whole)))} ms, worst ${ms(worst?.whole)} ms (${worstPage?.title ?? '-'})`,
    )
  }
}

function printHabit(name, habit) {
  if (!habit) return console.log(`${name}: no habit page in the menus`)
  const wholes = habit.times.filter((t) => !t.error).map((t) => t.whole)
  const done = habit.times.filter((t) => !t.error)
  const figure = (name) => ms(median(done.map((t) => t[name]).filter((v) => v !== null && v !== undefined)))
  console.log(
    `${name}: habit page (${HABIT_COUNT} habits, a year) ${habit.path}: ${ms(median(wholes))} ms (runs ${wholes.map(ms).join(', ')}), shown at ${figure('shown')} ms, first request leaves at ${figure('first')} ms, ${figure('files')} files ${figure('kb')} KB`,
  )
  return median(wholes)
}

function judge(program, chromium, pages, habitMs) {
  const verdict = (ok) => (ok ? 'met' : 'NOT met')
  console.log('\ntargets (the program):')
  const whole = (kind) => pages.map((p) => program[p.path][kind]).filter((r) => !r.error && r.whole !== null)
  const first = whole('first').map((r) => r.whole)
  console.log(
    `  first open median ${ms(median(first))} ≤ ${TARGETS.first} ms: ${verdict(median(first) <= TARGETS.first)}`,
  )
  const over = pages.filter((p) => !program[p.path].first.error && program[p.path].first.whole > TARGETS.firstWorst)
  console.log(
    `  every first open ≤ ${TARGETS.firstWorst} ms: ${verdict(!over.length)}${over.length ? ` (over: ${over.map((p) => `${p.title} ${ms(program[p.path].first.whole)}`).join(', ')})` : ''}`,
  )
  const kept = whole('kept').map((r) => r.whole)
  console.log(
    `  return to a kept page median ${ms(median(kept))} ≤ ${TARGETS.kept} ms: ${verdict(median(kept) <= TARGETS.kept)}`,
  )
  const dropped = whole('dropped').map((r) => r.whole)
  console.log(
    `  return to a dropped page median ${ms(median(dropped))} ≤ ${TARGETS.dropped} ms: ${verdict(median(dropped) <= TARGETS.dropped)}`,
  )
  if (habitMs !== undefined)
    console.log(`  habit page ${ms(habitMs)} ≤ ${TARGETS.habit} ms: ${verdict(habitMs <= TARGETS.habit)}`)
  if (!chromium) return
  const slower = []
  for (const page of pages)
    for (const kind of KINDS) {
      const a = program[page.path][kind]
      const b = chromium[page.path][kind]
      if (a.error || b.error || !a.whole || !b.whole) continue
      // a few milliseconds apart is no ratio to judge
      if (a.whole > b.whole * TARGETS.ratio && a.whole - b.whole > 20)
        slower.push(`${page.title} ${kind} ${ms(a.whole)}/${ms(b.whole)}`)
    }
  console.log(
    `  the program within ${TARGETS.ratio}× of Chromium per page: ${verdict(!slower.length)}${slower.length ? ` (${slower.length}: ${slower.join('; ')})` : ''}`,
  )
}

// Each walk has a stand-in of its own with the demo as `make run` seeds it: no walk sees what
// another wrote, nor the habits the one before added.
async function withService(job) {
  const service = await startService({ distDir, timing: true })
  try {
    service.seedDemo()
    return await job(service, service.signIn('demo'))
  } finally {
    await service.close()
  }
}

{
  const only = process.env.ORVELA_BENCH_PAGES?.split(',').filter(Boolean)
  const pages = menuPages().filter((p) => !only || only.includes(p.path))
  console.log(
    `program ${binary}; ${pages.length} pages; ${walks} walk(s); CPUs ${cpus} of ${os.cpus().length}; load average ${loadAverage()}`,
  )
  const collected = { program: [], chromium: [] }
  const habits = { program: [], chromium: [] }
  for (let i = 0; i < walks; i++) {
    // the engines take turns, the one that goes first alternating from walk to walk
    const order = i % 2 ? [...engines].reverse() : engines
    for (const engine of order) {
      const walkOf = engine === 'program' ? programWalk : chromiumWalk
      const { results, habit } = await withService((service, user) => walkOf(service, pages, user))
      collected[engine].push(results)
      habits[engine].push(habit)
      console.log(`walk ${i + 1} ${engine} done (load average ${loadAverage()})`)
    }
  }
  const combined = {}
  for (const engine of engines) {
    combined[engine] = combine(collected[engine], pages)
    printEngine(engine, combined[engine], pages)
  }
  console.log('')
  const habitMs = {}
  for (const engine of engines) {
    const all = habits[engine].filter(Boolean)
    if (all.length) habitMs[engine] = printHabit(engine, { path: all[0].path, times: all.flatMap((h) => h.times) })
  }
  if (combined.program) judge(combined.program, combined.chromium, pages, habitMs.program)
  console.log(`load average at the end: ${loadAverage()}`)
}
