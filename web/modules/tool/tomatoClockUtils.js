// The Pomodoro page's rules as plain functions: lengths and their limits, the timer maths, the
// snapshot for the tray, the phase-end notice, the clock and circle, and today's focus panel.
import dayjs from 'dayjs'
import { DONE_STATUS, PENDING_STATUS, TASK_STATUS } from '@/core/constants/task.js'
import { formatTargetMinutes, pickEffectiveDailyTargetMinutes } from '@/core/helpers/statisticHelper.js'
import { tooltipLines } from '@/core/helpers/chartText.js'
import { STATUS_TEXT } from '@/modules/personaltask/rules/taskStatusText.js'

export const TOMATO_LIMITS = Object.freeze({
  WORK: Object.freeze({ min: 1, max: 60, step: 1 }),
  BREAK: Object.freeze({ min: 1, max: 30, step: 1 }),
})

export const DEFAULT_TOMATO_SETTINGS = Object.freeze({ workMinutes: 25, breakMinutes: 5 })

/** Whole minutes within the limit; anything that is no number reads as the limit's minimum. */
export function clampMinutes(value, limitName) {
  const limit = TOMATO_LIMITS[limitName] ?? TOMATO_LIMITS.WORK
  const n = value === null || value === undefined || value === '' ? Number.NaN : Math.floor(Number(value))
  if (!Number.isFinite(n)) return limit.min
  return Math.min(limit.max, Math.max(limit.min, n))
}

/**
 * The settings from the stored text: the object as stored (other keys survive), both lengths
 * clamped. Throws on a text that does not parse; null when there is no text or no object.
 */
export function parseSettings(text) {
  if (typeof text !== 'string') return null
  const value = JSON.parse(text)
  if (!value || typeof value !== 'object' || Array.isArray(value)) return null
  return {
    ...value,
    workMinutes: clampMinutes(value.workMinutes, 'WORK'),
    breakMinutes: clampMinutes(value.breakMinutes, 'BREAK'),
  }
}

/** Seconds left of a phase of `total` seconds after `elapsed` seconds. */
export function computeTimeLeft(total, elapsed) {
  if (elapsed >= total) return { timeLeft: 0, isCompleted: true, extraTime: elapsed - total }
  return { timeLeft: Math.min(total, Math.max(0, total - elapsed)), isCompleted: false, extraTime: 0 }
}

/** "今日目标 …" for an overview with an effective daily target, else "". */
export function dailyTargetText(overview) {
  const minutes = pickEffectiveDailyTargetMinutes(overview)
  return minutes > 0 ? `今日目标 ${formatTargetMinutes(minutes)}` : ''
}

/** "idle", "running" or "completed". */
export function statusOf({ isRunning, isCompleted }) {
  if (isCompleted) return 'completed'
  return isRunning ? 'running' : 'idle'
}

/** What the tray bridge reads of the page. */
export function traySnapshot({ isWorkMode, isRunning, isCompleted, startTime, totalDuration, submitting }) {
  const status = statusOf({ isRunning, isCompleted })
  const started = startTime instanceof Date ? startTime.getTime() : typeof startTime === 'number' ? startTime : null
  const timed = started !== null && Number.isFinite(started) && status !== 'idle'
  return {
    mode: isWorkMode ? 'work' : 'rest',
    status,
    endsAtMs: timed ? started + totalDuration * 1000 : null,
    startedAtMs: timed ? started : null,
    submitting: submitting === true,
  }
}

export const PHASE_END_BODY = '点击"结束"按钮完成当前阶段'

/** The notice at the end of a phase. */
export function phaseEndNotice(isWorkMode) {
  return isWorkMode
    ? { title: '工作时间结束', body: PHASE_END_BODY, notificationType: 'tomato-work' }
    : { title: '休息时间结束', body: PHASE_END_BODY, notificationType: 'tomato-rest' }
}

/** Seconds shown on the clock: what is left while running, the time since the start once completed. */
export function displaySeconds({ isCompleted, timeLeft, startTime, nowTick }) {
  if (!isCompleted) return timeLeft
  const start = startTime ? new Date(startTime).getTime() : nowTick
  return Math.max(0, Math.floor((nowTick - start) / 1000))
}

export const CIRCLE_RADIUS = 46
export const CIRCLE_LENGTH = 2 * Math.PI * CIRCLE_RADIUS

/** The filled part of the progress circle, 0 to 1. */
export function circleFraction({ totalDuration, isCompleted, timeLeft, startTime, nowTick }) {
  if (!(totalDuration > 0)) return 0
  if (isCompleted) {
    const start = startTime ? new Date(startTime).getTime() : nowTick
    return Math.min(1, Math.max(0, (nowTick - start) / 1000 / totalDuration))
  }
  return Math.min(1, Math.max(0, (totalDuration - timeLeft) / totalDuration))
}

/** Colour of the circle, the same three as the tray badge. */
export function circleColor({ isWorkMode, isCompleted }) {
  if (isCompleted) return '#ff6347'
  return isWorkMode ? '#1890ff' : '#52c41a'
}

/** The panel's hours: "0小时" for nothing, "0分钟" for 0, "1小时30分钟", "2小时". */
export function formatHours(value) {
  const n = Number(value)
  if (value === null || value === undefined || value === '' || typeof value === 'boolean' || !Number.isFinite(n)) {
    return '0小时'
  }
  let h = Math.floor(n)
  let m = Math.round((n - h) * 60)
  if (m === 60) {
    h += 1
    m = 0
  }
  if (h === 0) return `${m}分钟`
  if (m === 0) return `${h}小时`
  return `${h}小时${m}分钟`
}

/** Text and tag style of a task status in the panel's rows. */
export function taskStatusTag(status) {
  const text = typeof status === 'string' && Object.hasOwn(STATUS_TEXT, status) ? STATUS_TEXT[status] : '未知'
  let style = 'tag--active'
  if (DONE_STATUS.includes(status)) style = 'tag--done'
  else if (status === TASK_STATUS.EXPIRED) style = 'tag--expired'
  else if (PENDING_STATUS.includes(status)) style = 'tag--pending'
  return { text, style }
}

const hoursOf = (value) => {
  const n = Number(value)
  return Number.isFinite(n) ? n : 0
}
const round2 = (n) => Math.round(n * 100) / 100
const blank = (value) => (value === null || value === undefined ? '' : String(value))

/** Today's rows per task and category, and the share per category, from the ranking rows. */
export function buildFocusRows(ranking) {
  const rows = new Map()
  const categories = new Map()
  for (const row of Array.isArray(ranking) ? ranking : []) {
    if (!row || typeof row !== 'object') continue
    const taskId = blank(row.taskId)
    const category = blank(row.category)
    const hours = hoursOf(row.sumDuration)
    const key = JSON.stringify([taskId, category])
    if (!rows.has(key)) {
      rows.set(key, {
        taskId,
        taskName: row.taskIdName || '未关联任务',
        taskStatus: taskId ? row.taskStatus : 'COMPLETED',
        categoryName: row.categoryName || '未分类',
        totalDuration: 0,
      })
    }
    rows.get(key).totalDuration += hours
    if (!categories.has(category)) categories.set(category, { name: row.categoryName || '未分类', value: 0 })
    categories.get(category).value += hours
  }
  const byHours = (a, b) => b.value - a.value
  const todayTasks = [...rows.values()]
    .map((row) => ({ ...row, totalDuration: round2(row.totalDuration) }))
    .sort((a, b) => b.totalDuration - a.totalDuration)
  const categoryChartData = [...categories.values()]
    .map((c) => ({ name: c.name, value: round2(c.value) }))
    .filter((c) => c.value > 0)
    .sort(byHours)
  return { todayTasks, categoryChartData }
}

/**
 * The ring of today's share per category (`categoryChartData`). The panel is narrow: the labels
 * sit on short lines and keep to the chart's edges, so a name and its percentage stay whole.
 */
export function focusPieOption(data) {
  return {
    tooltip: { trigger: 'item', formatter: (p) => tooltipLines(`${p.name}: ${formatHours(p.value)} (${p.percent}%)`) },
    legend: { orient: 'horizontal', bottom: 0, type: 'scroll' },
    series: [
      {
        type: 'pie',
        radius: ['35%', '60%'],
        center: ['50%', '42%'],
        itemStyle: { borderRadius: 4, borderColor: '#fff', borderWidth: 2 },
        label: {
          fontSize: 12,
          formatter: '{b}\n{d}%',
          alignTo: 'edge',
          edgeDistance: 2,
          overflow: 'truncate',
          lineHeight: 14,
        },
        labelLine: { length: 6, length2: 0 },
        labelLayout: { hideOverlap: true },
        data,
      },
    ],
  }
}

/**
 * A start-time correction: null when the value is empty (nothing changes), {refused: true} for a
 * time more than a second ahead of now, else the new start and the phase's state at `now`.
 */
export function correctStartTime(value, totalDuration, now) {
  if (value === null || value === undefined || value === '') return null
  const parsed = dayjs(value)
  if (!parsed.isValid()) return null
  const start = parsed.valueOf()
  if (start - now > 1000) return { refused: true }
  const elapsed = Math.floor((now - start) / 1000)
  return { refused: false, startTime: start, ...computeTimeLeft(totalDuration, elapsed) }
}
