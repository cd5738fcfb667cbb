// What the task detail shows, computed from the task alone: schedule and hour texts, the
// priority and status menus, group summaries, log lines, and the sizes of the pane and the
// floating card.
import { TASK_PRIORITY_FALLBACK_LABEL, TASK_STATUS } from '@/core/constants/task.js'
import { buildRecurrenceEndText, buildRecurrenceRuleText } from '../../../rules/recurrence.js'
import { STATUS_TEXT } from '../../../rules/taskStatusText.js'
import { addDays, clockOf, daySeparated, parseServiceTime } from '@/core/utils/date.js'
import { isExclusiveMidnightEnd, isYes } from '../../../rules/taskDates.js'

const monthDay = (d) => `${d.getMonth() + 1}/${d.getDate()}`
const fullDay = (d) => daySeparated(d, '/')
const isBlank = (v) => v === null || v === undefined || String(v).trim() === ''

/** The "安排" row: "5/1 09:00 → 10:30", "5/1 → 5/3", "2024/12/30 → 2025/01/02", ... */
export function scheduleText(startTime, endTime) {
  if (isBlank(startTime)) return ''
  const start = parseServiceTime(String(startTime))
  if (!start) return String(startTime).slice(0, 10)
  const startClock = clockOf(start)
  const startPart = `${monthDay(start)}${startClock !== '00:00' ? ` ${startClock}` : ''}`
  const end = isBlank(endTime) ? null : parseServiceTime(String(endTime))
  if (!end) return startPart
  const exclusive = isExclusiveMidnightEnd({ startTime, endTime })
  const last = exclusive ? addDays(end, -1) : end
  const endClock = clockOf(end)
  const endTimeText = exclusive || endClock === '23:59' || endClock === '00:00' ? '' : endClock
  const sameDay =
    last.getFullYear() === start.getFullYear() &&
    last.getMonth() === start.getMonth() &&
    last.getDate() === start.getDate()
  if (sameDay) return endTimeText ? `${startPart} → ${endTimeText}` : startPart
  if (exclusive && last.getFullYear() !== start.getFullYear()) {
    return `${fullDay(start)}${startClock !== '00:00' ? ` ${startClock}` : ''} → ${fullDay(last)}`
  }
  return `${startPart} → ${monthDay(last)}${endTimeText ? ` ${endTimeText}` : ''}`
}

/** "1.25 小时" for a positive number of hours (two decimals at most), else "". */
export function hoursText(value) {
  const n = Number(value)
  if (isBlank(value) || !Number.isFinite(n) || n <= 0) return ''
  return `${Number(n.toFixed(2))} 小时`
}

/** The toast of a failed name or remark save: why, and that the typed text is still there. */
export function keptTextFailure(reason) {
  const why =
    String(reason ?? '')
      .trim()
      .replace(/[\s。．.！!，,；;]+$/u, '') || '保存失败'
  return `${why}，已保留输入的内容，请重试`
}

/** The server's message of a refused request, a plain error's own text, else `fallback`. */
export function failureText(error, fallback) {
  const served = error?.response?.data?.message
  if (!isBlank(served)) return String(served).trim()
  if (!error?.response && !error?.isAxiosError && !isBlank(error?.message)) return String(error.message)
  return fallback
}

const PRIORITY_ORDER = ['HIGH', 'MEDIUM', 'LOW']
const PRIORITY_TONE = { HIGH: 'high', MEDIUM: 'medium', LOW: 'low' }

/** The priority button's text: the served name, the fallback label, else "无优先级". */
export function priorityButtonText(task) {
  if (!isBlank(task?.priorityName)) return String(task.priorityName)
  return TASK_PRIORITY_FALLBACK_LABEL[task?.priority] || '无优先级'
}

/** The priority menu: HIGH, MEDIUM, LOW with "…优先级" labels, then "无优先级". */
export function priorityOptions(labels = {}) {
  const options = PRIORITY_ORDER.map((code) => {
    const label = labels[code] || TASK_PRIORITY_FALLBACK_LABEL[code]
    return { code, label: label.endsWith('优先级') ? label : `${label}优先级`, tone: PRIORITY_TONE[code] }
  })
  return [...options, { code: '', label: '无优先级', tone: 'none' }]
}

/** Every status in list order, labelled by the dictionary (CANCELED always "已取消"). */
export function statusOptions(labels = {}) {
  return Object.keys(STATUS_TEXT).map((code) => ({
    code,
    label: code === TASK_STATUS.CANCELED ? '已取消' : labels[code] || STATUS_TEXT[code] || code,
  }))
}

/** The "重复" row: the rule text, with " · 已执行 {n} 次" once it has run. */
export function recurrenceText(task) {
  if (!isYes(task?.recurringFlag) || isBlank(task?.recurrenceRule)) return ''
  const text = buildRecurrenceRuleText(
    task.recurrenceRule,
    task.startTime,
    task.recurrenceWeekdays,
    task.recurrenceMonthWeek,
  )
  const runs = Number(task.recurrenceExecuteCount)
  return runs > 0 ? `${text} · 已执行 ${runs} 次` : text
}

export const recurrenceEndText = (task) =>
  buildRecurrenceEndText(task?.recurrenceEndType, task?.recurrenceEndDate, task?.recurrenceEndCount)

/** Fields a cleared recurrence saves. */
export const NO_RECURRENCE = Object.freeze({
  recurringFlag: 'NO',
  recurrenceRule: '',
  recurrenceEndType: '',
  recurrenceWeekdays: '',
  recurrenceMonthWeek: null,
  recurrenceEndDate: null,
  recurrenceEndCount: 1,
})

/** Summary of "时间设置": the schedule, else the planned hours, else "未设置". */
export const timeSummary = (task) =>
  scheduleText(task?.startTime, task?.endTime) || hoursText(task?.plannedDuration) || '未设置'

/** Summary of "高级选项": "长期任务" and the recurrence joined by " · ", else "未开启". */
export function advancedSummary(task, { longTermOn = true, recurringOn = true } = {}) {
  const parts = []
  if (longTermOn && isYes(task?.longTermFlag)) parts.push('长期任务')
  const repeat = recurringOn ? recurrenceText(task) : ''
  if (repeat) parts.push(repeat)
  return parts.join(' · ') || '未开启'
}

/** The "日志" row: "共 {n} 条 · 实际 {hours} 小时". */
export function logsSummary(logs, actualDuration) {
  if (!logs.length) return ''
  const hours =
    Number(actualDuration) > 0 ? actualDuration : logs.reduce((sum, l) => sum + (Number(l.duration) || 0), 0)
  const shown = hoursText(hours)
  return `共 ${logs.length} 条${shown ? ` · 实际 ${shown}` : ''}`
}

/** A log line's time: "{M}/{D} {HH:mm} - {HH:mm}", only the start without an end. */
export function logTimeText(log) {
  const start = parseServiceTime(log?.startTime)
  if (!start) return ''
  const from = `${monthDay(start)} ${clockOf(start)}`
  const end = parseServiceTime(log?.endTime)
  return end ? `${from} - ${clockOf(end)}` : from
}

/** Planned hours as a whole number of half hours, never below 0. */
export function halfHourSteps(value) {
  const n = Number(value)
  if (!Number.isFinite(n) || n <= 0) return 0
  return Math.round(n * 2) / 2
}

export const hasParent = (task) => !isBlank(task?.parentId) && String(task.parentId) !== '0'

// ---- sizes ----
export const PANE_WIDTH = Object.freeze({ min: 360, default: 420, max: 560, keyStep: 16, listRoom: 480 })
export const PANE_WIDTH_KEY = 'taskDetailPaneWidth'

/** The pane's width kept within its bounds for a parent `parentWidth` px wide. */
export function clampPaneWidth(width, parentWidth) {
  const roomy = Number(parentWidth) > 0 ? parentWidth - PANE_WIDTH.listRoom : PANE_WIDTH.max
  const max = Math.max(PANE_WIDTH.min, Math.min(PANE_WIDTH.max, roomy))
  const n = Number(width)
  const wanted = Number.isFinite(n) ? n : PANE_WIDTH.default
  return Math.round(Math.min(max, Math.max(PANE_WIDTH.min, wanted)))
}

/** The pane's height: from its top (24 while it sticks) to 24 px above the window's bottom. */
export function paneHeight(top, windowHeight) {
  const from = top <= 25 ? 24 : top
  return Math.max(320, windowHeight - from - 24)
}

export const CARD = Object.freeze({
  margin: 12,
  width: 420,
  wideWidth: 480,
  minHeight: 240,
  nameMax: 256,
  remarkMax: 1024,
})

/** Where the floating card goes beside `anchor` in a `viewport` {width, height}. */
export function floatingPlacement(anchor, viewport, { wide = false } = {}) {
  const m = CARD.margin
  const width = Math.min(wide ? CARD.wideWidth : CARD.width, viewport.width - 2 * m)
  const maxHeight = Math.max(CARD.minHeight, viewport.height - 2 * m)
  let left = anchor.right + m
  if (left + width > viewport.width - m) left = anchor.left - width - m
  left = Math.max(m, Math.min(left, viewport.width - width - m))
  const top = Math.max(m, Math.min(anchor.top - 8, viewport.height - maxHeight - m))
  return { left, top, width, maxHeight }
}
