// Time logs: add, modify, remove, copy, page, range (interval overlap), last progress, export,
// attachments of a log and the sentence parser. Records belong to their user; names of the
// linked task and category are filled from the stored task and category records.
import { randomUUID } from 'node:crypto'
import { webRequire } from '../../lib/web-modules.mjs'

const ExcelJS = webRequire('exceljs')

export const LOG_URL = '/tasklog/taskLog/'
const TASK_URL = '/personaltask/task/'
const CATEGORY_URL = '/mconfig/taskCategory/'
const ATTACHMENT_URL = '/support/attachment/'
const BASE = `/pro${LOG_URL}`
const TIME = /^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$/

const pad = (n) => String(n).padStart(2, '0')
export function formatTime(ms) {
  const d = new Date(ms)
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}`
}
const parseTime = (text) => new Date(String(text).replace(' ', 'T')).getTime()
const hoursBetween = (start, end) => Math.max(0, Math.round(((parseTime(end) - parseTime(start)) / 3600000) * 100) / 100)

export default function register(service) {
  const store = service.store
  const now = () => (typeof service.clock?.now === 'function' ? service.clock.now() : Date.now())
  const ownerOf = (user) => (user ? String(user.id) : '')
  const mine = (user) => store.all(LOG_URL).filter((log) => log.userId === ownerOf(user))
  const findMine = (user, id) => {
    const log = store.get(LOG_URL, id)
    return log && log.userId === ownerOf(user) ? log : null
  }
  const missing = { status: 400, message: '记录不存在' }

  // What the page reads besides the stored fields: names, the task's status, attachment count.
  function decorate(log) {
    const task = log.taskId ? store.get(TASK_URL, log.taskId) : null
    const category = log.category ? store.get(CATEGORY_URL, log.category) : null
    const attachmentCount = store.all(ATTACHMENT_URL).filter((a) => String(a.entityId) === String(log.id)).length
    return {
      ...log,
      taskIdName: task?.name ?? '',
      taskStatus: task?.status ?? '',
      categoryName: category?.name ?? '',
      attachmentCount,
    }
  }

  function invalid(body) {
    if (!body || typeof body !== 'object' || Array.isArray(body)) return '请求体不是时间日志'
    for (const [key, label] of [['startTime', '开始时间'], ['endTime', '结束时间']]) {
      if (!TIME.test(String(body[key] ?? ''))) return `【${label}】格式应为 YYYY-MM-DD HH:mm:ss`
    }
    if (body.endTime < body.startTime) return '结束时间不能早于开始时间'
    if (body.duration === undefined || body.duration === null || body.duration === '' || !(Number(body.duration) >= 0)) {
      return '【用时】不能为空'
    }
    if (body.createTaskFlag && !String(body.taskName ?? '').trim()) return '请输入任务标题'
    return ''
  }

  // The task follow-ups of a save: create and link a task, mark the linked task complete.
  function followUps(log, body, user) {
    const record = { ...log }
    if (body.createTaskFlag) {
      const task = store.put(TASK_URL, {
        name: String(body.taskName).trim(),
        category: record.category || '',
        status: 'TO_DO',
        userId: ownerOf(user),
        createTime: formatTime(now()),
      })
      record.taskId = task.id
    }
    if (body.setTaskCompleteFlag && record.taskId) {
      const task = store.get(TASK_URL, record.taskId)
      if (task) store.put(TASK_URL, { ...task, status: 'COMPLETED', completeTime: formatTime(now()) })
    }
    delete record.createTaskFlag
    delete record.setTaskCompleteFlag
    delete record.taskName
    return record
  }

  function save(body, user, current) {
    const problem = invalid(body)
    if (problem) return { status: 400, message: problem }
    const fields = { ...body }
    for (const key of ['taskIdName', 'categoryName', 'taskStatus', 'attachmentCount']) delete fields[key]
    const base = current ? { ...current, ...fields, updateTime: formatTime(now()) } : { ...fields, createTime: formatTime(now()) }
    const record = followUps({ ...base, duration: hoursBetween(body.startTime, body.endTime), userId: ownerOf(user) }, body, user)
    return { data: decorate(store.put(LOG_URL, record)) }
  }

  // ---- the record and its list

  service.route('GET', `${BASE}init`, () => ({ data: { id: randomUUID(), sourceType: 'manual' } }))
  service.route('POST', BASE, ({ body, user }) => {
    // the id that init handed out already files attachments: it is kept, unless a record holds it
    if (body?.id && store.get(LOG_URL, body.id)) return { status: 400, message: '记录已存在' }
    const out = save(body, user, null)
    if (out.data) out.message = '新增成功'
    return out
  })
  service.route('PUT', BASE, ({ body, user }) => {
    const current = body?.id ? findMine(user, body.id) : null
    if (!current) return missing
    const out = save(body, user, current)
    if (out.data) out.message = '修改成功'
    return out
  })
  service.route('GET', `${BASE}:id`, ({ params, user }) => {
    const log = findMine(user, params.id)
    return log ? { data: decorate(log) } : missing
  })
  service.route('DELETE', `${BASE}:ids`, ({ params, user }) => {
    for (const id of params.ids.split(',').filter(Boolean)) {
      if (findMine(user, id)) store.family(LOG_URL).delete(id)
    }
    return { message: '删除成功' }
  })
  const copy = (log) => store.put(LOG_URL, { ...log, id: undefined, createTime: formatTime(now()) })
  service.route('POST', `${BASE}:ids`, ({ params, user }) => {
    const copies = params.ids.split(',').filter(Boolean).map((id) => findMine(user, id)).filter(Boolean).map(copy)
    return { data: copies.map(decorate), message: '复制成功' }
  })
  service.route('POST', `${BASE}:id/addSingleByCopy`, ({ params, user }) => {
    const log = findMine(user, params.id)
    return log ? { data: decorate(copy(log)), message: '复制成功' } : missing
  })
  service.route('PUT', `${BASE}:id/changeTime`, ({ params, query, user }) => {
    const log = findMine(user, params.id)
    if (!log) return missing
    if (!TIME.test(query.startTime || '') || !TIME.test(query.endTime || '') || query.endTime < query.startTime) {
      return { status: 400, message: '起止时间无效' }
    }
    const record = { ...log, startTime: query.startTime, endTime: query.endTime, duration: hoursBetween(query.startTime, query.endTime) }
    return { data: decorate(store.put(LOG_URL, record)), message: '修改成功' }
  })

  /** The user's logs matching the page's query fields, sorted as asked (default: newest start first). */
  function select(user, query) {
    const like = (value) => /^\(LK\)/.exec(value ?? '') ? value.slice(4) : value
    let rows = mine(user).map(decorate)
    const filters = [
      ['startTimeBeginForQuery', (log, v) => log.startTime >= v],
      ['startTimeEndForQuery', (log, v) => log.startTime <= v],
      ['endTimeBeginForQuery', (log, v) => log.endTime >= v],
      ['endTimeEndForQuery', (log, v) => log.endTime <= v],
      ['category', (log, v) => log.category === v],
      ['taskId', (log, v) => log.taskId === v],
      ['sourceType', (log, v) => log.sourceType === v],
      ['progress', (log, v) => String(log.progress ?? '').includes(like(v))],
    ]
    for (const [key, test] of filters) {
      const value = query[key]
      if (value === undefined || value === '' || like(value) === '') continue
      rows = rows.filter((log) => test(log, value))
    }
    const field = ['startTime', 'endTime', 'duration'].includes(query.sort_field) ? query.sort_field : 'startTime'
    const direction = query.sort_field && query.sort_sortType === 'ascending' ? 1 : -1
    rows.sort((a, b) => (a[field] < b[field] ? -direction : a[field] > b[field] ? direction : 0))
    return rows
  }

  service.route('GET', `${BASE}page`, ({ query, user }) => {
    const rows = select(user, query)
    const pageNum = Math.max(1, Number(query.pageNum) || 1)
    const pageSize = Math.max(1, Number(query.pageSize) || 10)
    return { data: { records: rows.slice((pageNum - 1) * pageSize, pageNum * pageSize), total: rows.length } }
  })
  service.route('GET', `${BASE}list`, ({ query, user }) => ({ data: select(user, query) }))
  service.route('GET', `${BASE}getListByTask`, ({ query, user }) => ({
    data: select(user, { taskId: query.taskId || '\u0000', sort_field: 'startTime', sort_sortType: 'ascending' }),
  }))

  // Logs that share time with [startTime, endTime): one ending exactly when the other starts does not.
  service.route('GET', `${BASE}listWithScope`, ({ query, user }) => {
    const { startTime, endTime } = query
    if (!TIME.test(startTime || '') || !TIME.test(endTime || '')) return { status: 400, message: '起止时间无效' }
    const rows = mine(user)
      .filter((log) => log.startTime < endTime && log.endTime > startTime)
      .sort((a, b) => (a.startTime < b.startTime ? -1 : a.startTime > b.startTime ? 1 : 0))
    return { data: rows.map(decorate) }
  })

  // The latest earlier log with progress: of the task when one is given, before the time, not the excluded log.
  service.route('GET', `${BASE}lastProgress`, ({ query, user }) => {
    const found = mine(user)
      .filter((log) => String(log.progress ?? '').trim() !== '')
      .filter((log) => !query.taskId || log.taskId === query.taskId)
      .filter((log) => !query.beforeTime || log.startTime < query.beforeTime)
      .filter((log) => !query.excludeId || log.id !== query.excludeId)
      .sort((a, b) => (a.startTime < b.startTime ? 1 : a.startTime > b.startTime ? -1 : 0))[0]
    return { data: found ? decorate(found) : null }
  })

  service.route('GET', `${BASE}exportExcel`, async ({ query, user }) => {
    const book = new ExcelJS.Workbook()
    const sheet = book.addWorksheet('时间日志')
    sheet.addRow(['任务名称', '开始时间', '结束时间', '类别', '用时', '进展'])
    for (const log of select(user, query)) {
      sheet.addRow([log.taskIdName, log.startTime, log.endTime, log.categoryName, log.duration, log.progress ?? ''])
    }
    const body = Buffer.from(await book.xlsx.writeBuffer())
    return {
      raw: {
        status: 200,
        headers: {
          'Content-Type': 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
          'Content-Disposition': `attachment; filename*=UTF-8''${encodeURIComponent('时间日志.xlsx')}`,
          'Content-Length': body.length,
        },
        body,
      },
    }
  })

  service.route('DELETE', `${BASE}:id/attachment/:attachmentId`, ({ params, user }) => {
    if (!findMine(user, params.id)) return missing
    const attachment = store.get(ATTACHMENT_URL, params.attachmentId)
    if (!attachment || String(attachment.entityId) !== params.id) return { status: 400, message: '附件不存在' }
    store.family(ATTACHMENT_URL).delete(params.attachmentId)
    return { message: '删除成功' }
  })

  // ---- sentences

  service.route('POST', '/pro/voicetask/nlLog/parse', ({ body, user }) => {
    const text = String(body?.text ?? '').trim()
    if (!text) return { status: 400, message: '请输入要解析的句子' }
    const categories = store.all(CATEGORY_URL)
    const tasks = store.all(TASK_URL).filter((t) => !t.userId || t.userId === ownerOf(user))
    return { data: parseSentence(text, now(), { categories, tasks }) }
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
