// Pure pieces of the task list's row actions: postponing to a day and moving a row by one place.
const DATE_TIME = /^(\d{4}-\d{2}-\d{2})[ T](\d{2}:\d{2}:\d{2})/

const dayNumber = (key) => {
  const [y, m, d] = key.split('-').map(Number)
  return Date.UTC(y, m - 1, d) / 86_400_000
}
const keyOfDayNumber = (n) => new Date(n * 86_400_000).toISOString().slice(0, 10)

/**
 * New times for moving a task to start on `dayKey`, keeping the time of day of each end and the
 * number of days between start and end, so a multi-day task neither collapses nor ends before
 * it starts. A time without a "YYYY-MM-DD HH:mm:ss" form becomes empty.
 */
export function timesMovedTo(task, dayKey) {
  const start = DATE_TIME.exec(task.startTime || '')
  const end = DATE_TIME.exec(task.endTime || '')
  const base = dayNumber(dayKey)
  const startTime = start ? `${dayKey} ${start[2]}` : ''
  let endTime = ''
  if (end) {
    const span = start ? Math.max(0, dayNumber(end[1]) - dayNumber(start[1])) : 0
    endTime = `${keyOfDayNumber(base + span)} ${end[2]}`
  }
  return { startTime, endTime }
}

/** The ids with `id` moved by `delta` places; null when it cannot move that way. */
export function movedIds(ids, id, delta) {
  const from = ids.indexOf(id)
  const to = from + delta
  if (from < 0 || to < 0 || to >= ids.length) return null
  const next = [...ids]
  next.splice(from, 1)
  next.splice(to, 0, id)
  return next
}

/** The 1-based position written with 6 digits: "000001". */
export const orderNoOf = (index) => String(index + 1).padStart(6, '0')
