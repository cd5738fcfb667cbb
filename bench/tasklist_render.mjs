// Benchmark: the task list's week view with 5,000 tasks in headless chromium.
// - first render: from the click on "周视图" (coming from "今天") to the week's rows on screen; the
//   list comes from the page's request cache, so this is the page's own work from an empty list:
//   filter, group, create every row;
// - cold load, for reference: from the end of the `listWithChildren` answer to the first rows on a
//   fresh page load (this also holds the rest of the application's start-up);
// - week switch: from the click on "上一周" to that week's rows (the answer comes from the page's
//   request cache, so this is the page's own work: filter, group, render);
// - scrolling: the list scrolled from top to bottom a step per frame, with every long task (> 50 ms)
//   the browser reports meanwhile.
// Targets: first render under 150 ms, no long task over 50 ms while scrolling.
// Run after `cd web && npx vite build`: TZ=Asia/Shanghai node bench/tasklist_render.mjs
import { startHarness } from '../tests/lib/harness.mjs'
import { busyAccountTasks } from './lib/busyAccount.mjs'
import { loadAverage } from './lib/report.mjs'

process.env.TZ ||= 'Asia/Shanghai'
const COUNT = 5000
const RUNS = 5
const RENDER_BUDGET_MS = 150
const LONG_TASK_MS = 50

/* global document, performance, requestAnimationFrame, PerformanceObserver, window, getComputedStyle */
// In the page from its first script: long tasks are collected, and the moment the first rows are
// on screen is noted.
function watchPage() {
  window.__longTasks = []
  new PerformanceObserver((list) =>
    window.__longTasks.push(...list.getEntries().map((e) => ({ start: e.startTime, duration: e.duration }))),
  ).observe({ type: 'longtask', buffered: true })
  const check = () => {
    if (document.querySelector('.task-group .task-row') && !document.querySelector('.task-list-page__skeleton'))
      window.__firstRows = performance.now()
    else requestAnimationFrame(check)
  }
  requestAnimationFrame(check)
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)]
const ms = (v) => `${v.toFixed(1)} ms`

const h = await startHarness()
try {
  h.service.store.seed(
    '/personaltask/task/',
    busyAccountTasks(COUNT, new Date(), { idPrefix: 'b', extra: () => ({ ownerId: 'u-demo' }) }),
  )
  const { page } = await h.newPage({ signedIn: true })
  await page.setViewportSize({ width: 1440, height: 900 })
  await page.addInitScript(watchPage)

  const first = []
  for (let run = 0; run < RUNS; run++) {
    await page.goto('about:blank')
    await page.goto(`${h.service.url}/index.html#/taskList`)
    await page.waitForFunction(() => window.__firstRows, null, { timeout: 60000 })
    first.push(
      await page.evaluate(() => {
        const answer = performance
          .getEntriesByType('resource')
          .filter((e) => e.name.includes('listWithChildren'))
          .at(-1)
        return {
          render: window.__firstRows - answer.responseEnd,
          long: window.__longTasks.filter((e) => e.start >= answer.responseEnd).map((e) => Math.round(e.duration)),
        }
      }),
    )
  }
  const rows = await page.locator('.task-row').count()

  const views = []
  for (let run = 0; run < RUNS; run++) {
    await page.locator('.task-list-page__view[data-view="today"]').click()
    await page.locator('.task-list-page__view[data-view="today"].is-active').waitFor()
    await page.locator('.task-group').first().waitFor()
    views.push(
      await page.evaluate(
        () =>
          new Promise((resolve) => {
            const t0 = performance.now()
            const check = () => {
              if (
                document.querySelector('.task-list-page__weekbar') &&
                document.querySelector('.task-group .task-row') &&
                !document.querySelector('.task-list-page__skeleton')
              )
                resolve(performance.now() - t0)
              else requestAnimationFrame(check)
            }
            document.querySelector('.task-list-page__view[data-view="week"]').click()
            requestAnimationFrame(check)
          }),
      ),
    )
  }

  const switches = []
  for (let run = 0; run < RUNS; run++) {
    await page.getByRole('button', { name: '下一周' }).click()
    await page.getByRole('button', { name: '回到本周' }).waitFor({ state: 'visible' })
    await page.waitForFunction(() => !document.querySelector('.task-list-page__weekbar button:last-of-type')?.disabled)
    const nextTitle = await page.locator('.task-list-page__week-title').textContent()
    switches.push(
      await page.evaluate(
        (title) =>
          new Promise((resolve) => {
            const t0 = performance.now()
            const check = () => {
              const shown = document.querySelector('.task-list-page__week-title')?.textContent
              if (shown !== title && document.querySelector('.task-group .task-row')) resolve(performance.now() - t0)
              else requestAnimationFrame(check)
            }
            ;[...document.querySelectorAll('.task-list-page__weekbar button')]
              .find((b) => b.textContent.trim() === '上一周')
              .click()
            requestAnimationFrame(check)
          }),
        nextTitle,
      ),
    )
  }

  const scroll = await page.evaluate(
    () =>
      new Promise((resolve) => {
        // the list scrolls in the nearest box that overflows (the layout's content area)
        let box = document.querySelector('.task-list-page__main')
        while (box && !(box.scrollHeight > box.clientHeight + 1 && /auto|scroll/.test(getComputedStyle(box).overflowY)))
          box = box.parentElement
        box ||= document.scrollingElement
        box.scrollTop = 0
        const t0 = performance.now()
        let frames = 0
        const step = () => {
          frames += 1
          box.scrollTop += 120
          if (box.scrollTop + box.clientHeight < box.scrollHeight - 1) requestAnimationFrame(step)
          else
            setTimeout(() => {
              const t1 = performance.now()
              resolve({
                frames,
                ms: t1 - t0,
                height: box.scrollHeight,
                long: window.__longTasks.filter((e) => e.start >= t0 && e.start <= t1).map((e) => e.duration),
              })
            }, 200)
        }
        requestAnimationFrame(step)
      }),
  )

  const worstLong = scroll.long.length ? Math.max(...scroll.long) : 0
  // timings on a shared machine say little without how busy it was
  console.log(`task list week view, ${COUNT} tasks (${rows} rows drawn); load average ${loadAverage()}:`)
  console.log(
    `  first render of the week view (from "今天"): median ${ms(median(views))} (runs: ${views.map((t) => t.toFixed(0)).join(', ')}); target < ${RENDER_BUDGET_MS} ms`,
  )
  console.log(
    `  cold load, answer to first rows: median ${ms(median(first.map((f) => f.render)))} (runs: ${first.map((f) => `${f.render.toFixed(0)} [long tasks ${f.long.join('/') || '-'}]`).join(', ')})`,
  )
  console.log(
    `  week switch to the drawn rows: median ${ms(median(switches))} (runs: ${switches.map((t) => t.toFixed(0)).join(', ')})`,
  )
  console.log(
    `  scrolling ${scroll.height} px in ${scroll.frames} frames (${ms(scroll.ms)}): ${scroll.long.length} long tasks, longest ${ms(worstLong)}; target none over ${LONG_TASK_MS} ms`,
  )
  process.exitCode = median(views) < RENDER_BUDGET_MS && worstLong <= LONG_TASK_MS ? 0 : 1
} finally {
  await h.close()
}
