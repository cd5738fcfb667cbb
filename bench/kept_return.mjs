// Benchmark: coming back to a kept task page with 1,500 tasks, in the real program (its own web
// engine) and in headless Chromium on the same build of the page, side by side. Each of 任务看板,
// 任务清单 and 任务列表 is opened once (kept in the tab bar), then shown again from 桌面 by its tab,
// RUNS times: the page asks the service again in place. The figure is the longest main-thread
// block from the click on the tab until the refresh's answer has been drawn (two frames after the
// stand-in saw the request, then 300 ms held), measured the same way in both engines: the longest
// gap between two animation frames (the program's engine reports no long tasks; a frame gap is a
// long task plus at most one frame). Target: at most 100 ms. Prints the load average.
// Run after `make build`: node bench/kept_return.mjs (under Xvfb by itself when no display is set).
// Environment: ORVELA_BENCH_BIN (program, default build/orvela), ORVELA_BENCH_ONLY (program or
// chromium).
import { startService } from '../tests/service/server.mjs'
import { launchBrowser } from '../tests/lib/browser.mjs'
import { programPath, sessionEntries, waitUntil } from '../tests/lib/desktop.mjs'
import { busyAccountTasks } from './lib/busyAccount.mjs'
import { withSignedInProgramAtHome } from './lib/programHome.mjs'
import { runUnderDisplay } from './lib/display.mjs'
import { loadAverage, median } from './lib/report.mjs'

runUnderDisplay()

const COUNT = 1500
const RUNS = 5
const HOLD_MS = 300
const TARGET_MS = 100
const DESKTOP = '/desktop/index'
const PAGES = [
  {
    name: '任务看板',
    path: '/personaltask/listByStatus',
    ready: '.status-card',
    asks: '/pro/personaltask/task/listWithChildren',
  },
  { name: '任务清单', path: '/taskList', ready: '.task-row', asks: '/pro/personaltask/task/listWithChildren' },
  {
    name: '任务列表',
    path: '/assistive/task',
    ready: '.task-table-page .el-table__row',
    asks: '/pro/personaltask/task/page',
  },
]
const binary = process.env.ORVELA_BENCH_BIN || programPath
const engines = (process.env.ORVELA_BENCH_ONLY || 'program,chromium').split(',')
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms))

/* global window, document, performance, requestAnimationFrame */
// Runs in the page: from now on every gap between two animation frames is kept.
function startFrames() {
  const probe = (window.__frames = { gaps: [], last: performance.now(), on: true })
  const tick = () => {
    const now = performance.now()
    probe.gaps.push(now - probe.last)
    probe.last = now
    if (probe.on) requestAnimationFrame(tick)
  }
  requestAnimationFrame(tick)
}
// Runs in the page: stops the probe and answers the longest gap seen.
function stopFrames() {
  window.__frames.on = false
  return Math.max(0, ...window.__frames.gaps)
}
const clickTab = (path) => document.querySelector(`[data-tab-path="${path}"]`).click()
const tabShown = (path) => Boolean(document.querySelector(`.tags-view__tab.is-active[data-tab-path="${path}"]`))
const present = (selector) => Boolean(document.querySelector(selector))

// `run(fn, ...args)` runs a function in the page and answers its value.
async function returns(run, service) {
  const shown = (path) => waitUntil(() => run(tabShown, path), { message: `waiting for ${path}`, timeout: 60000 })
  for (const kept of PAGES) {
    await run((to) => (window.location.hash = to), `#${kept.path}`)
    await waitUntil(() => run(present, kept.ready), { message: `waiting for ${kept.name}`, timeout: 180000 })
  }
  const rows = []
  for (const kept of PAGES) {
    const longest = []
    for (let i = 0; i < RUNS; i++) {
      await run(clickTab, DESKTOP)
      await shown(DESKTOP)
      await sleep(HOLD_MS)
      service.clearLog()
      await run(startFrames)
      await run(clickTab, kept.path)
      await shown(kept.path)
      await waitUntil(() => service.requests(kept.asks).length > 0, { message: `${kept.name} did not refresh` })
      await sleep(HOLD_MS)
      longest.push(await run(stopFrames))
    }
    rows.push({ page: kept.name, median: Math.round(median(longest)), worst: Math.round(Math.max(...longest)) })
  }
  return rows
}

async function inProgram(service, user) {
  return withSignedInProgramAtHome(
    { binary, service, user, env: { ORVELA_WEB_MEMORY_IDLE_SECONDS: '86400' } },
    ({ session }) => returns((fn, ...args) => session.execute(`return (${fn})(...arguments)`, args), service),
  )
}

async function inChromium(service, user) {
  const browser = await launchBrowser()
  try {
    const page = await browser.context.newPage()
    await page.setViewportSize({ width: 1200, height: 800 })
    await page.addInitScript((entries) => {
      if (!window.sessionStorage.getItem('__benchSeeded')) {
        window.sessionStorage.setItem('__benchSeeded', '1')
        for (const [key, value] of Object.entries(entries)) window.localStorage.setItem(key, value)
      }
    }, sessionEntries(user))
    await page.goto(`${service.url}/index.html#${DESKTOP}`)
    await page.waitForSelector('[data-app-view] > *', { timeout: 120000 })
    const run = (fn, ...args) => page.evaluate(`(${fn})(...${JSON.stringify(args)})`)
    return await returns(run, service)
  } finally {
    await browser.close()
  }
}

const service = await startService()
try {
  service.seedDemo()
  service.store.seed(
    '/personaltask/task/',
    busyAccountTasks(COUNT, new Date(), { idPrefix: 'b', extra: () => ({ ownerId: 'u-demo' }) }),
  )
  const user = service.signIn('demo')
  const figures = {}
  if (engines.includes('program')) figures.program = await inProgram(service, user)
  if (engines.includes('chromium')) figures.chromium = await inChromium(service, user)
  console.log(`Return to a kept page with ${COUNT} tasks: longest frame gap (ms), median / worst of ${RUNS} returns`)
  console.log(`  page\t\t${Object.keys(figures).join('\t\t')}\ttarget ≤ ${TARGET_MS} ms`)
  PAGES.forEach((kept, i) => {
    const cells = Object.values(figures).map((rows) => `${rows[i].median} / ${rows[i].worst}`)
    const over = Object.values(figures).some((rows) => rows[i].worst > TARGET_MS)
    console.log(`  ${kept.name}\t${cells.join('\t')}\t${over ? 'OVER' : 'ok'}`)
  })
  console.log(`load average: ${loadAverage()}`)
} finally {
  await service.close()
}
