// The tasks of a busy account, shared by the task list benchmarks: most dated within two months
// around `now`, some multi-day, pinned, finished or undated. Seeded, so every run draws the same.

const pad = (n) => String(n).padStart(2, '0')
/** A date as the service writes it: "YYYY-MM-DD HH:mm:00". */
export const serviceTime = (d) =>
  `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ${pad(d.getHours())}:${pad(d.getMinutes())}:00`

const STATUSES = ['PENDING', 'TO_DO', 'IN_PROGRESS', 'COMPLETED', 'CANCELED', 'PAUSED']

/**
 * `count` tasks with ids `${idPrefix}0..`; `extra(random)` adds fields of the caller's own after
 * the common ones (drawn from the same seeded stream).
 */
export function busyAccountTasks(count, now, { idPrefix = 't', extra = () => ({}) } = {}) {
  let seed = 42
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648
  return Array.from({ length: count }, (_, i) => {
    const dated = random() > 0.15
    const start = new Date(
      now.getFullYear(),
      now.getMonth(),
      now.getDate() + Math.floor(random() * 60) - 30,
      Math.floor(random() * 24),
      0,
    )
    const end = new Date(start.getTime() + (random() > 0.9 ? 3 * 86400000 : 3600000))
    return {
      id: `${idPrefix}${i}`,
      name: `任务 ${i}`,
      status: STATUSES[Math.floor(random() * STATUSES.length)],
      startTime: dated ? serviceTime(start) : '',
      endTime: dated && random() > 0.2 ? serviceTime(end) : '',
      topFlag: random() > 0.97 ? 'YES' : 'NO',
      recurringFlag: random() > 0.9 ? 'YES' : 'NO',
      orderNo: random() > 0.7 ? String(Math.floor(random() * 1000)).padStart(4, '0') : '',
      ...extra(random),
    }
  })
}
