// What the recurrence panels edit and send: their forms filled from a task, and the record a save
// lays over the freshly fetched task.
import { YES_NO } from '@/core/constants/task.js'
import { RECURRENCE_END_TYPE, normalizeRecurrencePayload } from '../../rules/recurrence.js'

const isBlank = (value) => value === null || value === undefined || String(value).trim() === ''
const flagOf = (value) => (value === true || value === YES_NO.YES ? YES_NO.YES : YES_NO.NO)

/** The recurrence panel's form from a task (defaults where the task is silent). */
export function recurrenceFormOf(task = {}) {
  const t = task || {}
  return {
    startTime: t.startTime || '',
    recurringFlag: flagOf(t.recurringFlag),
    recurrenceRule: t.recurrenceRule || '',
    recurrenceWeekdays: t.recurrenceWeekdays || '',
    recurrenceMonthWeek: t.recurrenceMonthWeek ?? null,
    recurrenceEndType: t.recurrenceEndType || RECURRENCE_END_TYPE.NEVER,
    recurrenceEndDate: t.recurrenceEndDate || '',
    recurrenceEndCount: isBlank(t.recurrenceEndCount) ? 1 : Number(t.recurrenceEndCount),
    recurrenceExecuteCount: isBlank(t.recurrenceExecuteCount) ? 0 : Number(t.recurrenceExecuteCount),
  }
}

/** The end panel's form: the same without the executed count; a task is taken as repeating. */
export function recurrenceEndFormOf(task = {}) {
  const form = recurrenceFormOf(task)
  delete form.recurrenceExecuteCount
  if (!task || isBlank(task.recurringFlag)) form.recurringFlag = YES_NO.YES
  return form
}

const RULE_FIELDS = [
  'recurringFlag',
  'recurrenceRule',
  'recurrenceWeekdays',
  'recurrenceMonthWeek',
  'recurrenceExecuteCount',
]
const END_FIELDS = ['recurrenceEndType', 'recurrenceEndDate', 'recurrenceEndCount']
const pick = (form, keys) => Object.fromEntries(keys.map((k) => [k, form[k]]))

/**
 * The record the recurrence panel sends and the fields it reports: the rule fields over the
 * fetched task. A repeating task is never stored without an end type: when the fetched record has
 * none, "NEVER" goes with it (and is reported too).
 */
export function recurrenceSave(fetched, form) {
  // the rule fields alone; the end type is the record's own unless it has none
  const fields = normalizeRecurrencePayload(pick(form, RULE_FIELDS))
  delete fields.recurrenceEndType
  if (fields.recurringFlag === YES_NO.YES && isBlank(fetched?.recurrenceEndType))
    fields.recurrenceEndType = RECURRENCE_END_TYPE.NEVER
  return { body: { ...fetched, ...fields }, fields }
}

/** The record the end panel sends and the fields it reports. */
export function recurrenceEndSave(fetched, form) {
  const fields = normalizeRecurrencePayload(pick(form, END_FIELDS))
  return { body: { ...fetched, ...fields }, fields }
}

/** The record of a fetch answer (`{data}` or the record), or null when it has no id. */
export function fetchedTask(answer) {
  const record = answer && typeof answer === 'object' && 'data' in answer ? answer.data : answer
  return record && !isBlank(record.id) ? record : null
}

/** The text a failed request shows: the service's message, else the fixed one. */
export function failureText(error, fallback) {
  const fromService = error?.response?.data?.message
  if (!isBlank(fromService)) return String(fromService)
  return fallback
}
