// What the goal page shows and asks, as plain functions: the list filter, the texts of a row and
// of the detail, the status questions and the answer of "纳入所选".
import { GOAL_STATUS, isGoalSettled } from '@/core/constants/goal.js'
import { dayKeyOfText } from '@/core/utils/date.js'

const count = (value) => {
  const n = Number(value)
  return Number.isFinite(n) ? n : 0
}

/** The goals a filter shows: one status, or every settled goal for "SETTLED". */
export function filterGoals(goals, filter) {
  const list = Array.isArray(goals) ? goals : []
  return filter === 'SETTLED' ? list.filter((g) => isGoalSettled(g.status)) : list.filter((g) => g.status === filter)
}

/** "—" once a goal is settled, else its remaining days ("0 天" when the service gave none). */
export function remainingDaysText(goal) {
  if (isGoalSettled(goal?.status)) return '—'
  return `${count(goal?.remainingDays)} 天`
}

/** "YYYY-MM-DD ~ YYYY-MM-DD"; with `dash`, "—" when either end is missing. */
export function periodText(goal, { dash = false } = {}) {
  const start = dayKeyOfText(goal?.startTime)
  const end = dayKeyOfText(goal?.endTime)
  if (dash && (!start || !end)) return '—'
  return `${start} ~ ${end}`
}

/** Done and all tasks of a goal, missing numbers 0. */
export function taskCounts(goal) {
  return { completed: count(goal?.completedTaskCount), total: count(goal?.totalTaskCount) }
}

/** The progress bar's percentage, kept inside 0–100. */
export function progressPercent(goal) {
  return Math.min(100, Math.max(0, Math.round(count(goal?.progress))))
}

/** The commands of a row's " 更多 " menu. */
export function goalMenuCommands(goal) {
  return isGoalSettled(goal?.status)
    ? [GOAL_STATUS.IN_PROGRESS, 'delete']
    : [GOAL_STATUS.ACHIEVED, GOAL_STATUS.ABANDONED, 'delete']
}

const QUESTIONS = {
  ACHIEVED: (name) => ({ message: `确定把「${name}」标记为已达成吗？`, button: '确定', danger: false }),
  ABANDONED: (name) => ({ message: `确定放弃「${name}」吗？归属任务会保持原状。`, button: '放弃', danger: true }),
  IN_PROGRESS: (name) => ({
    message: `确定重新开启「${name}」吗？若目标周期已结束，需先调整目标周期。`,
    button: '重新开启',
    danger: false,
  }),
}

/** The question a status command asks first, or null for an unknown command. */
export function statusQuestion(status, name) {
  return Object.hasOwn(QUESTIONS, status) ? QUESTIONS[status](name ?? '') : null
}

/** A form date as the service keeps it: its day + " 00:00:00"; "" when empty. */
export function normaliseGoalDay(value) {
  const day = dayKeyOfText(value == null ? '' : String(value))
  return day ? `${day} 00:00:00` : ''
}

/** The message of a span whose end lies before its start (compared as text), else "". */
export function goalSpanError(startTime, endTime) {
  if (!startTime || !endTime) return ''
  return String(endTime) < String(startTime) ? '【结束时间】不能早于开始时间' : ''
}

/** The answer of "纳入所选" from the number selected and the ids the service refused. */
export function acceptanceMessage(selectedCount, refusedIds) {
  const refused = Array.isArray(refusedIds) ? refusedIds.length : 0
  if (refused > 0)
    return { type: 'warning', text: `已纳入 ${Math.max(0, selectedCount - refused)} 条，${refused} 条被拒绝` }
  return { type: 'success', text: `已纳入 ${selectedCount} 条任务` }
}

/** A duration of the goal's task table, "—" when missing. */
export function durationText(value) {
  return value === null || value === undefined || value === '' ? '—' : String(value)
}
