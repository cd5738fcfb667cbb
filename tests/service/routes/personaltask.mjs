// Tasks, their reminders, task categories and goals as the task pages use them: every record
// belongs to its user, names are filled in from the dictionaries, and the clock is the tests'.
import { randomUUID } from 'node:crypto'
import { DICTIONARIES } from '../data/dictionaries.mjs'
import { webRequire } from '../../lib/web-modules.mjs'

const TASKS = '/personaltask/task/'
const REMINDERS = '/personaltask/taskReminder/'
const CATEGORIES = '/mconfig/taskCategory/'
const GOALS = '/goal/goal/'
const DONE = ['COMPLETED', 'CANCELED']
const REMIND_LABEL = Object.fromEntries([
  ['AT_TIME', '准时'], ['BEFORE_3M', '提前3分钟'], ['BEFORE_5M', '提前5分钟'], ['BEFORE_10M', '提前10分钟'],
  ['BEFORE_15M', '提前15分钟'], ['BEFORE_30M', '提前30分钟'], ['BEFORE_1H', '提前1小时'], ['BEFORE_2H', '提前2小时'],
  ['BEFORE_1D', '提前1天'], ['BEFORE_2D', '提前2天'], ['BEFORE_3D', '提前3天'], ['BEFORE_1W', '提前1周'],
])
const LEAD_MINUTES = { BEFORE_3M: 3, BEFORE_5M: 5, BEFORE_10M: 10, BEFORE_15M: 15, BEFORE_30M: 30, BEFORE_1H: 60, BEFORE_2H: 120, BEFORE_1D: 1440, BEFORE_2D: 2880, BEFORE_3D: 4320, BEFORE_1W: 10080 }
const UNIT_MINUTES = { MINUTE: 1, HOUR: 60, DAY: 1440, WEEK: 10080 }

const pad = (n) => String(n).padStart(2, '0')
const fmt = (d) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}`
const parse = (text) => (typeof text === 'string' && text ? new Date(text.replace(' ', 'T')) : null)
const blank = (v) => v === null || v === undefined || v === ''
const labelOf = (dict, code) => DICTIONARIES[dict]?.find((i) => i.code === code)?.label ?? ''

/** Demo tasks: a week around the given moment. */
export function demoTasks(now) {
  const day = (offset, time) => {
    const d = new Date(now.getFullYear(), now.getMonth(), now.getDate() + offset)
    return `${fmt(d).slice(0, 10)} ${time}`
  }
  return [
    { id: 'task-demo-1', name: '写周报', category: 'cat-work', status: 'TO_DO', priority: 'HIGH', startTime: day(0, '14:00:00'), endTime: day(0, '15:00:00'), plannedDuration: 1 },
    { id: 'task-demo-2', name: '读书一小时', category: 'cat-life', status: 'TO_DO', priority: 'MEDIUM', startTime: day(1, '20:00:00'), endTime: day(1, '21:00:00'), plannedDuration: 1, actualDuration: 1.5 },
    { id: 'task-demo-3', name: '整理房间', category: 'cat-life', status: 'PENDING', priority: '' },
    { id: 'task-demo-4', name: '提交报销单', category: 'cat-work', status: 'TO_DO', priority: 'LOW', startTime: day(-2, '09:00:00'), endTime: day(-1, '18:00:00') },
    { id: 'task-demo-5', name: '学习英语', category: 'cat-study', status: 'IN_PROGRESS', longTermFlag: 'YES' },
  ]
}

export default function register(service) {
  const store = service.store
  const clock = () => new Date(typeof service.now === 'function' ? service.now() : Date.now())
  const own = (family, user) => store.all(family).filter((r) => r.ownerId === user?.id)
  const ownRecord = (family, id, user) => {
    const record = store.get(family, id)
    return record && record.ownerId === user?.id ? record : null
  }
  const missing = () => ({ status: 400, message: '记录不存在' })
  let sequence = 0

  function withNames(task, user) {
    const category = task.category ? store.get(CATEGORIES, task.category) : null
    const parent = task.parentId ? ownRecord(TASKS, task.parentId, user) : null
    const children = own(TASKS, user).filter((t) => t.parentId === task.id)
    const reminders = own(REMINDERS, user).filter((r) => r.taskId === task.id)
    return {
      ...task,
      categoryName: category?.name ?? '',
      statusName: labelOf('TaskStatus', task.status),
      priorityName: labelOf('TaskPriority', task.priority),
      priorityWeight: { HIGH: 3, MEDIUM: 2, LOW: 1 }[task.priority] ?? 0,
      recurrenceRuleName: labelOf('RecurringRule', task.recurrenceRule),
      recurrenceEndTypeName: labelOf('RecurringEndType', task.recurrenceEndType),
      parentIdName: parent?.name ?? '',
      childrenCount: children.length,
      handledChildrenCount: children.filter((c) => DONE.includes(c.status)).length,
      remindFlag: reminders.length ? 'YES' : 'NO',
      attachmentCount: task.attachmentCount ?? 0,
    }
  }

  function remindTime(task, reminder) {
    const start = parse(task.startTime)
    if (!start) return null
    let base = start
    if (reminder.atTime) {
      const [h, m] = reminder.atTime.split(':').map(Number)
      base = new Date(start.getFullYear(), start.getMonth(), start.getDate(), h, m)
    }
    const lead = reminder.remindType === 'CUSTOM'
      ? Number(reminder.remindLeadValue) * (UNIT_MINUTES[reminder.remindLeadUnit] || 0)
      : (LEAD_MINUTES[reminder.remindType] ?? 0)
    return fmt(new Date(base.getTime() - lead * 60000))
  }

  function syncReminders(task, list, user) {
    for (const old of own(REMINDERS, user).filter((r) => r.taskId === task.id)) store.family(REMINDERS).delete(old.id)
    for (const item of Array.isArray(list) ? list : []) {
      const at = remindTime(task, item)
      store.put(REMINDERS, {
        id: randomUUID(),
        ownerId: user.id,
        taskId: task.id,
        remindType: item.remindType,
        remindLeadValue: item.remindLeadValue ?? null,
        remindLeadUnit: item.remindLeadUnit ?? null,
        atTime: item.atTime ?? null,
        remindTime: at,
        remindTypeName: REMIND_LABEL[item.remindType] ?? '',
        remindStatus: at && parse(at) <= clock() ? 'EXPIRED' : 'PENDING',
      })
    }
  }

  // A record the forms may save: a name, a status, an end not before its start.
  function problemOf(body) {
    if (!body || typeof body !== 'object') return '请求内容无效'
    if (blank(body.name) || String(body.name).trim() === '') return '【名称】不能为空'
    if (blank(body.status)) return '【状态】不能为空'
    const start = parse(body.startTime)
    const end = parse(body.endTime)
    if (start && end && end < start) return '结束时间不能早于开始时间'
    if (body.recurringFlag === 'YES' && (blank(body.recurrenceRule) || blank(body.recurrenceEndType))) return '请完善重复规则与终止类型'
    return ''
  }

  const STORED_ONLY = ['categoryName', 'statusName', 'priorityName', 'priorityWeight', 'recurrenceRuleName', 'recurrenceEndTypeName', 'parentIdName', 'childrenCount', 'handledChildrenCount', 'remindFlag', 'reminderList']
  const strip = (body) => Object.fromEntries(Object.entries(body).filter(([k]) => !STORED_ONLY.includes(k)))

  service.onReset(() => {
    sequence = 0
  })
  /** Seeds tasks (and categories, goals) for a user: tests call it with their own fixtures. */
  service.seedTasks = (user, tasks, { categories, goals } = {}) => {
    for (const c of categories ?? [{ id: 'cat-work', name: '工作' }, { id: 'cat-life', name: '生活' }, { id: 'cat-study', name: '学习' }]) {
      store.put(CATEGORIES, { ...c, ownerId: user.id })
    }
    for (const g of goals ?? []) store.put(GOALS, { status: 'IN_PROGRESS', ...g, ownerId: user.id })
    for (const t of tasks) {
      sequence += 1
      store.put(TASKS, {
        status: 'PENDING', longTermFlag: 'NO', recurringFlag: 'NO', topFlag: 'NO', createTime: fmt(clock()),
        code: `T${String(sequence).padStart(4, '0')}`, ...t, ownerId: user.id,
      })
    }
  }

  const route = (method, path, handler) => service.route(method, `/pro${path}`, handler)

  // Categories and goals the forms read.
  route('GET', `${CATEGORIES}list`, ({ user }) => ({ data: own(CATEGORIES, user) }))
  route('GET', `${GOALS}list`, ({ user }) => ({ data: own(GOALS, user) }))
  route('GET', `${GOALS}page`, ({ user, query }) => {
    const rows = own(GOALS, user).filter((g) => !query.name || String(g.name).includes(String(query.name).replace(/^\(LK\)/, '')))
    const size = Number(query.pageSize) || 10
    const num = Number(query.pageNum) || 1
    return { data: { records: rows.slice((num - 1) * size, num * size), total: rows.length } }
  })
  route('GET', `${GOALS}:id`, ({ user, params }) => {
    const goal = ownRecord(GOALS, params.id, user)
    return goal ? { data: goal } : missing()
  })

  // The task record.
  route('GET', `${TASKS}init`, () => ({
    data: {
      id: randomUUID(), status: 'PENDING', priority: '', longTermFlag: 'NO', recurringFlag: 'NO', recurrenceRule: '',
      recurrenceEndType: '', recurrenceEndCount: 1, recurrenceExecuteCount: 0, plannedDuration: 0, topFlag: 'NO',
    },
  }))
  route('GET', `${TASKS}:id`, ({ user, params }) => {
    const task = ownRecord(TASKS, params.id, user)
    return task ? { data: withNames(task, user) } : missing()
  })
  route('POST', TASKS, ({ user, body }) => {
    const problem = problemOf(body)
    if (problem) return { status: 400, message: problem }
    sequence += 1
    const id = blank(body.id) || store.get(TASKS, body.id) ? randomUUID() : String(body.id)
    const task = store.put(TASKS, {
      ...strip(body), id, ownerId: user.id, createTime: fmt(clock()), code: `T${String(sequence).padStart(4, '0')}`,
      topFlag: body.topFlag ?? 'NO',
    })
    syncReminders(task, body.reminderList, user)
    return { data: withNames(task, user), message: '新增成功' }
  })
  route('PUT', TASKS, ({ user, body }) => {
    const current = body && ownRecord(TASKS, body.id, user)
    if (!current) return missing()
    const problem = problemOf(body)
    if (problem) return { status: 400, message: problem }
    const task = store.put(TASKS, { ...current, ...strip(body), ownerId: user.id, code: current.code, updateTime: fmt(clock()) })
    return { data: withNames(task, user), message: '修改成功' }
  })
  route('DELETE', `${TASKS}:ids`, ({ user, params }) => {
    const ids = params.ids.split(',').filter(Boolean)
    const gone = new Set()
    const removeTree = (id) => {
      if (!ownRecord(TASKS, id, user) || gone.has(id)) return
      gone.add(id)
      for (const child of own(TASKS, user).filter((t) => t.parentId === id)) removeTree(child.id)
    }
    ids.forEach(removeTree)
    if (!gone.size) return missing()
    for (const id of gone) store.family(TASKS).delete(id)
    return { message: '删除成功' }
  })

  const listed = (user, filter = () => true) => own(TASKS, user).filter(filter).map((t) => withNames(t, user))
  const containsText = (value, raw) => {
    const m = /^\((\w+)\)(.*)$/s.exec(String(raw))
    const op = m ? m[1] : 'EQ'
    const text = m ? m[2] : String(raw)
    if (text === '') return true
    if (op === 'LK') return String(value ?? '').includes(text)
    if (op === 'IN') return text.split(',').includes(String(value ?? ''))
    return text.split(',').includes(String(value ?? ''))
  }
  const FIELD_FILTERS = ['name', 'code', 'category', 'status', 'priority', 'goalId', 'parentId', 'longTermFlag']
  function pageFilter(query) {
    return (t) => {
      for (const key of FIELD_FILTERS) if (!blank(query[key]) && !containsText(t[key], query[key])) return false
      const within = (value, from, to) => (blank(from) || (value && value >= from)) && (blank(to) || (value && value <= to))
      return within(t.startTime, query.startTimeBeginForQuery, query.startTimeEndForQuery) && within(t.endTime, query.endTimeBeginForQuery, query.endTimeEndForQuery)
    }
  }
  function sorted(rows, query) {
    const field = query.sort_field || query.sort || 'createTime'
    const desc = /desc/i.test(query.sort_sortType || query.order || 'desc')
    const key = (r) => r[field] ?? ''
    return [...rows].sort((a, b) => {
      const x = key(a)
      const y = key(b)
      const cmp = typeof x === 'number' && typeof y === 'number' ? x - y : String(x).localeCompare(String(y))
      return desc ? -cmp : cmp
    })
  }
  route('GET', `${TASKS}page`, ({ user, query }) => {
    const rows = sorted(listed(user, pageFilter(query)), query)
    const size = Math.max(1, Number(query.pageSize) || 10)
    const num = Math.max(1, Number(query.pageNum) || 1)
    return { data: { records: rows.slice((num - 1) * size, num * size), total: rows.length } }
  })
  route('GET', `${TASKS}list`, ({ user, query }) => ({ data: listed(user, pageFilter(query)) }))
  route('GET', `${TASKS}listWithChildren`, ({ user }) => ({ data: listed(user) }))
  route('GET', `${TASKS}getCollectionBoxList`, ({ user }) => ({ data: listed(user, (t) => blank(t.startTime) && blank(t.endTime) && t.longTermFlag !== 'YES' && !DONE.includes(t.status)) }))
  route('GET', `${TASKS}getLongTermList`, ({ user }) => ({ data: listed(user, (t) => t.longTermFlag === 'YES') }))
  route('GET', `${TASKS}getNewestTaskList`, ({ user }) => ({
    data: sorted(listed(user), { sort: 'updateTime' }).sort((a, b) => String(b.updateTime || b.createTime).localeCompare(String(a.updateTime || a.createTime))).slice(0, 10),
  }))
  route('GET', `${TASKS}searchForReference`, ({ user, query }) => {
    const keyword = String(query.keyword ?? '').trim()
    return { data: keyword ? listed(user, (t) => String(t.name).includes(keyword)).slice(0, 20) : [] }
  })
  route('GET', `${TASKS}search`, ({ user, query }) => {
    const keyword = String(query.keyword ?? '').trim()
    const limit = Number(query.limit) || 30
    return { data: keyword ? listed(user, (t) => String(t.name).includes(keyword) || String(t.code).includes(keyword)).slice(0, limit) : [] }
  })
  route('GET', `${TASKS}:id/getChildren`, ({ user, params }) => ({ data: listed(user, (t) => t.parentId === params.id) }))

  const update = (user, id, change, message) => {
    const current = ownRecord(TASKS, id, user)
    if (!current) return missing()
    const task = store.put(TASKS, { ...current, ...change, updateTime: fmt(clock()) })
    return { data: withNames(task, user), message }
  }
  const STATUSES = DICTIONARIES.TaskStatus.map((i) => i.code)
  route('PUT', `${TASKS}:id/changeStatus`, ({ user, params, query }) =>
    STATUSES.includes(query.status) ? update(user, params.id, { status: query.status }, '修改成功') : { status: 400, message: '状态无效' })
  route('PUT', `${TASKS}:id/priority`, ({ user, params, query }) => update(user, params.id, { priority: query.priority ?? '' }, '修改成功'))
  route('PUT', `${TASKS}:id/top`, ({ user, params, query }) => update(user, params.id, { topFlag: query.topFlag === 'YES' ? 'YES' : 'NO' }, '修改成功'))
  route('PUT', `${TASKS}:id/changeTime`, ({ user, params, query }) => {
    const start = parse(query.startTime)
    const end = parse(query.endTime)
    if (start && end && end < start) return { status: 400, message: '结束时间不能早于开始时间' }
    return update(user, params.id, { startTime: query.startTime || '', endTime: query.endTime || '' }, '修改成功')
  })
  route('PUT', `${TASKS}:id/updatePlannedDuration`, ({ user, params, query }) => update(user, params.id, { plannedDuration: Number(query.plannedDuration) || 0 }, '修改成功'))
  route('PUT', `${TASKS}:id/goal`, ({ user, params, query }) => update(user, params.id, { goalId: query.goalId || '' }, '修改成功'))
  route('PUT', `${TASKS}reorder`, ({ user, body }) => {
    for (const item of Array.isArray(body) ? body : []) {
      const current = ownRecord(TASKS, item.id, user)
      if (current) store.put(TASKS, { ...current, orderNo: item.orderNo ?? current.orderNo })
    }
    return { message: '排序成功' }
  })
  route('DELETE', `${TASKS}:id/discardAttachment`, () => ({ message: '' }))

  // Excel template, import and export: a real workbook, so a page can tell it is one.
  const XLSX = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet'
  async function workbook(rows) {
    const ExcelJS = webRequire('exceljs')
    const book = new ExcelJS.Workbook()
    const sheet = book.addWorksheet('任务')
    sheet.addRow(['名称', '编码', '状态', '开始时间', '结束时间'])
    for (const r of rows) sheet.addRow([r.name, r.code, r.statusName, r.startTime || '', r.endTime || ''])
    return Buffer.from(await book.xlsx.writeBuffer())
  }
  const download = async (rows, name) => ({
    raw: {
      status: 200,
      headers: { 'Content-Type': XLSX, 'Content-Disposition': `attachment; filename*=UTF-8''${encodeURIComponent(name)}` },
      body: await workbook(rows),
    },
  })
  route('GET', `${TASKS}exportExcel`, ({ user, query }) => download(listed(user, pageFilter(query)), '任务.xlsx'))
  route('GET', `${TASKS}downloadImportTemplate`, () => download([], '任务导入模板.xlsx'))
  route('POST', `${TASKS}importExcel`, ({ body }) => (body ? { message: '导入成功' } : { status: 400, message: '未收到文件' }))

  // Reminders.
  route('GET', `${REMINDERS}listByTask/:taskId`, ({ user, params }) => ({ data: own(REMINDERS, user).filter((r) => r.taskId === params.taskId) }))
  route('POST', `${REMINDERS}sync/:taskId`, ({ user, params, body }) => {
    const task = ownRecord(TASKS, params.taskId, user)
    if (!task) return missing()
    if (!Array.isArray(body)) return { status: 400, message: '请求内容无效' }
    syncReminders(task, body, user)
    return { message: '保存成功' }
  })
  route('DELETE', `${REMINDERS}:id`, ({ user, params }) => {
    if (!ownRecord(REMINDERS, params.id, user)) return missing()
    store.family(REMINDERS).delete(params.id)
    return { message: '删除成功' }
  })
}
