// The repeat setting of a task: vocabulary, checks, texts and the first occurrence.
import dayjs from 'dayjs'
import { parseServiceTime, dayKeyOfText } from '@/core/utils/date.js'
import { YES_NO } from '@/core/constants/task.js'

export const RECURRENCE_RULE = Object.freeze({
  DAILY: 'DAILY',
  WEEKDAY: 'WEEKDAY',
  WEEKDAY_MON_FRI: 'WEEKDAY_MON_FRI',
  WEEKEND: 'WEEKEND',
  HOLIDAY: 'HOLIDAY',
  WEEKLY: 'WEEKLY',
  WEEKLY_CUSTOM: 'WEEKLY_CUSTOM',
  MONTHLY_NTH: 'MONTHLY_NTH',
  MONTHLY: 'MONTHLY',
  YEARLY: 'YEARLY',
})

export const RECURRENCE_RULE_LABEL = Object.freeze({
  DAILY: '每天',
  WEEKDAY: '法定工作日',
  WEEKDAY_MON_FRI: '每周工作日',
  WEEKEND: '每周末',
  HOLIDAY: '法定节假日',
  WEEKLY: '每周',
  WEEKLY_CUSTOM: '自定义星期',
  MONTHLY_NTH: '每月第几个星期',
  MONTHLY: '每月',
  YEARLY: '每年',
})

export const RECURRENCE_RULE_HINT = Object.freeze({ WEEKDAY_MON_FRI: '（周一至周五）' })

const EXTRA_CODES = ['WEEKDAY', 'WEEKDAY_MON_FRI', 'WEEKEND', 'HOLIDAY', 'WEEKLY_CUSTOM', 'MONTHLY_NTH']
/** Rules the page offers even when the service's dictionary lacks them. */
export const RECURRENCE_RULE_EXTRA_OPTIONS = Object.freeze(
  EXTRA_CODES.map((code) =>
    Object.freeze({ code, label: RECURRENCE_RULE_LABEL[code] + (RECURRENCE_RULE_HINT[code] || '') }),
  ),
)

export const RECURRENCE_RULE_GROUPS = Object.freeze([
  Object.freeze({ key: 'workday', label: '工作日', codes: Object.freeze(['WEEKDAY_MON_FRI', 'WEEKDAY']) }),
  Object.freeze({ key: 'holiday', label: '节假日', codes: Object.freeze(['WEEKEND', 'HOLIDAY']) }),
])
export const PRIMARY_RECURRENCE_RULES = Object.freeze(['DAILY', 'WEEKLY', 'MONTHLY', 'YEARLY'])
export const CUSTOM_RECURRENCE_RULES = Object.freeze(['WEEKLY_CUSTOM', 'MONTHLY_NTH'])

export const RECURRENCE_END_TYPE = Object.freeze({ NEVER: 'NEVER', DATE: 'DATE', COUNT: 'COUNT' })

export const WEEKDAY_OPTIONS = Object.freeze(
  ['周一', '周二', '周三', '周四', '周五', '周六', '周日'].map((label, i) => Object.freeze({ value: i + 1, label })),
)
export const MONTH_WEEK_OPTIONS = Object.freeze(
  ['第一个', '第二个', '第三个', '第四个'].map((label, i) => Object.freeze({ value: i + 1, label })),
)
export const FIRST_OCCURRENCE_SEARCH_DAYS = 62

// Rules whose label never comes from the service: the service names them too loosely.
const LOCAL_LABEL_RULES = ['WEEKDAY', 'WEEKDAY_MON_FRI', 'WEEKEND', 'HOLIDAY']

const isBlank = (value) => value === null || value === undefined || String(value).trim() === ''
const weekdayName = (n) => WEEKDAY_OPTIONS[n - 1]?.label ?? ''
const monthWeekName = (n) => MONTH_WEEK_OPTIONS[Number(n) - 1]?.label ?? ''
/** ISO weekday 1 (Monday) .. 7 (Sunday). */
const isoWeekday = (d) => ((d.day() + 6) % 7) + 1

export function resolveRecurrenceRuleLabel(rule, serviceName) {
  if (LOCAL_LABEL_RULES.includes(rule)) return RECURRENCE_RULE_LABEL[rule]
  if (!isBlank(serviceName)) return String(serviceName)
  if (rule && RECURRENCE_RULE_LABEL[rule]) return RECURRENCE_RULE_LABEL[rule]
  return rule || '-'
}

export const isMonthlyNthRule = (rule) => rule === RECURRENCE_RULE.MONTHLY_NTH
export const needsWeekdays = (rule) => CUSTOM_RECURRENCE_RULES.includes(rule)

/** Weekday numbers 1..7 from a list or "3,1,3": unique and ascending. */
export function parseWeekdays(value) {
  if (value === null || value === undefined) return []
  const items = Array.isArray(value) ? value : String(value).split(',')
  const days = new Set()
  for (const item of items) {
    const text = String(item).trim()
    if (/^\d+$/.test(text)) {
      const n = Number(text)
      if (n >= 1 && n <= 7) days.add(n)
    }
  }
  return [...days].sort((a, b) => a - b)
}

export const serializeWeekdays = (value) => parseWeekdays(value).join(',')

export function normalizeWeekdaysForRule(rule, weekdays) {
  if (rule === RECURRENCE_RULE.MONTHLY_NTH) {
    const first = parseWeekdays(weekdays)[0]
    return first ? String(first) : ''
  }
  if (rule === RECURRENCE_RULE.WEEKLY_CUSTOM) return serializeWeekdays(weekdays)
  return ''
}

/** Form validator of `recurrenceWeekdays` for a rule. */
export function buildWeekdaysValidator(rule) {
  return (_field, value, callback) => {
    const days = parseWeekdays(value)
    if (rule === RECURRENCE_RULE.MONTHLY_NTH) {
      if (days.length === 0) return callback(new Error('【星期】请选择一个星期'))
      if (days.length > 1) return callback(new Error('【星期】只能选择一个星期'))
    } else if (rule === RECURRENCE_RULE.WEEKLY_CUSTOM && days.length === 0) {
      return callback(new Error('【重复星期】请至少选择一天'))
    }
    return callback()
  }
}

const dayKey = (value) => (isBlank(value) ? '' : dayKeyOfText(String(value)))

/**
 * Whether the end date lies before the start's day. Both are compared as days: an end date
 * stored at midnight of the start's own day is allowed.
 */
export function isEndDateBeforeStartDay(endDate, startTime) {
  if (isBlank(startTime)) return false
  return dayKey(endDate) < dayKey(startTime)
}

/** The first problem of a repeat setting, or "". */
export function validateRecurrence(task) {
  if (!task || task.recurringFlag !== YES_NO.YES) return ''
  if (isBlank(task.recurrenceRule) || isBlank(task.recurrenceEndType)) return '请完善重复规则与终止类型'
  if (needsWeekdays(task.recurrenceRule) && parseWeekdays(task.recurrenceWeekdays).length === 0) return '请选择重复星期'
  if (isMonthlyNthRule(task.recurrenceRule) && isBlank(task.recurrenceMonthWeek)) return '请选择每月第几个星期'
  if (task.recurrenceEndType === RECURRENCE_END_TYPE.COUNT) {
    const count = Number(task.recurrenceEndCount)
    if (isBlank(task.recurrenceEndCount) || !Number.isFinite(count) || count <= 0) return '终止次数必须大于 0'
  }
  if (task.recurrenceEndType === RECURRENCE_END_TYPE.DATE && !isBlank(task.startTime)) {
    if (isEndDateBeforeStartDay(task.recurrenceEndDate, task.startTime)) return '终止日期不能早于开始时间'
  }
  return ''
}

/**
 * Merges an editor's patch into a task. Setting a rule makes the task repeat (never without an
 * end type); clearing it resets every repeat field. Tells whether the patch carried a rule.
 */
export function applyRecurrencePatch(task, patch) {
  Object.assign(task, patch)
  if (!patch || !Object.hasOwn(patch, 'recurrenceRule')) return false
  if (!isBlank(patch.recurrenceRule)) {
    task.recurringFlag = YES_NO.YES
    if (isBlank(task.recurrenceEndType)) task.recurrenceEndType = RECURRENCE_END_TYPE.NEVER
  } else {
    Object.assign(task, {
      recurringFlag: YES_NO.NO,
      recurrenceEndType: '',
      recurrenceWeekdays: '',
      recurrenceMonthWeek: null,
      recurrenceEndDate: '',
      recurrenceEndCount: 1,
      recurrenceExecuteCount: 0,
    })
  }
  return true
}

/**
 * The repeat fields as a record is sent: empty end date and empty numbers become null, and a
 * repeating task always carries an end type ("NEVER" when none was chosen).
 */
export function normalizeRecurrencePayload(fields) {
  const out = { ...fields }
  if (Object.hasOwn(out, 'recurrenceEndDate') && isBlank(out.recurrenceEndDate)) out.recurrenceEndDate = null
  for (const key of ['recurrenceMonthWeek', 'recurrenceEndCount', 'recurrenceExecuteCount']) {
    if (Object.hasOwn(out, key) && isBlank(out[key])) out[key] = null
  }
  if (out.recurringFlag === YES_NO.YES && isBlank(out.recurrenceEndType))
    out.recurrenceEndType = RECURRENCE_END_TYPE.NEVER
  return out
}

function readStart(startTime) {
  const start = isBlank(startTime) ? null : parseServiceTime(String(startTime))
  return start ? dayjs(start) : null
}

export function buildRecurrenceRuleText(rule, startTime, weekdays, monthWeek) {
  if (isBlank(rule)) return '-'
  const label = RECURRENCE_RULE_LABEL[rule] || rule
  const start = readStart(startTime)
  switch (rule) {
    case RECURRENCE_RULE.MONTHLY_NTH: {
      const first = parseWeekdays(weekdays)[0]
      const inner = monthWeekName(monthWeek) + (first ? weekdayName(first) : '')
      return inner ? `每月 (${inner})` : label
    }
    case RECURRENCE_RULE.YEARLY:
      return start ? `${label} (${start.month() + 1}月${start.date()}日)` : label
    case RECURRENCE_RULE.WEEKLY:
      return start ? `${label} (${weekdayName(isoWeekday(start))})` : label
    case RECURRENCE_RULE.MONTHLY:
      return start ? `${label} (${start.date()}日)` : label
    case RECURRENCE_RULE.WEEKLY_CUSTOM: {
      const days = parseWeekdays(weekdays)
      return days.length ? `每周 (${days.map(weekdayName).join('、')})` : label
    }
    default:
      return label
  }
}

export function buildRecurrenceEndText(endType, endDate, endCount) {
  if (endType === RECURRENCE_END_TYPE.DATE && !isBlank(endDate)) {
    const day = readStart(dayKeyOfText(String(endDate)))
    if (day) return `直到${day.format('YYYY/MM/DD')}`
  }
  if (endType === RECURRENCE_END_TYPE.COUNT) {
    const n = Number(endCount)
    if (!isBlank(endCount) && Number.isInteger(n) && n > 0) return `重复${n}次后结束`
  }
  return '一直重复'
}

/** Summary shown after a custom rule's label: "周一、周三" or "第二个周三". */
export function buildCustomRuleSummary(rule, weekdays, monthWeek) {
  const days = parseWeekdays(weekdays)
  if (rule === RECURRENCE_RULE.WEEKLY_CUSTOM) return days.map(weekdayName).join('、')
  if (rule === RECURRENCE_RULE.MONTHLY_NTH) return monthWeekName(monthWeek) + (days[0] ? weekdayName(days[0]) : '')
  return ''
}

function isWorkingDay(day, workdayMap) {
  const key = day.format('YYYY-MM-DD')
  if (workdayMap && typeof workdayMap[key] === 'boolean') return workdayMap[key]
  return isoWeekday(day) <= 5
}

function walk(start, test, limit) {
  for (let i = 0; i < limit; i += 1) {
    const day = start.add(i, 'day')
    if (test(day)) return day
  }
  return null
}

function nthWeekdayOfMonth(monthStart, weekday, n, start) {
  const first = isoWeekday(monthStart)
  const day = 1 + ((weekday - first + 7) % 7) + (n - 1) * 7
  if (day > monthStart.daysInMonth()) return null
  return monthStart.date(day).hour(start.hour()).minute(start.minute()).second(start.second())
}

/** Where the first occurrence falls when a rule moves it away from the start. */
export function computeFirstOccurrence(startTime, rule, weekdays, monthWeek, workdayMap = {}) {
  const start = readStart(startTime)
  if (!start) return { aligned: false, date: '', dateText: '', weekdayText: '' }
  let result = start
  const isoOf = (d) => isoWeekday(d)
  switch (rule) {
    case RECURRENCE_RULE.WEEKDAY:
      result =
        walk(start, (d) => isWorkingDay(d, workdayMap), FIRST_OCCURRENCE_SEARCH_DAYS) ||
        walk(start, (d) => isoOf(d) <= 5, 7)
      break
    case RECURRENCE_RULE.HOLIDAY:
      result =
        walk(start, (d) => !isWorkingDay(d, workdayMap), FIRST_OCCURRENCE_SEARCH_DAYS) ||
        walk(start, (d) => isoOf(d) >= 6, 7)
      break
    case RECURRENCE_RULE.WEEKDAY_MON_FRI:
      result = walk(start, (d) => isoOf(d) <= 5, 7)
      break
    case RECURRENCE_RULE.WEEKEND:
      result = walk(start, (d) => isoOf(d) >= 6, 7)
      break
    case RECURRENCE_RULE.WEEKLY_CUSTOM: {
      const days = parseWeekdays(weekdays)
      const chosen = days.length ? days : [1, 2, 3, 4, 5, 6, 7]
      result = walk(start, (d) => chosen.includes(isoOf(d)), 7)
      break
    }
    case RECURRENCE_RULE.MONTHLY_NTH: {
      const days = parseWeekdays(weekdays)
      const weekday = days.length === 1 ? days[0] : isoOf(start)
      const mw = Number(monthWeek)
      const n = Number.isInteger(mw) && mw >= 1 && mw <= 4 ? mw : 1
      result = null
      for (let i = 0; i <= 24 && !result; i += 1) {
        const candidate = nthWeekdayOfMonth(start.startOf('month').add(i, 'month'), weekday, n, start)
        if (candidate && !candidate.isBefore(start)) result = candidate
      }
      if (!result) result = start.add(1, 'month')
      break
    }
    default:
      break
  }
  return {
    aligned: !result.isSame(start),
    date: result.format('YYYY-MM-DD HH:mm:ss'),
    dateText: `${result.month() + 1}月${result.date()}日`,
    weekdayText: weekdayName(isoOf(result)),
  }
}

/** The add form's hint line, or "" when the first occurrence is the start itself. */
export function buildFirstOccurrenceHint(occurrence) {
  if (!occurrence?.aligned) return ''
  return `首次将从 ${occurrence.dateText}（${occurrence.weekdayText}）开始`
}

/** A label without its hint: "每周工作日（周一至周五）" reads "每周工作日" in the editor. */
export function stripRuleHint(label) {
  const text = String(label ?? '')
  const cut = text.indexOf('（')
  return cut >= 0 ? text.slice(0, cut) : text
}
