// The personal settings record as the settings dialog edits it, and back.
import { normalizeEntryStyle } from '@/core/rules/entry-style.js'
import { buildTargetPayload, resolveTargetHoursFromConfig } from '@/core/rules/targets.js'
import { normalizeReflectionTemplate } from '@/core/constants/review.js'
import { hourMinuteText } from '@/core/utils/date.js'

const hhmm = (value, fallback) => {
  const m = /^(\d{1,2}):(\d{2})/.exec(String(value ?? ''))
  return m ? hourMinuteText(Number(m[1]), m[2]) : fallback
}

/** What the dialog shows of a stored record. */
export function recordToForm(record) {
  const r = record && typeof record === 'object' ? record : {}
  const hours = resolveTargetHoursFromConfig(r)
  return {
    startTime: hhmm(r.startTime, '00:00'),
    endTime: hhmm(r.endTime, '24:00'),
    slotDuration: hhmm(r.slotDuration, '00:30'),
    entryStyle: normalizeEntryStyle(r.entryStyle),
    reflectionTemplate: normalizeReflectionTemplate(r.reflectionTemplate),
    workday: hours.workday,
    holiday: hours.holiday,
    weekly: hours.weekly,
  }
}

/** The record to save: every field it had, with the edited ones and the targets in minutes. */
export function formToRecord(record, form) {
  return {
    ...(record || {}),
    startTime: form.startTime,
    endTime: form.endTime,
    slotDuration: form.slotDuration,
    entryStyle: normalizeEntryStyle(form.entryStyle),
    reflectionTemplate: normalizeReflectionTemplate(form.reflectionTemplate),
    ...buildTargetPayload({ workday: form.workday, holiday: form.holiday, weekly: form.weekly }),
  }
}
