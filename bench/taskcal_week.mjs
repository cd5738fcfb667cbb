// Figures of 2026-12-14 (8 cores, shared; the load average never fell below 4 that day), rendering
// after the answer, median of 9 runs of each build interleaved in one process (this file's measure):
//   load 30: before 1214 ms, after 675 ms (until the frame after: 1439 -> 791 ms)
//   load  9: before 348 -> after 264 ms; a second round 347 -> 381 ms
//   load  8: before 419 -> after 265 ms (498 -> 309); a second round 406 -> 388 ms (476 -> 437)
// With a trace (load 8): the main thread's style work for the answer 76 -> 36 ms, the answer's task
// 405 -> 326 ms; layout unchanged (~75 ms). This file run alone: before 578 ms (load 4); after
// 412, 433, 477 ms (load 5.5) and 412, 349, 308 ms (load 9). "After" is utility-variable defaults
// only where used, and event colours from classes instead of each event's own style.
// On main after both changes, the machine otherwise idle (load 2-3, this benchmark included), seven
// runs of this file: medians 339, 310, 288, 328, 393, 283, 377 ms; all 35 draws: median about
// 310 ms, 16 of 35 under 300 ms. Until the frame after: about 350 ms.
// Earlier figures (load 13-24): before 619 / 742 ms (rendering / frame after).
// Benchmark: the task calendar's week view drawing 1,000 tasks of the week in headless chromium.
// Measures, inside the page, after pressing "›" (back to the seeded week, whose tasks are
// requested again): the time from the arrival of the task list (the response's end) until all
// 1,000 events are in the grid, and, for reference, the whole time from the click (which also
// holds the stand-in service's own time to answer), and the time until the frame after, when the
// events are laid out and painted. Target: rendering under 300 ms.
// Run after `cd web && npx vite build`: TZ=Asia/Shanghai node bench/taskcal_week.mjs
import { startHarness } from '../tests/lib/harness.mjs'

const COUNT = 1000
const RUNS = 5
const pad2 = (n) => String(n).padStart(2, '0')
const text = (d) => `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())} ${pad2(d.getHours())}:${pad2(d.getMinutes())}:00`

const h = await startHarness()
try {
  const now = new Date()
  const monday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - ((now.getDay() + 6) % 7))
  const tasks = []
  for (let i = 0; i < COUNT; i++) {
    const start = new Date(monday.getFullYear(), monday.getMonth(), monday.getDate() + (i % 7), 8 + (i % 14), (i % 2) * 30)
    const end = new Date(start.getTime() + 3600000)
    tasks.push({ id: `b${i}`, name: `任务 ${i}`, status: 'TO_DO', startTime: text(start), endTime: text(end), ownerId: 'u-demo' })
  }
  h.service.store.seed('/personaltask/task/', tasks)
  const { page } = await h.newPage({ signedIn: true })
  await page.setViewportSize({ width: 1440, height: 900 })
  await page.goto(`${h.service.url}/index.html#/personaltask/listByCalendar`)
  await page.waitForFunction((n) => document.querySelectorAll('.fc-timegrid-event').length >= n, COUNT, { timeout: 60000 })
  const times = []
  for (let run = 0; run < RUNS; run++) {
    await page.click('.fc-prev-button')
    await page.waitForFunction(() => document.querySelectorAll('.fc-timegrid-event').length === 0)
    const ms = await page.evaluate(
      (n) =>
        new Promise((resolve) => {
          performance.clearResourceTimings()
          const t0 = performance.now()
          const check = () => {
            if (document.querySelectorAll('.fc-timegrid-event').length >= n) {
              const done = performance.now()
              const answer = performance
                .getEntriesByType('resource')
                .filter((e) => e.name.includes('listWithScope'))
                .at(-1)
              const from = answer ? answer.responseEnd : t0
              // the frame after: the events' own layout and painting are done by then
              requestAnimationFrame(() =>
                setTimeout(() => resolve({ render: done - from, painted: performance.now() - from, total: done - t0 })),
              )
            } else requestAnimationFrame(check)
          }
          document.querySelector('.fc-next-button').click()
          requestAnimationFrame(check)
        }),
      COUNT,
    )
    times.push(ms)
  }
  const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)]
  const render = times.map((t) => t.render)
  const painted = times.map((t) => t.painted)
  const total = times.map((t) => t.total)
  console.log(
    `task calendar week view, ${COUNT} events: rendering after the answer median ${median(render).toFixed(1)} ms ` +
      `(runs: ${render.map((t) => t.toFixed(0)).join(', ')}); until the frame after median ${median(painted).toFixed(1)} ms; ` +
      `from the click median ${median(total).toFixed(1)} ms; target < 300 ms`,
  )
} finally {
  await h.close()
}
