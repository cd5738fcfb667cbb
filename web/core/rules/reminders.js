import dayjs from 'dayjs'
import {
  TASK_REMINDER_TYPE,
  TASK_REMINDER_TYPE_LABEL,
  TASK_REMINDER_LEAD_UNIT,
  TASK_REMINDER_LEAD_UNIT_LABEL,
  TASK_REMINDER_FIXED_LEAD,
  REMINDER_AT_TIME_DEFAULT,
  ALL_DAY_REMINDER_TYPES,
  TIMED_REMINDER_TYPES,
  ALL_DAY_AT_TIME_LABEL,
} from '../constants/reminder.js'

// Reminders are relative to the task's start. All-day tasks get day-based reminders at a time of
// day; timed tasks get minute and hour leads. These rules keep a task's reminders meaningful
// when its start moves between the two kinds.

const TIME_OF_DAY_SUFFIX = /(\d{2}:\d{2}:\d{2})$/

function timeOfDaySuffix(value) {
  if (typeof value !== 'string') return null
  const match = value.trim().match(TIME_OF_DAY_SUFFIX)
  return match ? match[1] : null
}

function localTimeOf(value) {
  const parsed = dayjs(value)
  return parsed.isValid() ? parsed.format('HH:mm:ss') : null
}

export function isWholeDayStartTime(value) {
  if (value === null || value === undefined || value === '') return false
  const suffix = timeOfDaySuffix(value)
  if (suffix) return suffix === '00:00:00'
  return localTimeOf(value) === '00:00:00'
}

const DAY_ENDS = ['00:00:00', '23:59:59']

export function isAllDayTask(start, end) {
  if (!isWholeDayStartTime(start)) return false
  if (end === null || end === undefined || end === '') return true
  const suffix = timeOfDaySuffix(end)
  if (suffix) return DAY_ENDS.includes(suffix)
  const time = localTimeOf(end)
  // An end that cannot be read does not turn a midnight start into a timed task.
  return time === null || DAY_ENDS.includes(time)
}

export function getReminderTypeValues(start, end) {
  return [...(isAllDayTask(start, end) ? ALL_DAY_REMINDER_TYPES : TIMED_REMINDER_TYPES)]
}

export function buildReminderTypeOptions(start, end) {
  const allDay = isAllDayTask(start, end)
  return getReminderTypeValues(start, end).map((value) => ({
    value,
    label: allDay && value === TASK_REMINDER_TYPE.AT_TIME ? ALL_DAY_AT_TIME_LABEL : TASK_REMINDER_TYPE_LABEL[value],
  }))
}

export function buildReminderLeadUnitOptions() {
  return Object.values(TASK_REMINDER_LEAD_UNIT).map((value) => ({
    value,
    label: `按${TASK_REMINDER_LEAD_UNIT_LABEL[value]}提前`,
  }))
}

const textOf = (value) => (value === null || value === undefined ? '' : String(value))
const labelOf = (table, code) => (typeof code === 'string' && Object.hasOwn(table, code) ? table[code] : '')

/** What a reminder reads like in lists and cards. */
export function buildReminderTypeText(reminder) {
  if (!reminder) return '-'
  if (reminder.remindTypeName) return reminder.remindTypeName
  if (reminder.remindType === TASK_REMINDER_TYPE.CUSTOM) {
    const unit = reminder.remindLeadUnit
    return `提前${textOf(reminder.remindLeadValue)}${labelOf(TASK_REMINDER_LEAD_UNIT_LABEL, unit) || textOf(unit)}`
  }
  return labelOf(TASK_REMINDER_TYPE_LABEL, reminder.remindType) || reminder.remindType || '-'
}

/** Identity of a reminder within its task. */
export function buildReminderKey(reminder) {
  if (!reminder) return ''
  if (reminder.remindType === TASK_REMINDER_TYPE.CUSTOM) {
    return `CUSTOM:${textOf(reminder.remindLeadValue)}:${textOf(reminder.remindLeadUnit)}`
  }
  return textOf(reminder.remindType)
}

const UNIT_STEPS = Object.freeze({
  MINUTE: [1, 'minute'],
  HOUR: [1, 'hour'],
  DAY: [1, 'day'],
  WEEK: [7, 'day'],
})

function subtractLead(start, value, unit) {
  if (!Object.hasOwn(UNIT_STEPS, unit)) return null
  const [factor, step] = UNIT_STEPS[unit]
  return start.subtract(value * factor, step).toDate()
}

/** When a reminder fires (a Date), or null. Leads are calendar arithmetic in local time. */
export function computeRemindTime(start, type, leadValue, leadUnit) {
  if (start === null || start === undefined || start === '') return null
  const begin = dayjs(start)
  if (!begin.isValid()) return null
  if (type === TASK_REMINDER_TYPE.AT_TIME) return begin.toDate()
  if (type === TASK_REMINDER_TYPE.BEFORE_1D) return begin.subtract(1, 'day').toDate()
  if (Object.hasOwn(TASK_REMINDER_FIXED_LEAD, type)) {
    const lead = TASK_REMINDER_FIXED_LEAD[type]
    return subtractLead(begin, lead.value, lead.unit)
  }
  if (type === TASK_REMINDER_TYPE.CUSTOM) {
    const value = Number(leadValue)
    if (leadValue === null || leadValue === undefined || leadValue === '' || !Number.isFinite(value) || value <= 0) {
      return null
    }
    return subtractLead(begin, value, leadUnit)
  }
  return null
}

/** The reminder adapted to the kind of task the start and end make. */
export function normalizeReminderForStartTime(reminder, start, end) {
  if (!reminder || start === null || start === undefined || start === '') return reminder
  const allDay = isAllDayTask(start, end)
  const atTime = allDay ? reminder.atTime || REMINDER_AT_TIME_DEFAULT : null
  if (getReminderTypeValues(start, end).includes(reminder.remindType)) {
    return (reminder.atTime ?? null) === atTime ? reminder : { ...reminder, atTime }
  }
  if (Object.hasOwn(TASK_REMINDER_FIXED_LEAD, reminder.remindType)) {
    const lead = TASK_REMINDER_FIXED_LEAD[reminder.remindType]
    return {
      ...reminder,
      remindType: TASK_REMINDER_TYPE.CUSTOM,
      remindLeadValue: lead.value,
      remindLeadUnit: lead.unit,
      atTime,
    }
  }
  return reminder
}

/** Every reminder adapted; duplicates (by key) dropped, the first one staying. */
export function normalizeRemindersForStartTime(list, start, end) {
  if (!Array.isArray(list)) return []
  if (start === null || start === undefined || start === '') return [...list]
  const seen = new Set()
  const result = []
  for (const reminder of list) {
    const normalized = normalizeReminderForStartTime(reminder, start, end)
    if (!normalized) continue
    const key = buildReminderKey(normalized)
    if (seen.has(key)) continue
    seen.add(key)
    result.push(normalized)
  }
  return result
}
