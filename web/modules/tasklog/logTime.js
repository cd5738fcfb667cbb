// Interval and duration arithmetic of the time-log forms. Times are local texts
// "YYYY-MM-DD HH:mm:ss"; durations are hours as numbers with at most two decimals.
import dayjs from 'dayjs'
import { formatServiceTime, timeDiffSecond } from '@/core/utils/date.js'

export const TIME_STEP_MINUTES = 30
export const DURATION_STEP_HOURS = 0.5

const isSet = (value) => value !== undefined && value !== null && value !== ''

export const roundHours = (hours) => Math.round(hours * 100) / 100

/** (end − start) in hours, two decimals, never below 0; null when either time is missing. */
export function durationBetween(startTime, endTime) {
  if (!isSet(startTime) || !isSet(endTime)) return null
  const hours = roundHours(timeDiffSecond(startTime, endTime) / 3600)
  return hours > 0 ? hours : 0
}

/** The start that lies `duration` hours before the end (the end never moves); null when nothing moves. */
export function startBefore(endTime, duration) {
  const hours = Number(duration)
  if (!isSet(endTime) || !hours) return null
  return formatServiceTime(dayjs(endTime).valueOf() - hours * 3600 * 1000)
}

/** The duration after a step of the minus or plus button. */
export function steppedDuration(duration, step = DURATION_STEP_HOURS) {
  return Math.max(0, roundHours((Number(duration) || 0) + step))
}

/** "前移30分钟": back to the previous half hour, or a whole half hour earlier when already on one. */
export function bringForwardTime(value) {
  if (!isSet(value)) return value
  const t = dayjs(value)
  const m = t.minute()
  const s = t.second()
  if (m === 0 || m === 30) {
    return formatServiceTime(s === 0 ? t.subtract(TIME_STEP_MINUTES, 'minute') : t.second(0))
  }
  return formatServiceTime(t.minute(m < 30 ? 0 : 30).second(0))
}

/** "推迟30分钟": on to the next half hour (from a half hour, a whole half hour later). */
export function delayTime(value) {
  if (!isSet(value)) return value
  const t = dayjs(value)
  const m = t.minute()
  if (m === 0 || m === 30) return formatServiceTime(t.second(0).add(TIME_STEP_MINUTES, 'minute'))
  if (m < 30) return formatServiceTime(t.minute(30).second(0))
  return formatServiceTime(t.minute(30).second(0).add(TIME_STEP_MINUTES, 'minute'))
}

/**
 * The interval defaults of a newly opened add form: both times give the duration; a start alone
 * gets half an hour; without a start the half hour that ended a minute ago (an end given alone is
 * overwritten). Answers {startTime, endTime, duration}.
 */
export function defaultInterval({ startTime, endTime }, now = Date.now()) {
  if (isSet(startTime) && isSet(endTime)) return { startTime, endTime, duration: durationBetween(startTime, endTime) }
  if (isSet(startTime)) {
    return {
      startTime,
      endTime: formatServiceTime(dayjs(startTime).add(TIME_STEP_MINUTES, 'minute')),
      duration: DURATION_STEP_HOURS,
    }
  }
  const start = formatServiceTime(dayjs(now).subtract(31, 'minute'))
  const end = formatServiceTime(dayjs(now).subtract(1, 'minute'))
  return { startTime: start, endTime: end, duration: durationBetween(start, end) }
}

/** The checks after the field rules: an error text, or '' when the log may be saved. */
export function validateLog(log) {
  if (isSet(log.startTime) && isSet(log.endTime) && String(log.endTime) < String(log.startTime)) {
    return '结束时间不能早于开始时间'
  }
  if (log.createTaskFlag && !String(log.taskName ?? '').trim()) return '请输入任务标题'
  return ''
}
