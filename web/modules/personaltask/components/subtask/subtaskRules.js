// The subtask outline's rules: when a subtask counts as named, how deep rows indent, the short
// date label, what a level lists and counts, and which composer rows the clean-up deletes.
import { TASK_STATUS } from '@/core/constants/task.js'
import { daysBetween, parseDayOfText } from '@/core/utils/date.js'

export const SUBTASK_PLACEHOLDER_NAME = '未命名子任务'
export const SUBTASK_NAME_MAX_LENGTH = 256
const INDENT_STEP = 16
const MAX_INDENT_DEPTH = 5

/** Named: a trimmed name that is not empty and not the placeholder. */
export function isNamedSubtask(name) {
  const text = String(name ?? '').trim()
  return text !== '' && text !== SUBTASK_PLACEHOLDER_NAME
}

/** Left indentation in px: 16 per level, levels 0 to 5. */
export function subtaskIndent(depth) {
  const level = Math.min(Math.max(Number(depth) || 0, 0), MAX_INDENT_DEPTH)
  return level * INDENT_STEP
}

const NEAR_DAYS = { 0: '今天', 1: '明天', '-1': '昨天' }

/** "今天", "明天", "昨天" or "{M}月{D}日" of the start's day; "" without a real calendar date. */
export function subtaskDateLabel(startTime, today = new Date()) {
  const day = parseDayOfText(String(startTime ?? ''))
  if (!day) return ''
  return NEAR_DAYS[daysBetween(today, day)] ?? `${day.getMonth() + 1}月${day.getDate()}日`
}

/** A level's children without those its composer holds (a new subtask is listed once). */
export function visibleChildren(children, composerIds) {
  const held = new Set(composerIds)
  return children.filter((c) => !held.has(c.id))
}

const FINISHED = [TASK_STATUS.COMPLETED, TASK_STATUS.CANCELED]

/** The level's summary: distinct subtasks among children and composer rows; finished children. */
export function subtaskSummary(children, composerIds) {
  const ids = new Set([...children.map((c) => c.id), ...composerIds])
  return { total: ids.size, done: children.filter((c) => FINISHED.includes(c.status)).length }
}

/** The composer rows the user never touched: unnamed, no date set, never opened, not saving, no text. */
export function untouchedRows(rows) {
  return rows.filter(
    (r) => !r.named && !r.dateTouched && !r.opened && !r.submitting && String(r.draft ?? '').trim() === '',
  )
}
