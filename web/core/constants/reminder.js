// Task reminder vocabulary. The rules built on it are in core/rules/reminders.js.

export const TASK_REMINDER_TYPE = Object.freeze({
  AT_TIME: 'AT_TIME',
  BEFORE_3M: 'BEFORE_3M',
  BEFORE_5M: 'BEFORE_5M',
  BEFORE_10M: 'BEFORE_10M',
  BEFORE_15M: 'BEFORE_15M',
  BEFORE_30M: 'BEFORE_30M',
  BEFORE_1H: 'BEFORE_1H',
  BEFORE_2H: 'BEFORE_2H',
  BEFORE_1D: 'BEFORE_1D',
  BEFORE_2D: 'BEFORE_2D',
  BEFORE_3D: 'BEFORE_3D',
  BEFORE_1W: 'BEFORE_1W',
  CUSTOM: 'CUSTOM',
})

export const TASK_REMINDER_TYPE_LABEL = Object.freeze({
  AT_TIME: '准时',
  BEFORE_3M: '提前3分钟',
  BEFORE_5M: '提前5分钟',
  BEFORE_10M: '提前10分钟',
  BEFORE_15M: '提前15分钟',
  BEFORE_30M: '提前30分钟',
  BEFORE_1H: '提前1小时',
  BEFORE_2H: '提前2小时',
  BEFORE_1D: '提前1天',
  BEFORE_2D: '提前2天',
  BEFORE_3D: '提前3天',
  BEFORE_1W: '提前1周',
  CUSTOM: '自定义',
})

export const TASK_REMINDER_LEAD_UNIT = Object.freeze({ MINUTE: 'MINUTE', HOUR: 'HOUR', DAY: 'DAY', WEEK: 'WEEK' })

export const TASK_REMINDER_LEAD_UNIT_LABEL = Object.freeze({ MINUTE: '分钟', HOUR: '小时', DAY: '天', WEEK: '周' })

export const TASK_REMINDER_STATUS = Object.freeze({
  PENDING: 'PENDING',
  SENT: 'SENT',
  CANCELED: 'CANCELED',
  EXPIRED: 'EXPIRED',
})

export const TASK_REMINDER_STATUS_LABEL = Object.freeze({
  PENDING: '待发送',
  SENT: '已发送',
  CANCELED: '已作废',
  EXPIRED: '已失效',
})

/** Time of day of an all-day task's reminder when none is chosen. */
export const REMINDER_AT_TIME_DEFAULT = '09:00'

/**
 * Fixed leads of the "before" types. BEFORE_1D has none on purpose: it is offered for both
 * kinds of task, so it never needs converting.
 */
export const TASK_REMINDER_FIXED_LEAD = Object.freeze({
  BEFORE_3M: Object.freeze({ value: 3, unit: 'MINUTE' }),
  BEFORE_5M: Object.freeze({ value: 5, unit: 'MINUTE' }),
  BEFORE_10M: Object.freeze({ value: 10, unit: 'MINUTE' }),
  BEFORE_15M: Object.freeze({ value: 15, unit: 'MINUTE' }),
  BEFORE_30M: Object.freeze({ value: 30, unit: 'MINUTE' }),
  BEFORE_1H: Object.freeze({ value: 1, unit: 'HOUR' }),
  BEFORE_2H: Object.freeze({ value: 2, unit: 'HOUR' }),
  BEFORE_2D: Object.freeze({ value: 2, unit: 'DAY' }),
  BEFORE_3D: Object.freeze({ value: 3, unit: 'DAY' }),
  BEFORE_1W: Object.freeze({ value: 1, unit: 'WEEK' }),
})

/** Types offered for an all-day task (AT_TIME reads "当天" there) and for a timed task. */
export const ALL_DAY_REMINDER_TYPES = Object.freeze([
  'AT_TIME',
  'BEFORE_1D',
  'BEFORE_2D',
  'BEFORE_3D',
  'BEFORE_1W',
  'CUSTOM',
])
export const TIMED_REMINDER_TYPES = Object.freeze([
  'AT_TIME',
  'BEFORE_3M',
  'BEFORE_5M',
  'BEFORE_10M',
  'BEFORE_15M',
  'BEFORE_30M',
  'BEFORE_1H',
  'BEFORE_2H',
  'BEFORE_1D',
  'CUSTOM',
])
export const ALL_DAY_AT_TIME_LABEL = '当天'

export function reminderTypeLabel(code) {
  return Object.hasOwn(TASK_REMINDER_TYPE_LABEL, code) ? TASK_REMINDER_TYPE_LABEL[code] : ''
}

export function reminderLeadUnitLabel(code) {
  return Object.hasOwn(TASK_REMINDER_LEAD_UNIT_LABEL, code) ? TASK_REMINDER_LEAD_UNIT_LABEL[code] : ''
}

export function reminderStatusLabel(code) {
  return Object.hasOwn(TASK_REMINDER_STATUS_LABEL, code) ? TASK_REMINDER_STATUS_LABEL[code] : ''
}
