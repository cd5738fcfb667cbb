// Speed of the task list's views on 5,000 tasks: filtering and grouping every view, the work the
// page redoes on each load, week change and count refresh. Target: grouping under 20 ms.
//   cd web && npx vite-node ../bench/task_views.mjs
import { filterView, groupTasks } from '@/modules/personaltask/rules/taskViews.js'
import { busyAccountTasks, serviceTime } from './lib/busyAccount.mjs'

process.env.TZ ||= 'Asia/Shanghai'
const NOW = new Date(2026, 11, 14, 10, 0, 0)
const COUNT = 5000
const RUNS = 30
const GROUPING_BUDGET_MS = 20

const tasks = busyAccountTasks(COUNT, NOW, {
  extra: (random) => ({ createTime: serviceTime(new Date(NOW.getTime() - Math.floor(random() * 1e9))) }),
})

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]

const results = []
for (const view of ['week', 'today', 'next7Days', 'inbox', 'longTerm']) {
  const times = []
  let rows = 0
  for (let run = 0; run < RUNS; run += 1) {
    const t0 = performance.now()
    const groups = groupTasks(filterView(tasks, view, { now: NOW }), view, { now: NOW })
    times.push(performance.now() - t0)
    rows = groups.reduce((n, g) => n + g.tasks.length, 0)
  }
  results.push({ view, rows, medianMs: Number(median(times).toFixed(2)), maxMs: Number(Math.max(...times).toFixed(2)) })
}
console.table(results)
const worst = Math.max(...results.map((r) => r.medianMs))
console.log(`slowest view (median): ${worst} ms; budget ${GROUPING_BUDGET_MS} ms`)
process.exitCode = worst <= GROUPING_BUDGET_MS ? 0 : 1
