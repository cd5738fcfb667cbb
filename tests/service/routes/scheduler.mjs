// Scheduled work: jobs (server code named by its class) with default parameters, and scheduled
// jobs (a job on a cron timetable) with their own parameters. The service keeps each scheduled
// job's state — running normally or paused — and when it last ran, so that "暂停", "恢复",
// "执行" and their "全部" forms change what the lists show.
import { Refusal, textField } from '../records.mjs'
import { DICTIONARIES } from '../data/dictionaries.mjs'
import { webRequire } from '../../lib/web-modules.mjs'

const { Cron } = webRequire('croner')

const JOB = '/scheduler/job/'
const JOB_PARAM = '/scheduler/jobParam/'
const SCHEDULER_JOB = '/scheduler/schedulerJob/'
const SCHEDULER_JOB_PARAM = '/scheduler/schedulerJobParam/'
const BASE = `/pro${SCHEDULER_JOB}`

Object.assign(DICTIONARIES, {
  JobStatus: [
    { code: 'NORMAL', label: '正常' },
    { code: 'PAUSE', label: '暂停' },
  ],
})
const labelOf = (dictionary, code) => DICTIONARIES[dictionary]?.find((i) => i.code === code)?.label ?? ''

const required = { type: 'string', minLength: 1 }
const orderNo = { anyOf: [{ type: 'null' }, { type: 'string' }, { type: 'number' }] }

// The parts of a timetable in order: their names, the values they take, and names for values.
const MONTH_NAMES = ['JAN', 'FEB', 'MAR', 'APR', 'MAY', 'JUN', 'JUL', 'AUG', 'SEP', 'OCT', 'NOV', 'DEC']
const WEEKDAY_NAMES = ['SUN', 'MON', 'TUE', 'WED', 'THU', 'FRI', 'SAT']
const CRON_PARTS = [
  { label: '秒', min: 0, max: 59 },
  { label: '分', min: 0, max: 59 },
  { label: '时', min: 0, max: 23 },
  { label: '日', min: 1, max: 31, day: true },
  { label: '月', min: 1, max: 12, names: MONTH_NAMES },
  { label: '周', min: 1, max: 7, names: WEEKDAY_NAMES, week: true },
  { label: '年', min: 1970, max: 2099 },
]

/** Why one item of a part (between commas) can never match, or ''. */
function cronItemProblem(item, part) {
  const { label, min, max, names } = part
  const outOfRange = `【调度触发】“${label}”只能取 ${min}-${max}：${item}`
  const invalid = `【调度触发】“${label}”的写法无效：${item}`
  const number = (text) => {
    const named = names ? names.indexOf(text.toUpperCase()) : -1
    if (named >= 0) return named + 1
    return /^\d+$/.test(text) ? Number(text) : NaN
  }
  const inRange = (value) => value >= min && value <= max
  if (part.day) {
    if (item === 'L' || item === 'LW') return ''
    let m = /^L-(\d+)$/.exec(item)
    if (m) return Number(m[1]) <= 30 ? '' : invalid
    m = /^(\d+)W$/.exec(item)
    if (m) return inRange(Number(m[1])) ? '' : outOfRange
  }
  if (part.week) {
    if (item === 'L') return ''
    let m = /^(\w+)L$/.exec(item)
    if (m) return inRange(number(m[1])) ? '' : outOfRange
    m = /^(\w+)#(\d+)$/.exec(item)
    if (m) return !inRange(number(m[1])) ? outOfRange : Number(m[2]) >= 1 && Number(m[2]) <= 5 ? '' : invalid
  }
  const [range, step, ...rest] = item.split('/')
  if (rest.length) return invalid
  if (step !== undefined && !(/^\d+$/.test(step) && Number(step) >= 1 && Number(step) <= max)) return invalid
  if (range === '*') return ''
  const bounds = range.split('-')
  if (bounds.length > 2 || bounds.some((b) => b === '')) return invalid
  const values = bounds.map(number)
  if (values.some(Number.isNaN)) return invalid
  return values.every(inRange) ? '' : outOfRange
}

// How the scheduler reads a timetable: seconds first, an optional year, "?" for the day or week
// left open, weekdays 1 = Sunday … 7 = Saturday, and a start before "/" that need not be "*".
const TIMETABLE = { alternativeWeekdays: true, mode: '6-or-7-parts', sloppyRanges: true }

/** The first time after `now` that a timetable fires, or null when it never fires again. */
function nextRun(text, now) {
  try {
    return new Cron(text, TIMETABLE).nextRun(now)
  } catch {
    throw new Refusal(`【调度触发】的写法无效：${text}`)
  }
}

/**
 * "秒 分 时 日 月 周 [年]": six or seven parts, day and week never both given, and every value
 * one that a clock can reach (a timetable that names hour 25 would never fire).
 */
function cronProblem(text) {
  const parts = String(text ?? '')
    .trim()
    .split(/\s+/)
    .filter(Boolean)
  if (parts.length < 6 || parts.length > 7) return '【调度触发】应为 6 或 7 段，以空格分隔'
  if (parts[3] === '?' && parts[5] === '?') return '【调度触发】日期与星期不可以同时为“不指定”'
  if (parts[3] !== '?' && parts[5] !== '?') return '【调度触发】日期与星期必须有一个为“不指定”'
  for (const [i, text] of parts.entries()) {
    const part = CRON_PARTS[i]
    if (text === '?' && (part.day || part.week)) continue
    for (const item of text.split(',')) {
      const problem = cronItemProblem(item, part)
      if (problem) return problem
    }
  }
  return ''
}

const paramSchema = (owner) => ({
  properties: { [owner]: required, paramName: required, paramCode: required, paramValue: textField, orderNo },
  required: [owner, 'paramName', 'paramCode'],
})

// "查询全部" (`ignoreParent`) lists the parameters of every owner.
const ownerFilter = (owner) => ({
  [owner]: (row, value, query) => query.ignoreParent === 'true' || String(row[owner]) === String(value),
})

const JOBS = [
  {
    id: 'job-cleanup',
    name: '清理过期会话',
    jobClass: 'tech.orvela.job.SessionCleanupJob',
    status: 'NORMAL',
    orderNo: '01',
    remark: '删除超过 30 天未活动的会话',
  },
  {
    id: 'job-digest',
    name: '每日摘要邮件',
    jobClass: 'tech.orvela.job.DailyDigestJob',
    status: 'NORMAL',
    orderNo: '02',
    remark: '',
  },
  {
    id: 'job-stats',
    name: '统计汇总',
    jobClass: 'tech.orvela.job.StatisticRollupJob',
    status: 'DISABLED',
    orderNo: '03',
    remark: '',
  },
]
const JOB_PARAMS = [
  { id: 'jp-1', job: 'job-cleanup', paramName: '保留天数', paramCode: 'keepDays', paramValue: '30', orderNo: '01' },
  { id: 'jp-2', job: 'job-digest', paramName: '发送时间', paramCode: 'sendAt', paramValue: '08:00', orderNo: '01' },
  { id: 'jp-3', job: 'job-digest', paramName: '收件范围', paramCode: 'scope', paramValue: 'ALL', orderNo: '02' },
]
const SCHEDULER_JOBS = [
  {
    id: 'sj-cleanup',
    job: 'job-cleanup',
    name: '夜间清理',
    cronExpression: '0 0 3 * * ?',
    status: 'NORMAL',
    orderNo: '01',
    remark: '',
    lastExecuteTime: '',
  },
  {
    id: 'sj-digest',
    job: 'job-digest',
    name: '工作日摘要',
    cronExpression: '0 0 8 ? * 2-6',
    status: 'PAUSE',
    orderNo: '02',
    remark: '节假日暂停',
    lastExecuteTime: '',
  },
]
const SCHEDULER_JOB_PARAMS = [
  {
    id: 'sjp-1',
    schedulerJob: 'sj-cleanup',
    paramName: '批大小',
    paramCode: 'batchSize',
    paramValue: '500',
    orderNo: '01',
  },
  {
    id: 'sjp-2',
    schedulerJob: 'sj-digest',
    paramName: '重试次数',
    paramCode: 'retries',
    paramValue: '3',
    orderNo: '01',
  },
]

export default function register(service) {
  const { records, store } = service
  records.define(JOB, {
    schema: {
      properties: {
        name: required,
        jobClass: required,
        status: { enum: ['NORMAL', 'DISABLED'] },
        orderNo,
        remark: textField,
      },
      required: ['name', 'jobClass', 'status'],
    },
    defaults: () => ({ status: 'NORMAL' }),
    shown: (job) => ({ statusName: labelOf('Status', job.status) }),
    sort: [['orderNo', 1]],
  })
  records.define(JOB_PARAM, { schema: paramSchema('job'), filters: ownerFilter('job'), sort: [['orderNo', 1]] })
  const scheduled = records.define(SCHEDULER_JOB, {
    schema: {
      properties: {
        job: required,
        name: required,
        cronExpression: required,
        status: { enum: ['NORMAL', 'PAUSE'] },
        orderNo,
        remark: textField,
      },
      required: ['job', 'name', 'cronExpression', 'status'],
    },
    defaults: () => ({ status: 'NORMAL', cronExpression: '* * * ? * *' }),
    // the service's own record of the last run; a page never sets it
    fields: ['lastExecuteTime'],
    shown: (row) => ({ jobName: store.get(JOB, row.job)?.name ?? '', statusName: labelOf('JobStatus', row.status) }),
    sort: [['orderNo', 1]],
    beforeSave: (row, ctx, previous) => {
      const problem = cronProblem(row.cronExpression)
      if (problem) throw new Refusal(problem)
      // A timetable set now must fire at some time from now on (30 February, a year gone by, …);
      // one kept as it was may have run its course, and its job can still be paused or edited.
      const timetable = row.cronExpression.trim()
      if (timetable !== previous?.cronExpression?.trim() && !nextRun(timetable, service.clock.now())) {
        throw new Refusal('【调度触发】不会在任何时间触发')
      }
      if (!store.get(JOB, row.job)) throw new Refusal('【任务】不存在')
      return { ...row, lastExecuteTime: previous?.lastExecuteTime ?? '' }
    },
  })
  records.define(SCHEDULER_JOB_PARAM, {
    schema: paramSchema('schedulerJob'),
    filters: ownerFilter('schedulerJob'),
    sort: [['orderNo', 1]],
  })

  const setStatus = (id, status, user) => scheduled.update(id, { status }, user)
  const missing = { status: 400, message: '记录不存在' }
  service.route('PUT', `${BASE}:id/pause`, ({ params, user }) => {
    const saved = setStatus(params.id, 'PAUSE', user)
    return saved ? { data: scheduled.show(saved, user), message: '暂停成功' } : missing
  })
  service.route('PUT', `${BASE}:id/resume`, ({ params, user }) => {
    const saved = setStatus(params.id, 'NORMAL', user)
    return saved ? { data: scheduled.show(saved, user), message: '恢复成功' } : missing
  })
  service.route('PUT', `${BASE}:id/execute`, ({ params, user }) => {
    const row = scheduled.get(params.id, user)
    if (!row) return missing
    // Running once is independent of the timetable: a paused job runs too and stays paused.
    store.put(SCHEDULER_JOB, { ...row, lastExecuteTime: service.clock.text() })
    return { data: scheduled.show(store.get(SCHEDULER_JOB, row.id), user), message: '执行成功' }
  })
  service.route('PUT', `${BASE}pauseAll`, ({ user }) => {
    for (const row of scheduled.all(user)) if (row.status !== 'PAUSE') setStatus(row.id, 'PAUSE', user)
    return { message: '已暂停全部任务' }
  })
  service.route('PUT', `${BASE}resumeAll`, ({ user }) => {
    for (const row of scheduled.all(user)) if (row.status !== 'NORMAL') setStatus(row.id, 'NORMAL', user)
    return { message: '已恢复全部任务' }
  })

  service.onDemo(() => {
    store.seed(JOB, JOBS)
    store.seed(JOB_PARAM, JOB_PARAMS)
    store.seed(SCHEDULER_JOB, SCHEDULER_JOBS)
    store.seed(SCHEDULER_JOB_PARAM, SCHEDULER_JOB_PARAMS)
  })
}

export const SCHEDULER_DEMO = { JOBS, JOB_PARAMS, SCHEDULER_JOBS, SCHEDULER_JOB_PARAMS }
