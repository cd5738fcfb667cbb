// The personal record types the task, time-log and planning pages share: schemas, defaults, the
// names the lists show, and the interval their calendars query by. Their operations of their own
// live in the route files beside this one.
import { DICTIONARIES } from '../data/dictionaries.mjs'
import { numberField, textField, timeField, timeOfDayField, yesNoField } from '../records.mjs'

export const TASK = '/personaltask/task/'
export const TASK_LOG = '/tasklog/taskLog/'
export const TASK_CATEGORY = '/mconfig/taskCategory/'
export const TASK_REMINDER = '/personaltask/taskReminder/'

export const TASK_STATUS = ['PENDING', 'TO_DO', 'IN_PROGRESS', 'EXPIRED', 'PAUSED', 'COMPLETED', 'CANCELED']
export const TASK_STATUS_LABEL = Object.fromEntries(DICTIONARIES.TaskStatus.map((i) => [i.code, i.label]))
export const TASK_PRIORITY = ['HIGH', 'MEDIUM', 'LOW']
// The rules the page offers (the working-day and holiday rules follow the public holiday calendar).
const RECURRENCE_RULES = [
  'DAILY',
  'WEEKDAY',
  'WEEKDAY_MON_FRI',
  'WEEKEND',
  'HOLIDAY',
  'WEEKLY',
  'WEEKLY_CUSTOM',
  'MONTHLY',
  'MONTHLY_NTH',
  'YEARLY',
]
const RECURRENCE_END_TYPES = ['NEVER', 'COUNT', 'DATE']

const emptyOr = (values) => ({ anyOf: [{ type: 'null' }, { enum: ['', ...values] }] })
const flagField = { anyOf: [{ type: 'null' }, { type: 'boolean' }, { enum: ['YES', 'NO', 'true', 'false', ''] }] }

const TASK_SCHEMA = {
  properties: {
    name: { type: 'string', minLength: 1, maxLength: 200 },
    status: { enum: TASK_STATUS },
    priority: emptyOr(TASK_PRIORITY),
    category: textField,
    remark: textField,
    startTime: timeField,
    endTime: timeField,
    plannedDuration: numberField,
    goalId: textField,
    parentId: textField,
    longTermFlag: yesNoField,
    recurringFlag: yesNoField,
    topFlag: yesNoField,
    recurrenceRule: emptyOr(RECURRENCE_RULES),
    recurrenceEndType: emptyOr(RECURRENCE_END_TYPES),
    recurrenceEndDate: timeField,
    recurrenceEndCount: numberField,
    recurrenceWeekdays: textField,
    recurrenceMonthWeek: { anyOf: [textField, numberField] },
    recurrenceExecuteCount: numberField,
    orderNo: { anyOf: [{ type: 'null' }, { type: 'string', maxLength: 20 }, { type: 'number' }] },
    reminderList: { type: 'array', items: { type: 'object' } },
  },
  required: ['name', 'status'],
}

const TASK_LOG_SCHEMA = {
  properties: {
    taskId: textField,
    category: textField,
    startTime: { type: 'string', format: 'local-date-time', minLength: 1 },
    endTime: { type: 'string', format: 'local-date-time', minLength: 1 },
    duration: {
      anyOf: [
        { type: 'number', minimum: 0 },
        { type: 'string', pattern: '^\\d+(\\.\\d+)?$' },
      ],
    },
    progress: { anyOf: [{ type: 'null' }, { type: 'string', maxLength: 2000 }] },
    sourceType: emptyOr(['tomato', 'timer', 'manual']),
    setTaskCompleteFlag: flagField,
    createTaskFlag: flagField,
    taskName: textField,
  },
  required: ['startTime', 'endTime'],
}

const TASK_CATEGORY_SCHEMA = {
  properties: {
    name: { type: 'string', minLength: 1, maxLength: 50 },
    orderNo: { anyOf: [{ type: 'null' }, { type: 'string', maxLength: 20 }, { type: 'number' }] },
  },
  required: ['name'],
}

const TASK_REMINDER_SCHEMA = {
  properties: {
    taskId: { type: 'string', minLength: 1 },
    remindType: { type: 'string', minLength: 1 },
    remindLeadValue: numberField,
    remindLeadUnit: textField,
    atTime: timeOfDayField, // the time of day of an all-day task's reminder
  },
  required: ['taskId', 'remindType'],
}

export default function register(service) {
  const { records } = service
  const categoryName = (id, ctx) => (id ? (records.type(TASK_CATEGORY).get(id, ctx.user)?.name ?? '') : '')

  records.define(TASK_CATEGORY, {
    schema: TASK_CATEGORY_SCHEMA,
    sort: [
      ['orderNo', 1],
      ['name', 1],
    ],
  })
  records.define(TASK, {
    schema: TASK_SCHEMA,
    fields: ['code'], // the service numbers each task itself
    interval: ['startTime', 'endTime'],
    sort: [
      ['startTime', 1],
      ['createTime', 1],
    ],
    defaults: () => ({
      status: 'PENDING',
      priority: '',
      longTermFlag: 'NO',
      recurringFlag: 'NO',
      recurrenceEndType: 'NEVER',
      remindFlag: 'NO',
      topFlag: 'NO',
      plannedDuration: 0,
      actualDuration: 0,
      attachmentCount: 0,
    }),
    shown: (task, ctx) => ({
      categoryName: categoryName(task.category, ctx),
      statusName: TASK_STATUS_LABEL[task.status] ?? '',
    }),
  })
  records.define(TASK_LOG, {
    schema: TASK_LOG_SCHEMA,
    interval: ['startTime', 'endTime'],
    sort: [['startTime', 1]],
    defaults: () => ({ progress: '', sourceType: 'manual', attachmentCount: 0 }),
    shown: (log, ctx) => {
      const task = log.taskId ? records.type(TASK).get(log.taskId, ctx.user) : null
      return {
        taskIdName: task?.name ?? '',
        taskStatus: task?.status ?? '',
        categoryName: categoryName(log.category, ctx),
      }
    },
  })
  records.define(TASK_REMINDER, { schema: TASK_REMINDER_SCHEMA })
}
