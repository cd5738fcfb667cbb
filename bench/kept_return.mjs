// Benchmark: coming back to a kept task page with 1,500 tasks, in headless chromium. Each of 任务看板,
// 任务清单 and 任务列表 is opened once (kept in the tab bar), then shown again from 桌面 by its tab,
// RUNS times: the page asks the service again in place; the figure is the longest main-thread block
// (long task) from the click on the tab until the refresh's answer has been drawn (two frames after
// it, then 300 ms held). Target: at most 100 ms. Prints the load average beside the figures.
// Run after `cd web && npx vite build`: TZ=Asia/Shanghai node bench/kept_return.mjs
import { loadavg } from 'node:os'
import { startHarness } from '../tests/lib/harness.mjs'
import { busyAccountTasks } from './lib/busyAccount.mjs'

process.env.TZ ||= 'Asia/Shanghai'
const COUNT = 1500
const RUNS = 5
const TARGET_MS = 100
const DESKTOP = '/desktop/index'
const PAGES = [
  { name: '任务看板', path: '/personaltask/listByStatus', ready: '.status-card', asks: 'listWithChildren' },
  { name: '任务清单', path: '/taskList', ready: '.task-row', asks: 'listWithChildren' },
  { name: '任务列表', path: '/assistive/task', ready: '.task-table-page .el-table__row', asks: '/task/page' },
]

/* global window, PerformanceObserver, performance, requestAnimationFrame */
function watchPage() {
  window.__longTasks = []
  new PerformanceObserver((list) =>
    window.__longTasks.push(...list.getEntries().map((e) => ({ start: e.startTime, duration: e.duration }))),
  ).observe({ type: 'longtask', buffered: true })
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)]
const showTab = async (page, path) => {
  await page.locator(`[data-tab-path="${path}"]`).click()
  await page.locator(`.tags-view__tab.is-active[data-tab-path="${path}"]`).waitFor()
}

const h = await startHarness()
try {
  h.service.store.seed(
    '/personaltask/task/',
    busyAccountTasks(COUNT, new Date(), { idPrefix: 'b', extra: () => ({ ownerId: 'u-demo' }) }),
  )
  const { page } = await h.newPage({ signedIn: true })
  await page.setViewportSize({ width: 1440, height: 900 })
  await page.addInitScript(watchPage)
  await page.goto(`${h.service.url}/index.html#${DESKTOP}`)
  await page.locator(`.tags-view__tab.is-active[data-tab-path="${DESKTOP}"]`).waitFor()
  for (const kept of PAGES) {
    await page.evaluate((to) => (window.location.hash = to), `#${kept.path}`)
    await page.locator(kept.ready).first().waitFor({ timeout: 60000 })
  }

  const rows = []
  for (const kept of PAGES) {
    const longest = []
    for (let run = 0; run < RUNS; run++) {
      await showTab(page, DESKTOP)
      const answered = page.waitForResponse((res) => res.url().includes(kept.asks), { timeout: 60000 })
      const from = await page.evaluate(() => performance.now())
      await showTab(page, kept.path)
      await answered
      await page.evaluate(
        () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve()))),
      )
      await page.waitForTimeout(300)
      longest.push(
        await page.evaluate(
          (since) => Math.max(0, ...window.__longTasks.filter((e) => e.start >= since).map((e) => e.duration)),
          from,
        ),
      )
    }
    rows.push({ page: kept.name, median: Math.round(median(longest)), worst: Math.round(Math.max(...longest)) })
  }
  console.log(`Return to a kept page with ${COUNT} tasks (chromium), longest main-thread block, ${RUNS} returns`)
  for (const r of rows) {
    const verdict = r.worst <= TARGET_MS ? 'ok' : 'OVER'
    console.log(`  ${r.page}\tmedian ${r.median} ms\tworst ${r.worst} ms\t(target ≤ ${TARGET_MS} ms: ${verdict})`)
  }
  console.log(
    `load average: ${loadavg()
      .map((v) => v.toFixed(2))
      .join(' ')}`,
  )
} finally {
  await h.close()
}
