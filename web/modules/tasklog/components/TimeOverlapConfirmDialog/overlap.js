// The overlap check in front of every save of a new or changed interval: which stored logs the
// service lists for the interval, less the log being changed. It warns only and never fails.
import { formatDateTime } from '@/core/utils/date.js'
import { listOf } from '@/core/utils/answer.js'

/** The longest the check waits for the service before the save goes on without it. */
export const OVERLAP_QUERY_LIMIT_MS = 8000
export const OVERLAP_FAILURE_WARNING = '[taskLog] 重叠查询失败，按当前区间继续保存'

function withinLimit(promise, limitMs) {
  let timer
  const expired = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`overlap query exceeded ${limitMs} ms`)), limitMs)
  })
  return Promise.race([promise, expired]).finally(() => clearTimeout(timer))
}

/** The overlapping logs of `log` ({id, startTime, endTime}) in the service's order; [] on any failure. */
export async function checkTimeOverlap(log, api, { limitMs = OVERLAP_QUERY_LIMIT_MS } = {}) {
  if (!log || !log.startTime || !log.endTime) return []
  if (!api || typeof api.listWithScope !== 'function') return []
  try {
    // The HTTP client's own limit is minutes long: the check bounds its wait itself.
    const answer = await withinLimit(
      Promise.resolve().then(() => api.listWithScope(log.startTime, log.endTime, { silent: true })),
      limitMs,
    )
    const rows = listOf(answer)
    const ownId = log.id === undefined || log.id === null || log.id === '' ? null : String(log.id)
    return rows.filter((row) => row && (ownId === null || String(row.id) !== ownId))
  } catch (error) {
    console.warn(OVERLAP_FAILURE_WARNING, error)
    return []
  }
}

/** "YYYY-MM-DD HH:mm → YYYY-MM-DD HH:mm"; '' without a log or either time. */
export function formatOverlapRange(log) {
  if (!log) return ''
  const start = formatDateTime(log.startTime, 'YYYY-MM-DD HH:mm')
  const end = formatDateTime(log.endTime, 'YYYY-MM-DD HH:mm')
  if (!start || !end) return ''
  return `${start} → ${end}`
}

/** Task name · category name · the first 40 characters of the progress, those present. */
export function describeOverlapLog(log) {
  if (!log) return ''
  const parts = [log.taskIdName, log.categoryName, log.progress ? String(log.progress).slice(0, 40) : '']
    .filter((part) => part !== undefined && part !== null && String(part) !== '')
    .map(String)
  return parts.length ? parts.join(' · ') : '未关联任务 / 未分类'
}
