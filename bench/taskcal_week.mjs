// Figures of 2026-12-14 (late evening; 8 cores, the machine otherwise idle, load below 1 before each
// run), this file on main, medians of five draws per run:
//   five runs: 135, 150, 139, 141, 135 ms rendering after the answer (every draw 129-214 ms; until the
//   frame after 153-168 ms; from the click 175-199 ms)
//   pinned to two cores (taskset -c 0,1): 147, 142, 158 ms; pinned to one core: 172 ms
// Earlier the same day, on a shared machine whose load never fell below 2: medians 283-393 ms over
// seven runs (from 496 ms before event colours came from classes and utility-variable defaults were
// emitted only where used, and 1.1 s before that).
// 2026-12-15 morning, five helpers sharing the 8 cores (load average 21-22 throughout), seven draws
// per run: medians 702 and 657 ms rendering after the answer (draws 382-1155 ms). bench/
// taskcal_week_profile.mjs on the same machine: of one redraw about 500 ms script and 200-250 ms
// style and layout forced while script ran; the CPU profile puts 237-321 ms in getBoundingClientRect
// called from the calendar library's updateCoords < componentDidUpdate (its time grid measuring the
// slots again after the 1,000 new events are in the document, which forces style and layout of the
// whole grid), the rest in its virtual-DOM rendering and element creation.
// Benchmark: the task calendar's week view drawing 1,000 tasks of the week in headless chromium.
// Measures, inside the page, after pressing "›" (back to the seeded week, whose tasks are
// requested again): the whole time from the click until all 1,000 events are in the grid (it
// holds the stand-in service's own time to answer), and its parts: from the arrival of the task
// list (the response's end) to the events in the grid, and to the frame after, when the events are
// laid out and painted. Target, judged on the whole: under 300 ms.
// Run after `cd web && npx vite build`: TZ=Asia/Shanghai node bench/taskcal_week.mjs (it prints the load
// average before and after, since the figure follows the machine's load)
import { startHarness } from '../tests/lib/harness.mjs'
import { loadAverage, reportRoundTrip } from './lib/report.mjs'

const COUNT = 1000
const RUNS = 7
const pad2 = (n) => String(n).padStart(2, '0')
const text = (d) =>
  `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())} ${pad2(d.getHours())}:${pad2(d.getMinutes())}:00`

const loadBefore = loadAverage()
const h = await startHarness()
try {
  const now = new Date()
  const monday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - ((now.getDay() + 6) % 7))
  const tasks = []
  for (let i = 0; i < COUNT; i++) {
    const start = new Date(
      monday.getFullYear(),
      monday.getMonth(),
      monday.getDate() + (i % 7),
      8 + (i % 14),
      (i % 2) * 30,
    )
    const end = new Date(start.getTime() + 3600000)
    tasks.push({
      id: `b${i}`,
      name: `任务 ${i}`,
      status: 'TO_DO',
      startTime: text(start),
      endTime: text(end),
      ownerId: 'u-demo',
    })
  }
  h.service.store.seed('/personaltask/task/', tasks)
  const { page } = await h.newPage({ signedIn: true })
  await page.setViewportSize({ width: 1440, height: 900 })
  await page.goto(`${h.service.url}/index.html#/personaltask/listByCalendar`)
  await page.waitForFunction((n) => document.querySelectorAll('.fc-timegrid-event').length >= n, COUNT, {
    timeout: 60000,
  })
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
  console.log(`task calendar week view, ${COUNT} events; load average ${loadBefore} before, ${loadAverage()} after`)
  const met = reportRoundTrip({
    label: '"›" click → the week\'s events in the grid',
    whole: times.map((t) => t.total),
    targetMs: 300,
    parts: {
      'drawing after the answer': times.map((t) => t.render),
      'the answer to the frame after': times.map((t) => t.painted),
    },
  })
  process.exitCode = met ? 0 : 1
} finally {
  await h.close()
}
