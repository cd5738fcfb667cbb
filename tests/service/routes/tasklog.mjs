// Time logs, beyond the record type and its operations (routes/01-personal-records.mjs and
// routes/02-tasklog.mjs): the list page's query fields and the sentence parser of the entry that
// turns "上午9点到11点改需求评审" into log fields.
import { TASK, TASK_CATEGORY, TASK_LOG } from './01-personal-records.mjs'

const pad = (n) => String(n).padStart(2, '0')
export function formatTime(ms) {
  const d = new Date(ms)
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}`
}

export default function register(service) {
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
