// Time logs: per task, by interval (the overlap check and the calendars), the last progress
// written, time changes by drag, the hours derived from the interval, the linked task completed
// or created on save, and the Excel export; the list page's query fields and the sentence parser
// of the entry that turns "上午9点到11点改需求评审" into log fields. The record type itself is in
// routes/01-personal-records.mjs.
import { parseDateTime } from '../clock.mjs'
import { Refusal } from '../records.mjs'
import { round2 } from '../stats.mjs'
import { excelAnswer } from '../excel.mjs'
import { TASK, TASK_CATEGORY, TASK_LOG } from './01-personal-records.mjs'

const truthy = (v) => v === true || v === 'true' || v === 'YES'

/** Hours between two local texts, two decimals; 0 when either is missing or the end is earlier. */
function hoursBetween(startTime, endTime) {
  const s = parseDateTime(startTime)
  const e = parseDateTime(endTime)
  return s && e && e > s ? round2((e - s) / 3600000) : 0
}

function registerTimeLogs(service) {
  const { records } = service
  const logs = records.type(TASK_LOG)
  const tasks = () => records.type(TASK)

  records.define(TASK_LOG, {
    beforeSave: (log, ctx) => {
      if (log.endTime < log.startTime) throw new Refusal('结束时间不能早于开始时间')
      const out = { ...log }
      if (out.duration === undefined || out.duration === null || out.duration === '')
        out.duration = hoursBetween(out.startTime, out.endTime)
      out.duration = Number(out.duration)
      if (truthy(out.createTaskFlag)) {
        const name = String(out.taskName ?? '').trim()
        if (!name) throw new Refusal('【taskName】不能为空')
        const task = tasks().insert(
          { name, status: 'IN_PROGRESS', category: out.category || '', startTime: out.startTime, endTime: out.endTime },
          ctx.user,
        )
        out.taskId = task.id
      }
      if (truthy(out.setTaskCompleteFlag) && out.taskId && tasks().get(out.taskId, ctx.user)) {
        tasks().update(out.taskId, { status: 'COMPLETED' }, ctx.user)
      }
      // the two switches act once, on this save
      delete out.createTaskFlag
      delete out.setTaskCompleteFlag
      delete out.taskName
      return out
    },
  })

  const showAll = (rows, user) => rows.map((l) => logs.show(l, user))

  service.route('GET', `/pro${TASK_LOG}getListByTask`, ({ query, user }) => ({
    data: showAll(
      query.taskId ? logs.query({ taskId: query.taskId, orderBy: 'startTime', order: 'desc' }, user) : [],
      user,
    ),
  }))
  service.route('GET', `/pro${TASK_LOG}listWithScope`, ({ query, user }) => ({
    data: showAll(logs.query(query, user), user),
  }))

  // The newest log with a progress text: of one task when given, starting before `beforeTime`,
  // other than `excludeId`.
  service.route('GET', `/pro${TASK_LOG}lastProgress`, ({ query, user }) => {
    const found = logs
      .all(user)
      .filter((l) => String(l.progress ?? '').trim() !== '')
      .filter((l) => !query.taskId || l.taskId === query.taskId)
      .filter((l) => !query.beforeTime || l.startTime < query.beforeTime)
      .filter((l) => !query.excludeId || l.id !== query.excludeId)
      .sort((a, b) => (b.endTime || b.startTime).localeCompare(a.endTime || a.startTime))[0]
    return { data: found ? logs.show(found, user) : null }
  })

  service.route('PUT', `/pro${TASK_LOG}:id/changeTime`, ({ params, query, user }) => {
    const current = logs.get(params.id, user)
    if (!current) return { status: 400, message: '记录不存在' }
    const saved = logs.update(
      params.id,
      { startTime: query.startTime, endTime: query.endTime, duration: hoursBetween(query.startTime, query.endTime) },
      user,
    )
    return { data: logs.show(saved, user), message: '修改成功' }
  })

  service.route('DELETE', `/pro${TASK_LOG}:id/attachment/:attachmentId`, ({ params, user }) => {
    const files = records.type('/support/attachment/')
    const a = files.get(params.attachmentId, user)
    if (!a || a.entityId !== params.id) return { status: 400, message: '记录不存在' }
    files.remove(a.id, user)
    return { message: '删除成功' }
  })

  service.route('GET', `/pro${TASK_LOG}exportExcel`, async ({ query, user }) => {
    const rows = showAll(logs.query(query, user), user)
    return excelAnswer(
      '时间日志',
      service.clock.now(),
      [
        ['开始时间', 'startTime', 20],
        ['结束时间', 'endTime', 20],
        ['时长(小时)', 'duration', 12],
        ['关联任务', 'taskIdName', 30],
        ['类别', 'categoryName', 14],
        ['进展', 'progress', 50],
      ],
      rows,
    )
  })
}

const pad = (n) => String(n).padStart(2, '0')
export function formatTime(ms) {
  const d = new Date(ms)
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}`
}

function registerListAndParser(service) {
  const { records } = service
  // The list page's bounds: "YYYY-MM-DD HH:mm:ss" texts compare in time order.
  records.define(TASK_LOG, {
    filters: {
      startTimeBeginForQuery: (log, value) => String(log.startTime) >= value,
      startTimeEndForQuery: (log, value) => String(log.startTime) <= value,
      endTimeBeginForQuery: (log, value) => String(log.endTime) >= value,
      endTimeEndForQuery: (log, value) => String(log.endTime) <= value,
    },
  })

  service.route('POST', '/pro/voicetask/nlLog/parse', ({ body, user }) => {
    const text = String(body?.text ?? '').trim()
    if (!text) return { status: 400, message: '请输入要解析的句子' }
    const categories = records.type(TASK_CATEGORY).all(user)
    const tasks = records.type(TASK).all(user)
    return { data: parseSentence(text, service.clock.now(), { categories, tasks }) }
  })
}

const PERIOD_OFFSET = { 凌晨: 0, 早上: 0, 上午: 0, 中午: 12, 下午: 12, 晚上: 12 }
const CLOCK = '(凌晨|早上|上午|中午|下午|晚上)?(\\d{1,2})(?:点|:|：)(半|\\d{1,2}分?)?'
const RANGE = new RegExp(`(今天|昨天)?${CLOCK}(?:到|至|-|~)${CLOCK}`)

function hourOf(period, hour) {
  const h = Number(hour)
  const offset = PERIOD_OFFSET[period] ?? 0
  return offset && h < 12 ? h + offset : h
}
const minuteOf = (text) => (!text ? 0 : text === '半' ? 30 : Number.parseInt(text, 10))

/**
 * Reads "上午9点到11点改需求评审" (an optional 今天/昨天, a start and an end clock time) into log
 * fields; the rest of the sentence is the progress, a category or task named in it is linked.
 * Without a time range the answer is degraded and says so.
 */
export function parseSentence(text, nowMs, { categories = [], tasks = [] } = {}) {
  const m = RANGE.exec(text)
  const intent = {}
  const category = categories.find((c) => c.name && text.includes(c.name))
  if (category) intent.category = category.id
  const task = tasks.find((t) => t.name && text.includes(t.name))
  if (task) {
    intent.taskId = task.id
    if (!intent.category && task.category) intent.category = task.category
  }
  if (!m) {
    return { status: 'DEGRADED', intent, originalText: text, message: '没有识别出起止时间，请在表单中补充' }
  }
  const [, day, p1, h1, m1, p2, h2, m2] = m
  const base = new Date(nowMs)
  if (day === '昨天') base.setDate(base.getDate() - 1)
  const at = (period, hour, minute) => {
    const d = new Date(base)
    d.setHours(hourOf(period, hour), minuteOf(minute), 0, 0)
    return d.getTime()
  }
  const start = at(p1, h1, m1)
  // "下午2点到4点": the end takes the start's half of the day when it names none
  const end = at(p2 ?? p1, h2, m2)
  intent.startTime = formatTime(start)
  intent.endTime = formatTime(end < start ? end + 12 * 3600000 : end)
  const progress = text.replace(m[0], '').replace(/^[，,。\s]+|[，,。\s]+$/g, '')
  if (progress) intent.progress = progress
  return { status: 'PARSED', intent, originalText: text, message: '' }
}

export default function register(service) {
  registerTimeLogs(service)
  registerListAndParser(service)
}
