// The inline reminder editor's list edits: toggling a fixed type, adding or removing a custom
// lead, and moving every reminder of an all-day task to a new time of day. Each answers a new list.
import dayjs from 'dayjs'
import { TASK_REMINDER_TYPE } from '@/core/constants/reminder.js'
import { computeRemindTime } from '@/core/rules/reminders.js'

const CUSTOM = TASK_REMINDER_TYPE.CUSTOM
const sameLead = (r, value, unit) =>
  r.remindType === CUSTOM && Number(r.remindLeadValue) === Number(value) && (r.remindLeadUnit || 'MINUTE') === unit

/** A ticked type loses every entry of it; an unticked one gets an entry without a lead. */
export function toggleFixedType(list, type, atTime) {
  if (list.some((r) => r.remindType === type)) return list.filter((r) => r.remindType !== type)
  return [...list, { remindType: type, remindLeadValue: null, remindLeadUnit: null, atTime: atTime ?? null }]
}

/** The custom leads of a list, once each, in list order. */
export function customLeads(list) {
  const leads = []
  for (const r of list) {
    if (r.remindType !== CUSTOM || !(Number(r.remindLeadValue) > 0)) continue
    const lead = { value: Number(r.remindLeadValue), unit: r.remindLeadUnit || 'MINUTE' }
    if (!leads.some((l) => l.value === lead.value && l.unit === lead.unit)) leads.push(lead)
  }
  return leads
}

export const removeCustomLead = (list, value, unit) => list.filter((r) => !sameLead(r, value, unit))

/** Appends a custom lead unless one with the same lead is listed. */
export function addCustomLead(list, value, unit, atTime) {
  if (list.some((r) => sameLead(r, value, unit))) return list
  return [...list, { remindType: CUSTOM, remindLeadValue: value, remindLeadUnit: unit, atTime: atTime ?? null }]
}

export const withTimeOfDay = (list, atTime) => list.map((r) => ({ ...r, atTime }))

/** "2026年12月14日，08:30 提醒": when a custom lead fires from the base time, or "". */
export function customPreviewText(base, value, unit) {
  const at = computeRemindTime(base, CUSTOM, value, unit)
  return at ? `${dayjs(at).format('YYYY年M月D日，HH:mm')} 提醒` : ''
}
