// Formatting of a review's snapshot figures and how a summary reply lands in the record.
import { formatDateTime, formatServiceTime, HOUR_MS, parseServiceTime } from '@/core/utils/date.js'
import { factOpening } from './period.js'

export const SUMMARY_EMPTY = '—'

export const FIGURE_KEYS = Object.freeze([
  'totalTaskCount',
  'completedTaskCount',
  'uncompletedTaskCount',
  'completionRate',
  'logCount',
  'plannedDuration',
  'actualDuration',
  'habitCount',
  'habitCheckinCount',
  'habitCompletionRate',
  'learningReviewCount',
  'learningMasteredCount',
  'learningUniqueItemCount',
])
export const SUMMARY_LIST_KEYS = Object.freeze(['reviewCategoryDurationList', 'reviewTopTaskList', 'goalInvestments'])

const isEmpty = (value) => value === null || value === undefined || value === ''
export const hasSnapshot = (record) => !isEmpty(record?.summaryCalculatedAt)

/** A date, epoch milliseconds or a service text (a space or "T" between day and time); else null. */
export function parseTimeValue(value) {
  if (typeof value === 'number') return Number.isFinite(value) ? new Date(value) : null
  return parseServiceTime(value)
}

export function formatSummaryCount(value, snapshot) {
  if (!snapshot || isEmpty(value)) return SUMMARY_EMPTY
  const n = Number(value)
  return Number.isFinite(n) ? String(n) : SUMMARY_EMPTY
}

export function formatSummaryHours(value, snapshot) {
  if (!snapshot || isEmpty(value)) return SUMMARY_EMPTY
  const n = Number(value)
  return Number.isFinite(n) ? `${n.toFixed(2)}h` : SUMMARY_EMPTY
}

export function formatCompletionRate(rate, total, completed, snapshot) {
  if (!snapshot) return SUMMARY_EMPTY
  if (!isEmpty(rate) && Number.isFinite(Number(rate))) return `${Number(rate).toFixed(1)}%`
  const all = Number(total)
  if (Number.isFinite(all) && all > 0) return `${(((Number(completed) || 0) / all) * 100).toFixed(1)}%`
  return '0.0%'
}

export function formatHabitRate(rate, snapshot) {
  if (!snapshot) return SUMMARY_EMPTY
  const n = Number(rate)
  return isEmpty(rate) || !Number.isFinite(n) ? '0.0%' : `${n.toFixed(1)}%`
}

/** A stamp as local "YYYY-MM-DD HH:mm"; '' when it does not parse. */
export const formatCalcTime = (value) => {
  const date = parseTimeValue(value)
  return date ? formatDateTime(date, 'YYYY-MM-DD HH:mm') : ''
}

/** How old the snapshot is by the service's clock: "3 小时前", "2 天前"; '' under an hour. */
export function summaryStaleText(stamp, serverTime) {
  const from = parseTimeValue(stamp)
  const now = parseTimeValue(serverTime)
  if (!from || !now) return ''
  const hours = Math.floor((now - from) / HOUR_MS)
  if (hours < 1) return ''
  return hours >= 24 ? `${Math.floor(hours / 24)} 天前` : `${hours} 小时前`
}

/** The record with every figure cleared, as after a change of window. */
export function clearedSummary() {
  return {
    ...Object.fromEntries(FIGURE_KEYS.map((key) => [key, null])),
    ...Object.fromEntries(SUMMARY_LIST_KEYS.map((key) => [key, []])),
    summaryCalculatedAt: null,
  }
}

/**
 * What a summary reply changes: the record's new fields, and the editor's server time and notes
 * when the reply carries them. A missing stamp clears the stored one only when asked.
 */
export function applySummaryData(record, reply, clearMissingStamp) {
  const next = { ...record }
  const data = reply || {}
  for (const key of FIGURE_KEYS) if (!isEmpty(data[key])) next[key] = data[key]
  for (const key of SUMMARY_LIST_KEYS) if (Array.isArray(data[key])) next[key] = data[key]
  const stamp = parseTimeValue(data.serverTime) || parseTimeValue(data.summaryCalculatedAt)
  if (stamp) next.summaryCalculatedAt = formatServiceTime(stamp)
  else if (clearMissingStamp) next.summaryCalculatedAt = null
  return {
    record: next,
    serverTime: isEmpty(data.serverTime) ? undefined : data.serverTime,
    metricNotes: data.metricNotes && typeof data.metricNotes === 'object' ? data.metricNotes : undefined,
  }
}

// one decimal, no decimals when whole: 12.5 → "12.5h", 8 → "8h"
const shortHours = (value) => `${Math.round(Number(value) * 10) / 10}h`

/**
 * The one-sentence fact summary of a snapshot; '' without snapshot or without segments.
 * `features` says which of task, taskLog, goal, dailyNote are on.
 */
export function buildFactSummary(record, features, dailyNoteCount = 0) {
  if (!hasSnapshot(record)) return ''
  const on = (code) => features?.[code] !== false
  const segments = []
  if (on('task') && !isEmpty(record.completedTaskCount) && !isEmpty(record.totalTaskCount)) {
    const rate = formatCompletionRate(record.completionRate, record.totalTaskCount, record.completedTaskCount, true)
    segments.push(`完成 ${record.completedTaskCount}/${record.totalTaskCount} 项任务（${rate}）`)
  }
  if (on('taskLog') && !isEmpty(record.actualDuration) && Number.isFinite(Number(record.actualDuration))) {
    const categories = (record.reviewCategoryDurationList || [])
      .filter((c) => c && String(c.categoryName || '').trim() && Number(c.duration) > 0)
      .sort((a, b) => Number(b.duration) - Number(a.duration))
      .map((c) => `${c.categoryName} ${shortHours(c.duration)}`)
    segments.push(`投入 ${shortHours(record.actualDuration)}${categories.length ? `：${categories.join('、')}` : ''}`)
  }
  if (on('goal')) {
    const n = (record.goalInvestments || []).filter((g) => Number(g?.investedHours) > 0).length
    segments.push(`${n} 个目标有投入`)
  }
  if (on('dailyNote') && record.periodType !== 'DAILY') segments.push(`写了 ${Number(dailyNoteCount) || 0} 天日悟`)
  return segments.length ? `${factOpening(record.periodType)}，${segments.join('；')}。` : ''
}

// One vocabulary for a task's state wherever the review shows tasks (the Top5 table, the
// composition drawer): every state a task can be in reads as a word, never as its code.
const TASK_STATUS_TEXT = Object.freeze({
  COMPLETED: '已完成',
  UNCOMPLETED: '未完成',
  IN_PROGRESS: '进行中',
  EXPIRED: '已过期',
  PAUSED: '已暂停',
  CANCELED: '已取消',
  TO_DO: '待办',
  PENDING: '待办',
})

/** The word for a task state; an unknown code as itself; `emptyText` when there is none. */
export function taskStatusText(code, emptyText) {
  if (isEmpty(code)) return emptyText
  return TASK_STATUS_TEXT[code] || String(code)
}
