// The demo account's records on the first start of `make run`: task categories, this week's tasks
// (some recurring, some with reminders, a few subtasks, a collection box and a long-term task),
// time logs of the last two weeks, and personal settings. Dates are laid out around the service's
// clock so the demo always shows "this week". Deterministic: no random numbers.
import { formatDate, formatDateTime } from '../clock.mjs'
import { addDays, mondayOf } from '../stats.mjs'

const OWNER = 'u-demo'

const CATEGORIES = [
  ['cat-work', '工作', '01'],
  ['cat-study', '学习', '02'],
  ['cat-health', '健康', '03'],
  ['cat-life', '生活', '04'],
]

// [id, name, category, weekday (0 = Monday) or null, start "HH:mm", hours, extra]
const TASKS = [
  [
    'demo-t-weekly',
    '周例会',
    'cat-work',
    0,
    '10:00',
    1,
    { recurringFlag: 'YES', recurrenceRule: 'WEEKLY', recurrenceEndType: 'NEVER', priority: 'MEDIUM' },
  ],
  [
    'demo-t-report',
    '撰写季度报告',
    'cat-work',
    1,
    '14:00',
    3,
    { priority: 'HIGH', plannedDuration: 6, remark: '数据来自各部门周报' },
  ],
  ['demo-t-report-1', '收集部门数据', 'cat-work', 1, '09:30', 1.5, { parentId: 'demo-t-report' }],
  ['demo-t-report-2', '整理图表', 'cat-work', 2, '09:30', 2, { parentId: 'demo-t-report' }],
  ['demo-t-review', '代码评审', 'cat-work', 2, '15:00', 1, { priority: 'MEDIUM' }],
  [
    'demo-t-read',
    '阅读《深度工作》',
    'cat-study',
    0,
    '21:00',
    1,
    { recurringFlag: 'YES', recurrenceRule: 'DAILY', recurrenceEndType: 'COUNT', recurrenceEndCount: 30 },
  ],
  [
    'demo-t-english',
    '英语听力练习',
    'cat-study',
    3,
    '07:30',
    0.5,
    { recurringFlag: 'YES', recurrenceRule: 'WEEKDAY_MON_FRI', recurrenceEndType: 'NEVER' },
  ],
  [
    'demo-t-run',
    '晨跑 5 公里',
    'cat-health',
    1,
    '06:30',
    0.75,
    { recurringFlag: 'YES', recurrenceRule: 'WEEKLY_CUSTOM', recurrenceWeekdays: '1,3,5', recurrenceEndType: 'NEVER' },
  ],
  ['demo-t-doctor', '牙医复诊', 'cat-health', 4, '16:00', 1, { priority: 'HIGH' }],
  ['demo-t-rent', '交房租', 'cat-life', 3, '00:00', 24, { plannedDuration: 0.5 }], // all day
  ['demo-t-shop', '采购周末食材', 'cat-life', 5, '10:00', 1.5, {}],
  [
    'demo-t-bills',
    '缴纳水电费',
    'cat-life',
    6,
    '20:00',
    0.25,
    { recurringFlag: 'YES', recurrenceRule: 'MONTHLY', recurrenceEndType: 'NEVER' },
  ],
  ['demo-t-idea', '整理读书笔记的想法', 'cat-study', null, null, 0, {}],
  ['demo-t-trip', '规划春节旅行', 'cat-life', null, null, 0, { priority: 'LOW' }],
  ['demo-t-lang', '学会弹吉他', 'cat-study', null, null, 0, { longTermFlag: 'YES' }],
]

// reminders: [task id, remindType, lead value, lead unit, time of day of an all-day task's reminder]
// (the types and leads the page offers)
const REMINDERS = [
  ['demo-t-weekly', 'BEFORE_15M', 15, 'MINUTE'],
  ['demo-t-doctor', 'BEFORE_1H', 1, 'HOUR'],
  ['demo-t-report', 'AT_TIME', 0, 'MINUTE'],
  ['demo-t-rent', 'BEFORE_1D', null, null, '09:00'],
]

// a repeating pattern of the day's logs: [category, task id or '', start "HH:mm", hours, progress]
const LOG_PATTERN = [
  ['cat-work', 'demo-t-weekly', '09:00', 1.5, '处理邮件与例会准备'],
  ['cat-work', 'demo-t-report', '10:30', 2, '推进季度报告'],
  ['cat-study', 'demo-t-read', '21:00', 0.75, '读完一章并做笔记'],
  ['cat-health', 'demo-t-run', '06:30', 0.5, ''],
]

function at(day, hhmm, plusHours = 0) {
  const [h, m] = hhmm.split(':').map(Number)
  const d = new Date(day)
  d.setHours(h, m, 0, 0)
  return new Date(d.getTime() + plusHours * 3600000)
}

function statusOf(start, end, now) {
  if (!start && !end) return 'PENDING'
  if (end <= now) return 'COMPLETED'
  return start < now ? 'IN_PROGRESS' : 'TO_DO'
}

export function demoRecords(now) {
  const monday = mondayOf(now)
  const stamp = formatDateTime(addDays(monday, -14))
  const own = (record) => ({ ownerId: OWNER, createTime: stamp, ...record })
  const categories = CATEGORIES.map(([id, name, orderNo]) => own({ id, name, orderNo }))
  const tasks = TASKS.map(([id, name, category, weekday, start, hours, extra]) => {
    const startAt = weekday === null ? null : at(addDays(monday, weekday), start)
    const endAt = startAt && new Date(startAt.getTime() + hours * 3600000)
    return own({
      id,
      code: `T${id.slice(7).toUpperCase()}`,
      name,
      category,
      status: statusOf(startAt, endAt, now),
      priority: '',
      startTime: startAt ? formatDateTime(startAt) : '',
      endTime: endAt ? formatDateTime(endAt) : '',
      plannedDuration: hours,
      longTermFlag: 'NO',
      recurringFlag: 'NO',
      topFlag: 'NO',
      remark: '',
      ...extra,
    })
  })
  const reminders = REMINDERS.map(([taskId, remindType, remindLeadValue, remindLeadUnit, atTime = null], i) =>
    own({ id: `demo-r-${i + 1}`, taskId, remindType, remindLeadValue, remindLeadUnit, atTime }),
  )
  // the last fourteen days and today up to now, weekends lighter
  const logs = []
  const today = new Date(now)
  today.setHours(0, 0, 0, 0)
  for (let back = 14; back >= 0; back -= 1) {
    const day = addDays(today, -back)
    const weekend = day.getDay() === 0 || day.getDay() === 6
    LOG_PATTERN.forEach(([category, taskId, start, hours, progress], i) => {
      if (weekend && category === 'cat-work') return
      if ((back + i) % 5 === 0) return // a few gaps, as in real weeks
      const s = at(day, start)
      const e = new Date(s.getTime() + hours * 3600000)
      if (e > now) return
      logs.push(
        own({
          id: `demo-l-${formatDate(day)}-${i}`,
          taskId,
          category,
          startTime: formatDateTime(s),
          endTime: formatDateTime(e),
          duration: hours,
          progress,
          sourceType: i === 1 ? 'tomato' : 'manual',
        }),
      )
    })
  }
  return { categories, tasks, reminders, logs }
}
