// Formatting of the statistics pages and cards. Durations arrive in hours from the service.

export { pickEffectiveDailyTargetMinutes } from '../rules/targets.js'

const round2 = (n) => Math.round(n * 100) / 100
const asNumber = (value) => {
  const n = Number(value)
  return value === null || value === undefined || value === '' || !Number.isFinite(n) ? 0 : n
}

/**
 * "1小时30分钟", "2小时", "15分钟"; "0小时" for nothing. A remainder that rounds to 60 minutes
 * counts as one more hour (1.999 hours read "2小时", not "1小时60分钟").
 */
export function formatHoursText(hours) {
  const value = Number(hours)
  if (hours === null || hours === undefined || hours === '' || !Number.isFinite(value) || value === 0) return '0小时'
  let whole = Math.floor(value)
  let minutes = Math.round((value - whole) * 60)
  if (minutes === 60) {
    whole += 1
    minutes = 0
  }
  if (whole > 0 && minutes > 0) return `${whole}小时${minutes}分钟`
  if (whole > 0) return `${whole}小时`
  return `${minutes}分钟`
}

export function minutesToHours(minutes) {
  const n = Number(minutes)
  return Number.isFinite(n) && n > 0 ? round2(n / 60) : 0
}

export function formatMinutesAsHours(minutes) {
  return formatHoursText(minutesToHours(minutes))
}

/** {direction: "up" | "down" | "flat", percentage} of current against previous. */
export function computeChange(current, previous) {
  const now = asNumber(current)
  const before = asNumber(previous)
  if (now === before) return { direction: 'flat', percentage: 0 }
  if (before === 0) return { direction: now > 0 ? 'up' : 'flat', percentage: 100 }
  return {
    direction: now > before ? 'up' : 'down',
    percentage: Math.round(Math.abs((now - before) / before) * 100),
  }
}

export function formatChange(change) {
  if (!change || change.direction === 'flat') return '—'
  return `${change.direction === 'up' ? '↑' : '↓'}${change.percentage}%`
}

/** "1.5h", "2h"; "0h" for nothing. */
export function formatHoursShort(hours) {
  const value = Number(hours)
  if (hours === null || hours === undefined || hours === '' || !Number.isFinite(value) || value === 0) return '0h'
  return `${value.toFixed(2).replace(/0+$/, '').replace(/\.$/, '')}h`
}

export function computeTargetProgress(actualHours, targetMinutes) {
  const target = Number(targetMinutes)
  if (!Number.isFinite(target) || target <= 0) {
    return { hasTarget: false, percent: 0, remainingHours: 0, achieved: false }
  }
  const actual = asNumber(actualHours)
  const targetHours = target / 60
  return {
    hasTarget: true,
    percent: Math.min(100, Math.round((actual / targetHours) * 100)),
    remainingHours: round2(Math.max(targetHours - actual, 0)),
    achieved: actual + 0.000000001 >= targetHours,
  }
}

/**
 * The week (Monday 00:00 local to the next Monday) that contains the date as seen in UTC+8,
 * the service's calendar.
 */
export function getWeekRangeUtc8(date = new Date()) {
  const shifted = new Date(new Date(date).getTime() + 8 * 3600 * 1000)
  const weekday = shifted.getUTCDay() === 0 ? 7 : shifted.getUTCDay()
  const start = new Date(shifted.getUTCFullYear(), shifted.getUTCMonth(), shifted.getUTCDate() - (weekday - 1))
  return { start, end: new Date(start.getTime() + 7 * 24 * 3600 * 1000) }
}

export function formatTargetMinutes(minutes) {
  return formatHoursText(minutesToHours(minutes))
}

// Names the statistics pages use for the same rules.
export const formatDuration = formatHoursText
export const compareWithPrevious = computeChange
export const formatTrendText = formatChange
export const formatRankingDuration = formatHoursShort
export const targetProgress = computeTargetProgress
export const currentWeekRange = getWeekRangeUtc8
