// The task forms' rules on plain records: validation, the parameters an add form opens with,
// a voice or quick-add result laid over a new task, and the record as it is sent.
import { YES_NO } from '@/core/constants/task.js'
import { requiredRule } from '@/core/rules/required.js'
import {
  buildWeekdaysValidator,
  isEndDateBeforeStartDay,
  isMonthlyNthRule,
  needsWeekdays,
  normalizeRecurrencePayload,
} from './recurrence.js'

const blank = (v) => v === null || v === undefined || v === ''
const required = (label, trigger = 'blur') => requiredRule(label, { trigger })
const check = (test) => ({
  validator: (_r, value, callback) => {
    const message = test(value)
    return message ? callback(new Error(message)) : callback()
  },
  trigger: 'change',
})

export const PARENT_AND_GOAL_MESSAGE = '该任务不能同时拥有上级任务与归属目标，请先移出目标或取消上级任务'

/** Element form rules of a task record, re-read on every validation. */
export function buildTaskRules(form) {
  const repeating = () => form.recurringFlag === YES_NO.YES
  const rules = {
    name: [required('名称')],
    status: [required('状态')],
    parentId: [check(() => (!blank(form.parentId) && !blank(form.goalId) ? PARENT_AND_GOAL_MESSAGE : ''))],
  }
  if (repeating()) {
    rules.recurrenceRule = [required('重复规则', 'change')]
    rules.recurrenceEndType = [required('终止类型', 'change')]
    if (needsWeekdays(form.recurrenceRule))
      rules.recurrenceWeekdays = [{ validator: buildWeekdaysValidator(form.recurrenceRule), trigger: 'change' }]
    if (isMonthlyNthRule(form.recurrenceRule)) rules.recurrenceMonthWeek = [required('每月第几个', 'change')]
    if (form.recurrenceEndType === 'COUNT') {
      rules.recurrenceEndCount = [check((v) => (blank(v) || !(Number(v) > 0) ? '【终止次数】必须大于 0' : ''))]
    }
    if (form.recurrenceEndType === 'DATE') {
      rules.recurrenceEndDate = [
        check((v) => {
          if (blank(v)) return '【终止日期】不能为空'
          // Compared by day, as the summary check does: an end on the start's day is allowed.
          return !blank(form.startTime) && isEndDateBeforeStartDay(v, form.startTime)
            ? '【终止日期】不能早于任务开始时间'
            : ''
        }),
      ]
    }
  }
  return rules
}

/** What the add form's `init` parameters set on the new record (`id` makes it a subtask). */
export function applyAddParams(record, params = {}) {
  const out = { ...record }
  if (!blank(params?.id)) out.parentId = params.id
  for (const key of ['status', 'startTime', 'endTime', 'goalId']) {
    if (!blank(params?.[key])) out[key] = params[key]
  }
  return out
}

const toTimeText = (value) => (blank(value) ? '' : String(value).replace('T', ' ').slice(0, 19))

/**
 * Lays a voice or quick-add result over a new task. The transcript names the task when the
 * parse was unreliable and gave no name. Answers the record and whether an on-time reminder is asked.
 */
export function applyPrefill(record, { intent, transcript } = {}) {
  const out = { ...record }
  const unreliable = !intent || intent.reliable === false
  if (unreliable && transcript && !intent?.name) out.name = transcript
  if (!intent) return { record: out, wantsReminder: false }
  if (!blank(intent.name)) out.name = intent.name
  if (!blank(intent.startTime)) out.startTime = toTimeText(intent.startTime)
  if (!blank(intent.endTime)) out.endTime = toTimeText(intent.endTime)
  if (!blank(intent.category)) out.category = intent.category
  if (!blank(intent.recurrenceRule)) {
    out.recurringFlag = YES_NO.YES
    out.recurrenceRule = intent.recurrenceRule
    out.recurrenceEndType = intent.recurrenceEndType || 'NEVER'
  }
  if (!blank(intent.plannedHours)) out.plannedDuration = Number(intent.plannedHours)
  if (!blank(intent.remark)) out.remark = intent.remark
  return { record: out, wantsReminder: intent.remindFlag === YES_NO.YES && !blank(out.startTime) }
}

/** The record as create and update send it; a repeating task always carries an end type. */
export function buildTaskPayload(form, reminderList) {
  const payload = normalizeRecurrencePayload({ ...form })
  if (reminderList) payload.reminderList = reminderList
  return payload
}

/** The stage text of the add form's wait for a voice result. */
export function voiceStageText(stage) {
  return { processing: '正在处理音频…', transcribing: '语音识别中…', parsing: '模型解析中…' }[stage] ?? '处理中…'
}

/** Long-term / recurring / sub-task / attachment switches from the personal settings. */
export function featureConfigOf(settings) {
  return {
    enableLongTermTask: settings?.longTermTaskFlag === YES_NO.YES,
    enableRecurringTask: settings?.recurringTaskFlag === YES_NO.YES,
    enableSubTask: settings?.subTaskFlag === YES_NO.YES,
    enableAttachment: settings?.taskAttachmentFlag !== YES_NO.NO,
  }
}
