// Daily and weekly time targets: minutes on the service, hours in the settings form, 0 = none.

export const TARGET_MIN_MINUTES = 30
export const DAILY_TARGET_MAX_MINUTES = 1440
export const WEEKLY_TARGET_MAX_MINUTES = 10080

export function targetMaxMinutes(kind) {
  return kind === 'weekly' ? WEEKLY_TARGET_MAX_MINUTES : DAILY_TARGET_MAX_MINUTES
}

function toNumber(value) {
  if (typeof value === 'number') return value
  if (typeof value === 'string' && value.trim() !== '') return Number(value)
  return Number.NaN
}

/** Whole minutes within the bounds (tested before rounding), else 0. */
export function normalizeTargetMinutes(value, kind = 'daily') {
  const minutes = toNumber(value)
  if (!Number.isFinite(minutes) || minutes < TARGET_MIN_MINUTES || minutes > targetMaxMinutes(kind)) return 0
  return Math.round(minutes)
}

const round2 = (n) => Math.round(n * 100) / 100

export function targetMinutesToHours(minutes) {
  const n = toNumber(minutes)
  return Number.isFinite(n) && n > 0 ? round2(n / 60) : 0
}

export function targetHoursToMinutes(hours) {
  const n = toNumber(hours)
  return Number.isFinite(n) && n > 0 ? Math.round(n * 60) : 0
}

const present = (config, key) => config && config[key] !== null && config[key] !== undefined

/** The targets of a settings record in hours: {daily, workday, holiday, weekly}. */
export function resolveTargetHoursFromConfig(config) {
  const record = config && typeof config === 'object' ? config : {}
  const hours = (key, kind) => targetMinutesToHours(normalizeTargetMinutes(record[key], kind))
  const daily = hours('dailyTargetMinutes', 'daily')
  return {
    daily,
    workday: present(record, 'workdayDailyTargetMinutes') ? hours('workdayDailyTargetMinutes', 'daily') : daily,
    holiday: present(record, 'holidayDailyTargetMinutes') ? hours('holidayDailyTargetMinutes', 'daily') : daily,
    weekly: hours('weeklyTargetMinutes', 'weekly'),
  }
}

/** The settings form's hours as the fields the service stores. */
export function buildTargetPayload({ workday, holiday, weekly } = {}) {
  const workdayMinutes = normalizeTargetMinutes(targetHoursToMinutes(workday), 'daily')
  return {
    dailyTargetMinutes: workdayMinutes,
    workdayDailyTargetMinutes: workdayMinutes,
    holidayDailyTargetMinutes: normalizeTargetMinutes(targetHoursToMinutes(holiday), 'daily'),
    weeklyTargetMinutes: normalizeTargetMinutes(targetHoursToMinutes(weekly), 'weekly'),
  }
}

/** The service's effective daily target when the record has one, else the daily target. */
export function pickEffectiveDailyTargetMinutes(config) {
  const key = present(config, 'effectiveDailyTargetMinutes') ? 'effectiveDailyTargetMinutes' : 'dailyTargetMinutes'
  return normalizeTargetMinutes(config ? config[key] : undefined, 'daily')
}
