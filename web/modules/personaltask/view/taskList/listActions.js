// Pure pieces of the task list's row actions: postponing to a day, reordering a group, and
// checking a file before an import.
import { addDays, dayKeyOf, daysBetween, formatDateTime, parseDayKey, parseServiceTime } from '@/core/utils/date.js'

/**
 * New times for moving a task to start on `dayKey`, keeping the time of day of each end and the
 * number of days between start and end, so a multi-day task neither collapses nor ends before
 * it starts. A time that does not read as a service time becomes empty.
 */
export function timesMovedTo(task, dayKey) {
  const start = parseServiceTime(task.startTime)
  const end = parseServiceTime(task.endTime)
  const base = parseDayKey(dayKey)
  const on = (day, time) => `${dayKeyOf(day)} ${formatDateTime(time, 'HH:mm:ss')}`
  if (!base) return { startTime: '', endTime: '' }
  const span = start && end ? Math.max(0, daysBetween(start, end)) : 0
  return { startTime: start ? on(base, start) : '', endTime: end ? on(addDays(base, span), end) : '' }
}

/**
 * The ids with `id` taken out and put back before or after `targetId`; null when the order would
 * not change (or either id is not listed). Every reorder of a group goes through here.
 */
export function droppedIds(ids, id, targetId, position) {
  if (id === targetId || !ids.includes(id) || !ids.includes(targetId)) return null
  const next = ids.filter((x) => x !== id)
  next.splice(next.indexOf(targetId) + (position === 'after' ? 1 : 0), 0, id)
  return next.every((x, i) => x === ids[i]) ? null : next
}

/** The ids with `id` moved by one place (`delta` -1 or 1); null at either end. */
export function movedIds(ids, id, delta) {
  const target = ids[ids.indexOf(id) + delta]
  if (!ids.includes(id) || target === undefined) return null
  return droppedIds(ids, id, target, delta > 0 ? 'after' : 'before')
}

/** "after" when the pointer is in the lower half of the row's rectangle, else "before". */
export const dropPosition = (rect, clientY) => (clientY > rect.top + rect.height / 2 ? 'after' : 'before')

/** The 1-based position written with 6 digits: "000001". */
export const orderNoOf = (index) => String(index + 1).padStart(6, '0')

export const IMPORT_MAX_BYTES = 10 * 1024 * 1024

/** Why a chosen file cannot be imported (extension after the last dot, then size), or ''. */
export function importFileProblem(file) {
  const name = String(file?.name ?? '')
  const dot = name.lastIndexOf('.')
  const ext = dot >= 0 ? name.slice(dot + 1).toLowerCase() : ''
  if (ext !== 'xls' && ext !== 'xlsx') return '导入文件只能是xls、xlsx格式'
  if (Number(file?.size) > IMPORT_MAX_BYTES) return '上传文件大小不能超过 10MB'
  return ''
}

const filled = (value) => (typeof value === 'string' && value.trim() !== '' ? value : '')

/**
 * The reason shown after "导入失败：": from a refused answer (`answer`) or a thrown error, the first
 * non-empty of the answer's `message`, its `data.message`, the error's own message.
 */
export function importFailureReason({ answer, error } = {}) {
  const body = answer ?? error?.response?.data
  const fromBody = body && typeof body === 'object' ? filled(body.message) || filled(body.data?.message) : ''
  return fromBody || filled(error?.message) || '导入失败，请稍后重试'
}
