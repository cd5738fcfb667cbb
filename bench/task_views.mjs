// Speed of the task list's views on 5,000 tasks: filtering and grouping every view, the work the
// page redoes on each load, week change and count refresh. Target: grouping under 20 ms.
//   cd web && npx vite-node ../bench/task_views.mjs
import { filterView, groupTasks } from '@/modules/personaltask/rules/taskViews.js'

process.env.TZ ||= 'Asia/Shanghai'
const NOW = new Date(2026, 11, 14, 10, 0, 0)
const COUNT = 5000
const RUNS = 30
const GROUPING_BUDGET_MS = 20

const pad = (n) => String(n).padStart(2, '0')
const text = (d) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ${pad(d.getHours())}:${pad(d.getMinutes())}:00`

// A spread like a busy account's: most tasks dated within two months around today, some
// multi-day, some pinned, some finished, some without dates.
function makeTasks(count) {
  let seed = 42
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648)
  const statuses = ['PENDING', 'TO_DO', 'IN_PROGRESS', 'COMPLETED', 'CANCELED', 'PAUSED']
  return Array.from({ length: count }, (_, i) => {
    const dated = random() > 0.15
    const start = new Date(NOW.getFullYear(), NOW.getMonth(), NOW.getDate() + Math.floor(random() * 60) - 30, Math.floor(random() * 24), 0)
    const end = new Date(start.getTime() + (random() > 0.9 ? 3 * 86400000 : 3600000))
    return {
      id: `t${i}`,
      name: `任务 ${i}`,
      status: statuses[Math.floor(random() * statuses.length)],
      startTime: dated ? text(start) : '',
      endTime: dated && random() > 0.2 ? text(end) : '',
      topFlag: random() > 0.97 ? 'YES' : 'NO',
      recurringFlag: random() > 0.9 ? 'YES' : 'NO',
      orderNo: random() > 0.7 ? String(Math.floor(random() * 1000)).padStart(4, '0') : '',
      createTime: text(new Date(NOW.getTime() - Math.floor(random() * 1e9))),
    }
  })
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]

const tasks = makeTasks(COUNT)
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
