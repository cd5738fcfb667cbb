// The free timer bar's plain rules: the elapsed-time parts and the start-time correction.
import { minutesSecondsText, parseServiceTime } from '@/core/utils/date.js'

export const TAKEN_OVER_MESSAGE = '这段计时已在其他页面结束或被接管，此处不再重复记录'

/** Whole hours, minutes and the seconds as two digits between the start and `now`. */
export function elapsedParts(now, start) {
  const seconds = Math.max(0, Math.floor((now - start) / 1000))
  return {
    seconds,
    hours: Math.floor(seconds / 3600),
    minutes: Math.floor((seconds % 3600) / 60),
    secondsText: minutesSecondsText(seconds).slice(-2),
  }
}

/** A typed start: {startTime} in epoch ms, or {warning} with the text to show. */
export function parseStartTimeEdit(text, now) {
  if (!text) return { warning: '请选择开始时间' }
  const parsed = parseServiceTime(text)
  if (!parsed) return { warning: '开始时间格式不正确' }
  if (parsed.getTime() > now) return { warning: '开始时间不能晚于当前时间' }
  return { startTime: parsed.getTime() }
}
