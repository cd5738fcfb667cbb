// What the reminder card and the inline reminder editor compute: the selection a list gives,
// the list a selection gives, base and due times, and the custom lead texts.
import dayjs from 'dayjs'
import {
  REMINDER_AT_TIME_DEFAULT,
  TASK_REMINDER_LEAD_UNIT_LABEL,
  TASK_REMINDER_TYPE,
} from '@/core/constants/reminder.js'
import {
  computeRemindTime,
  getReminderTypeValues,
  isAllDayTask,
  normalizeRemindersForStartTime,
} from '@/core/rules/reminders.js'
import { HALF_HOUR_TIMES, dayKeyOfText } from '@/core/utils/date.js'

const CUSTOM = TASK_REMINDER_TYPE.CUSTOM

/** The 30-minute steps of "当天提醒时间": "00:00" .. "23:30". */
export const REMINDER_TIME_OPTIONS = HALF_HOUR_TIMES

export const unitLabel = (unit) => TASK_REMINDER_LEAD_UNIT_LABEL[unit] ?? unit ?? ''
/** "提前30分钟": the identity of a custom lead in the dialogs. */
export const customLeadText = (value, unit) => `提前${value}${unitLabel(unit)}`

/** The selection a reminder list opens with: fixed types, custom leads and the time of day. */
export function initSelection(list, start, end) {
  const normalized = normalizeRemindersForStartTime(list, start, end)
  const offered = getReminderTypeValues(start, end)
  const selectedTypes = []
  const customItems = []
  for (const r of normalized) {
    if (r.remindType === CUSTOM) {
      const value = Number(r.remindLeadValue)
      if (!(value > 0)) continue
      const unit = r.remindLeadUnit || 'MINUTE'
      if (!customItems.some((c) => c.value === value && c.unit === unit)) customItems.push({ value, unit })
    } else if (offered.includes(r.remindType) && !selectedTypes.includes(r.remindType)) {
      selectedTypes.push(r.remindType)
    }
  }
  return { list: normalized, selectedTypes, customItems, atTime: normalized[0]?.atTime || REMINDER_AT_TIME_DEFAULT }
}

/** The moment leads count back from: the start, or for an all-day task its day at `atTime`. */
export function baseTime(start, end, atTime) {
  if (!start) return null
  if (isAllDayTask(start, end)) return `${dayKeyOfText(String(start))} ${atTime || REMINDER_AT_TIME_DEFAULT}:00`
  return start
}

/** Due time of a type (or custom lead) from the base time, as "YYYY-MM-DD HH:mm", or "". */
export function dueTimeText(base, type, value, unit) {
  const at = computeRemindTime(base, type, value, unit)
  return at ? dayjs(at).format('YYYY-MM-DD HH:mm') : ''
}

/** Whether that due time is not later than now. */
export function isDuePassed(base, type, value, unit, now = new Date()) {
  const at = computeRemindTime(base, type, value, unit)
  return !!at && at.getTime() <= now.getTime()
}

/**
 * The list "确定" saves: selected fixed types in option order, then the custom leads, then any
 * listed reminder of a type this task is not offered.
 */
export function buildTargetList({ selectedTypes, customItems, list, start, end, taskId, atTime }) {
  const allDay = isAllDayTask(start, end)
  const offered = getReminderTypeValues(start, end)
  const time = allDay ? atTime || REMINDER_AT_TIME_DEFAULT : null
  const entry = (remindType, value = null, unit = null) => ({
    taskId: taskId || '',
    remindType,
    remindLeadValue: value,
    remindLeadUnit: unit,
    atTime: time,
  })
  return [
    ...offered.filter((t) => t !== CUSTOM && selectedTypes.includes(t)).map((t) => entry(t)),
    ...customItems.map((c) => entry(CUSTOM, c.value, c.unit)),
    ...(list || [])
      .filter((r) => !offered.includes(r.remindType))
      .map((r) => entry(r.remindType, r.remindLeadValue ?? null, r.remindLeadUnit ?? null)),
  ]
}

/** Draft entries get their due time (else the old one of a same reminder) and PENDING. */
export function stampDrafts(target, previous, start, end) {
  return target.map((r) => {
    const base = baseTime(start, end, r.atTime)
    const at = computeRemindTime(base, r.remindType, r.remindLeadValue, r.remindLeadUnit)
    const old = (previous || []).find((p) => p.remindType === r.remindType && p.remindLeadValue === r.remindLeadValue)
    return {
      ...r,
      remindTime: at ? dayjs(at).format('YYYY-MM-DD HH:mm:ss') : (old?.remindTime ?? null),
      remindStatus: 'PENDING',
    }
  })
}

/** A positive whole lead amount, or null when it must be refused. */
export function readLeadAmount(value) {
  const n = Number(value)
  return value !== '' && value !== null && Number.isInteger(n) && n > 0 ? n : null
}

export const LEAD_AMOUNT_MESSAGE = '提前量必须为大于 0 的整数'
export const NO_START_MESSAGE = '请先设置任务开始时间，再设置提醒'

/** The records a card hands its owner: the first five fields only. */
export const toReminderRecords = (list, taskId) =>
  (list || []).map((r) => ({
    taskId: r.taskId || taskId || '',
    remindType: r.remindType,
    remindLeadValue: r.remindLeadValue ?? null,
    remindLeadUnit: r.remindLeadUnit ?? null,
    atTime: r.atTime ?? null,
  }))
