// Tasks: the lists the task views load, the one-field changes of rows and calendars, subtasks,
// reminders sent with a new task, and the names and figures the service fills in (category and
// status names, subtask counters, actual hours from the time logs, reminder and attachment marks);
// and for the task pages' browser tests, a way to seed a user's tasks, categories and goals at once.
import { Refusal } from '../records.mjs'
import { groupedPerUser, keptPerUser } from '../kept.mjs'
import { formatDateTime, parseDateTime } from '../clock.mjs'
import { addDays, dayStart, hoursOf, hoursWithin, mondayOf, round2 } from '../stats.mjs'
import { excelAnswer, uploadedSheetRows } from '../excel.mjs'
import { taskDraftsFromRows } from '../task-import.mjs'
import { TASK, TASK_CATEGORY, TASK_LOG, TASK_REMINDER, TASK_STATUS, TASK_STATUS_LABEL } from './01-personal-records.mjs'

const PRIORITY_LABEL = { HIGH: '高', MEDIUM: '中', LOW: '低' }
const DONE = new Set(['COMPLETED', 'CANCELED'])

/** Status of a task from its times and now (both local texts compare as text). */
export function statusByTime(startTime, endTime, nowText) {
  if (!startTime && !endTime) return 'PENDING'
  if (endTime) {
    if (endTime > nowText) return startTime && startTime < nowText ? 'IN_PROGRESS' : 'TO_DO'
    return 'EXPIRED'
  }
  return startTime < nowText ? 'IN_PROGRESS' : 'TO_DO'
}

// A task code: "T", the day the task was created (YYYYMMDD) and its number among that day's codes,
// three digits or more ("T20261214001").
const TASK_CODE = /^(T\d{8})(\d{3,})$/

/**
 * The codes each owner's tasks hold, with the highest number of each day: what numbering a new
 * task needs, without reading every task of the owner for each one. An owner's entry is read from
 * the tasks once and then kept while the tasks change only by the new tasks it numbered itself (an
 * import of thousands of rows numbers each in turn); any other change to the tasks (a modify, a
 * removal, a rollback, seeded rows) has it read again.
 */
function taskCodeIndex(service, tasks) {
  const note = (entry, code) => {
    entry.taken.add(code)
    const m = TASK_CODE.exec(code ?? '')
    if (m) entry.last.set(m[1], Math.max(entry.last.get(m[1]) ?? 0, Number(m[2])))
  }
  const entries = keptPerUser(service, TASK, (user) => {
    const entry = { taken: new Set(), last: new Map() }
    for (const task of tasks.all(user)) note(entry, task.code)
    return entry
  })
  let numbering = null
  return {
    /** The code a new task of the owner gets: its own when no other task has it, else the day's next. */
    codeFor(code, ctx) {
      const entry = entries.get(ctx.user)
      numbering = { user: ctx.user, entry, stamp: entries.stamp() }
      if (code && !entry.taken.has(code)) return code
      const prefix = `T${formatDateTime(ctx.now).slice(0, 10).replace(/-/g, '')}`
      return `${prefix}${String((entry.last.get(prefix) ?? 0) + 1).padStart(3, '0')}`
    },
    /**
     * The new task numbered last is stored: its code is taken, and that write is the index's own
     * (the other entries, which may see that task too, are read again when asked for).
     */
    stored(task) {
      const last = numbering
      numbering = null
      if (!last) return
      note(last.entry, task.code)
      entries.followed(last.user, last.stamp, last.entry)
    },
  }
}

function registerTasks(service) {
  const { records } = service
  const tasks = records.type(TASK)
  const logs = () => records.type(TASK_LOG)
  const reminders = () => records.type(TASK_REMINDER)
  const attachments = () => records.type('/support/attachment/')

  const codes = taskCodeIndex(service, tasks)
  // What a task's names are read from, grouped by the task they belong to (see kept.mjs).
  const grouped = (family, rowsOf, keyOf) => groupedPerUser(service, family, rowsOf, keyOf)
  const childrenOf = grouped(
    TASK,
    (user) => tasks.all(user),
    (t) => t.parentId,
  )
  const logsOf = grouped(
    TASK_LOG,
    (user) => logs().all(user),
    (l) => l.taskId,
  )
  const remindersOf = grouped(
    TASK_REMINDER,
    (user) => reminders().all(user),
    (r) => r.taskId,
  )
  // a task's parent and category, looked up among the records read once per answer
  const taskById = grouped(
    TASK,
    (user) => tasks.all(user),
    (t) => t.id,
  )
  const categoryById = grouped(
    TASK_CATEGORY,
    (user) => records.type(TASK_CATEGORY).all(user),
    (c) => c.id,
  )
  const attachmentsOf = grouped(
    '/support/attachment/',
    (user) => attachments().all(user),
    (a) => a.entityId,
  )

  records.define(TASK, {
    shown: (task, ctx) => {
      // A task not stored yet (the defaults, a body being checked: only the names' keys are asked
      // of it) has no subtasks, logs, reminders or attachments to read.
      const stored = Boolean(task.id)
      const children = stored ? childrenOf(ctx.user, task.id) : []
      const parent = task.parentId ? (taskById(ctx.user, task.parentId)[0] ?? null) : null
      const taskLogs = stored ? logsOf(ctx.user, task.id) : []
      return {
        categoryName: task.category ? (categoryById(ctx.user, task.category)[0]?.name ?? '') : '',
        statusName: TASK_STATUS_LABEL[task.status] ?? '',
        priorityName: PRIORITY_LABEL[task.priority] ?? '',
        parentIdName: parent?.name ?? '',
        childrenCount: children.length,
        handledChildrenCount: children.filter((c) => DONE.has(c.status)).length,
        actualDuration: round2(taskLogs.reduce((sum, l) => sum + hoursOf(l), 0)),
        remindFlag: stored && remindersOf(ctx.user, task.id).length > 0 ? 'YES' : 'NO',
        attachmentCount: stored ? attachmentsOf(ctx.user, task.id).length : 0,
      }
    },
    beforeSave: (task, ctx, previous) => {
      if (task.startTime && task.endTime && task.endTime < task.startTime) throw new Refusal('结束时间不能早于开始时间')
      if (task.parentId && task.parentId === task.id) throw new Refusal('任务不能作为自己的上级任务')
      const { reminderList, ...rest } = task
      // The code is the service's: a stored task keeps its own; a new one (also a copy) gets the
      // next free one unless it arrives with a code no other task of the owner has (seeded data).
      if (previous) rest.code = previous.code
      else rest.code = codes.codeFor(rest.code, ctx)
      if (Array.isArray(reminderList)) pendingReminders.set(task.id || '', reminderList)
      return rest
    },
    afterSave: (task, ctx, previous) => {
      if (!previous) codes.stored(task)
    },
    afterRemove: (id, ctx) => {
      for (const r of reminders()
        .all(ctx.user)
        .filter((x) => x.taskId === id))
        reminders().remove(r.id, ctx.user)
      // a task goes with all its subtasks (each removal reaches its own children in turn)
      for (const child of tasks.all(ctx.user).filter((t) => t.parentId === id)) tasks.remove(child.id, ctx.user)
    },
  })

  // Reminder drafts travel with a new task; they are stored once the task has its id.
  const pendingReminders = new Map()
  const showAll = (rows, user) => rows.map((t) => tasks.show(t, user))
  const list = (rows, user) => ({ data: showAll(rows, user) })

  service.route('POST', `/pro${TASK}`, ({ body, user }) => {
    pendingReminders.clear()
    const record = body && typeof body === 'object' && !Array.isArray(body) ? { ...body, code: '' } : body
    const saved = tasks.insert(record, user, { keepId: true })
    for (const draft of pendingReminders.get(body?.id || '') || pendingReminders.get('') || []) {
      const { id, ownerId, ...fields } = draft
      reminders().insert({ ...fields, taskId: saved.id }, user)
    }
    pendingReminders.clear()
    return { data: tasks.show(saved, user), message: '新增成功' }
  })

  service.route('GET', `/pro${TASK}listWithChildren`, ({ query, user }) => list(tasks.query(query, user), user))
  service.route('GET', `/pro${TASK}listWithScope`, ({ query, user }) => list(tasks.query(query, user), user))
  service.route('GET', `/pro${TASK}listWithStatus`, ({ query, user }) =>
    list(tasks.query({ status: query.status ?? '' }, user), user),
  )
  service.route('GET', `/pro${TASK}getCollectionBoxList`, ({ user }) =>
    list(
      tasks.all(user).filter((t) => !t.startTime && !t.endTime && t.longTermFlag !== 'YES' && !DONE.has(t.status)),
      user,
    ),
  )
  service.route('GET', `/pro${TASK}getLongTermList`, ({ user }) =>
    list(tasks.query({ longTermFlag: 'YES' }, user), user),
  )
  service.route('GET', `/pro${TASK}getNewestTaskList`, ({ user }) =>
    list(tasks.query({ orderBy: 'createTime', order: 'desc' }, user).slice(0, 10), user),
  )
  const search = ({ query, user }) => {
    const keyword = String(query.keyword ?? '')
      .trim()
      .toLowerCase()
    const limit = Math.max(1, Number(query.limit) || 30)
    const rows = tasks.query({ orderBy: 'createTime', order: 'desc' }, user).filter(
      (t) =>
        !keyword ||
        String(t.name).toLowerCase().includes(keyword) ||
        String(t.code ?? '')
          .toLowerCase()
          .includes(keyword),
    )
    return list(rows.slice(0, limit), user)
  }
  service.route('GET', `/pro${TASK}searchForReference`, search)
  service.route('GET', `/pro${TASK}search`, search)
  service.route('GET', `/pro${TASK}:id/getChildren`, ({ params, user }) =>
    list(tasks.query({ parentId: params.id }, user), user),
  )

  /** One-field changes by id: the record as saved, or the envelope's refusal. */
  const change = (name, fieldsOf, message = '操作成功') =>
    service.route('PUT', `/pro${TASK}:id/${name}`, ({ params, query, user }) => {
      const current = tasks.get(params.id, user)
      if (!current) return { status: 400, message: '记录不存在' }
      const saved = tasks.update(params.id, fieldsOf(query, current, user), user)
      return { data: tasks.show(saved, user), message }
    })
  change('changeStatus', (q) => {
    if (!TASK_STATUS.includes(q.status)) throw new Refusal('【status】取值无效')
    return { status: q.status }
  })
  change('priority', (q) => ({ priority: q.priority ?? '' }))
  change('top', (q) => ({ topFlag: q.topFlag === 'YES' || q.topFlag === 'true' ? 'YES' : 'NO' }))
  const timeChange = (q, current) => {
    const changes = { startTime: q.startTime ?? '', endTime: q.endTime ?? '' }
    // a task in a finished or paused state keeps it; others follow their new times
    if (!['COMPLETED', 'CANCELED', 'PAUSED'].includes(current.status)) {
      changes.status = statusByTime(changes.startTime, changes.endTime, service.clock.text())
    }
    return changes
  }
  change('changeTime', timeChange)
  change('assign', timeChange)
  change('updatePlannedDuration', (q) => {
    const hours = Number(q.plannedDuration)
    if (!Number.isFinite(hours) || hours < 0) throw new Refusal('【plannedDuration】必须是不小于 0 的数字')
    return { plannedDuration: hours }
  })
  // A task's goal (one or many at once) is settled by goal.mjs, which knows what a goal accepts.
  service.route('PUT', `/pro${TASK}reorder`, ({ body, user }) => {
    const rows = Array.isArray(body) ? body : []
    rows.forEach((row, i) => {
      const id = typeof row === 'object' ? row.id : row
      const orderNo =
        typeof row === 'object' && row.orderNo != null ? String(row.orderNo) : String(i + 1).padStart(4, '0')
      tasks.update(id, { orderNo }, user)
    })
    return { message: '排序已保存' }
  })
  service.route('DELETE', `/pro${TASK}:id/discardAttachment`, ({ params, user }) => {
    // Only a record never saved loses its files: a saved task keeps them.
    if (tasks.get(params.id, user)) return { data: 0 }
    const orphans = attachments()
      .all(user)
      .filter((a) => a.entityId === params.id)
    for (const a of orphans) attachments().remove(a.id, user)
    return { data: orphans.length }
  })
  service.route('DELETE', `/pro${TASK}:id/attachment/:attachmentId`, ({ params, user }) => {
    const a = attachments().get(params.attachmentId, user)
    if (!a || a.entityId !== params.id) return { status: 400, message: '记录不存在' }
    attachments().remove(a.id, user)
    return { message: '删除成功' }
  })

  // The week of a date: [Monday 00:00, next Monday 00:00) and its tasks (those whose interval
  // meets the week; a task with one time only by that time).
  const weekOf = (date) => {
    const day = dayStart(date || service.clock.now())
    if (!day) throw new Refusal('【date】不是有效的日期')
    const from = mondayOf(day)
    return { from, to: addDays(from, 7), fromText: formatDateTime(from), toText: formatDateTime(addDays(from, 7)) }
  }
  const weekTasks = (user, week) => tasks.query({ startTime: week.fromText, endTime: week.toText }, user)
  const withWeekHours = (task, user, week) => ({
    ...tasks.show(task, user),
    weekActualDuration: round2(logsOf(user, task.id).reduce((sum, l) => sum + hoursWithin(l, week.from, week.to), 0)),
  })
  service.route('GET', `/pro${TASK}listByWeek`, ({ query, user }) => {
    const week = weekOf(query.date)
    return { data: weekTasks(user, week).map((t) => withWeekHours(t, user, week)) }
  })
  service.route('GET', `/pro${TASK}listExtraByWeek`, ({ query, user }) => {
    const week = weekOf(query.date)
    const planned = new Set(weekTasks(user, week).map((t) => t.id))
    const logged = new Set(
      logs()
        .all(user)
        .filter((l) => l.taskId && hoursWithin(l, week.from, week.to) > 0)
        .map((l) => l.taskId),
    )
    const extra = [...logged]
      .filter((id) => !planned.has(id))
      .map((id) => taskById(user, id)[0])
      .filter(Boolean)
    return { data: extra.map((t) => withWeekHours(t, user, week)) }
  })
  service.route('GET', `/pro${TASK}weekSummary`, ({ query, user }) => {
    const week = weekOf(query.date)
    const rows = weekTasks(user, week).map((t) => withWeekHours(t, user, week))
    const categoryPlanned = {}
    const categoryActual = {}
    for (const row of rows) {
      const name = row.categoryName || '未分类'
      categoryPlanned[name] = round2((categoryPlanned[name] || 0) + (Number(row.plannedDuration) || 0))
      categoryActual[name] = round2((categoryActual[name] || 0) + row.weekActualDuration)
    }
    return {
      data: {
        plannedTotal: round2(rows.reduce((sum, r) => sum + (Number(r.plannedDuration) || 0), 0)),
        actualTotal: round2(rows.reduce((sum, r) => sum + r.weekActualDuration, 0)),
        categoryPlanned,
        categoryActual,
      },
    }
  })
  const open = (t) => !DONE.has(t.status)
  const shifted = (text, days) => (text ? formatDateTime(addDays(parseDateTime(text), days)) : text)
  const moveTasks = (user, rows, days) => {
    for (const t of rows) {
      const startTime = shifted(t.startTime, days)
      const endTime = shifted(t.endTime, days)
      const changes = { startTime, endTime }
      if (t.status !== 'PAUSED') changes.status = statusByTime(startTime, endTime, service.clock.text())
      tasks.update(t.id, changes, user)
    }
    return { data: rows.length, message: `已处理 ${rows.length} 个任务` }
  }
  // A task belongs to the week its start (else its end) falls in, so that a move never takes a
  // task twice.
  const startsIn = (t, week) => {
    const at = t.startTime || t.endTime
    return at >= week.fromText && at < week.toText
  }
  service.route('PUT', `/pro${TASK}completeThisWeek`, ({ query, user }) => {
    const week = weekOf(query.date)
    const rows = weekTasks(user, week).filter((t) => t.status === 'TO_DO' || t.status === 'IN_PROGRESS')
    for (const t of rows) tasks.update(t.id, { status: 'COMPLETED' }, user)
    return { data: rows.length, message: `已完成 ${rows.length} 个任务` }
  })
  service.route('PUT', `/pro${TASK}pullToThisWeek`, ({ query, user }) => {
    const week = weekOf(query.date)
    const previous = { fromText: formatDateTime(addDays(week.from, -7)), toText: week.fromText }
    return moveTasks(
      user,
      tasks.all(user).filter((t) => open(t) && startsIn(t, previous)),
      7,
    )
  })
  service.route('PUT', `/pro${TASK}delayToNextWeek`, ({ query, user }) => {
    const week = weekOf(query.date)
    return moveTasks(
      user,
      tasks.all(user).filter((t) => open(t) && startsIn(t, week)),
      7,
    )
  })

  // Spreadsheets: export of the listed tasks, the import template, and the import itself.
  const SHEET = [
    ['任务名称', 'name', 30],
    ['任务类别', 'categoryName', 14],
    ['任务状态', 'statusName', 10],
    ['优先级', 'priorityName', 8],
    ['开始时间', 'startTime', 20],
    ['结束时间', 'endTime', 20],
    ['计划时长', 'plannedDuration', 10],
    ['备注', 'remark', 40],
  ]
  service.route('GET', `/pro${TASK}exportExcel`, ({ query, user }) =>
    excelAnswer('任务', service.clock.now(), SHEET, showAll(tasks.query(query, user), user)),
  )
  service.route('GET', `/pro${TASK}downloadImportTemplate`, () =>
    excelAnswer('任务导入模板', service.clock.now(), SHEET, []),
  )
  service.route(
    'POST',
    `/pro${TASK}importExcel`,
    ({ prepared, user }) => {
      const { rows, refusal } = prepared
      if (refusal) return refusal
      const categories = records.type(TASK_CATEGORY).all(user)
      const codeOf = (labels, label) => Object.entries(labels).find(([, text]) => text === label)?.[0]
      // Every line is read and checked before any is stored: an import is all or nothing.
      const drafts = taskDraftsFromRows(rows, {
        lookups: {
          category: (name) => categories.find((c) => c.name === name)?.id,
          status: (label) => codeOf(TASK_STATUS_LABEL, label),
          priority: (label) => codeOf(PRIORITY_LABEL, label),
        },
        statusByTime: (start, end) => statusByTime(start, end, service.clock.text()),
      })
      drafts.forEach((draft, i) => {
        const problem = tasks.check({ ...draft })
        if (problem) throw new Refusal(`第 ${i + 1} 条任务：${problem}`)
      })
      for (const draft of drafts) tasks.insert(draft, user)
      return { data: drafts.length, message: `成功导入 ${drafts.length} 条任务` }
    },
    { prepare: ({ body }) => uploadedSheetRows(body, '导入文件只能是xls、xlsx格式') },
  )

  // Calendar file of the user's scheduled tasks.
  service.route('GET', `/pro${TASK}exportIcs`, ({ user }) => {
    const stamp = (text) => text.replace(/[-: ]/g, '').replace(/^(\d{8})(\d{6})$/, '$1T$2')
    const escape = (text) =>
      String(text ?? '')
        .replace(/[\\;,]/g, (c) => `\\${c}`)
        .replace(/\r?\n/g, '\\n')
    const lines = ['BEGIN:VCALENDAR', 'VERSION:2.0', 'PRODID:-//Orvela//Tasks//ZH']
    for (const t of tasks.all(user).filter((x) => x.startTime || x.endTime)) {
      lines.push(
        'BEGIN:VEVENT',
        `UID:${t.id}@orvela`,
        `DTSTART;TZID=Asia/Shanghai:${stamp(t.startTime || t.endTime)}`,
        `DTEND;TZID=Asia/Shanghai:${stamp(t.endTime || t.startTime)}`,
        `SUMMARY:${escape(t.name)}`,
        ...(t.remark ? [`DESCRIPTION:${escape(t.remark)}`] : []),
        'END:VEVENT',
      )
    }
    lines.push('END:VCALENDAR')
    return {
      raw: {
        status: 200,
        headers: {
          'Content-Type': 'text/calendar; charset=utf-8',
          'Content-Disposition': `attachment; filename*=UTF-8''${encodeURIComponent('Orvela任务.ics')}`,
        },
        body: lines.join('\r\n') + '\r\n',
      },
    }
  })

  // Reminders of one task, replaced as a whole by the live reminder card.
  service.route('GET', `/pro${TASK_REMINDER}listByTask/:taskId`, ({ params, user }) => ({
    data: reminders().query({ taskId: params.taskId }, user),
  }))
  service.route('POST', `/pro${TASK_REMINDER}sync/:taskId`, ({ params, body, user }) => {
    if (!tasks.get(params.taskId, user)) return { status: 400, message: '记录不存在' }
    const drafts = Array.isArray(body) ? body : []
    for (const d of drafts) {
      const problem = reminders().check({ ...d, taskId: params.taskId })
      if (problem) throw new Refusal(problem)
    }
    for (const r of reminders()
      .all(user)
      .filter((x) => x.taskId === params.taskId))
      reminders().remove(r.id, user)
    const saved = drafts.map(({ id, ownerId, ...d }) => reminders().insert({ ...d, taskId: params.taskId }, user))
    return { data: saved, message: '提醒已保存' }
  })
}

function registerTaskSeeding(service) {
  /** Seeds records for a user (the demo account's categories when none are given). */
  service.seedTasks = (user, tasks, { categories, goals } = {}) => {
    const { records } = service
    for (const c of categories ?? [
      { id: 'cat-work', name: '工作' },
      { id: 'cat-life', name: '生活' },
      { id: 'cat-study', name: '学习' },
    ]) {
      records.type('/mconfig/taskCategory/').insert(c, user, { keepId: true })
    }
    for (const g of goals ?? [])
      records.type('/goal/goal/').insert({ status: 'IN_PROGRESS', ...g }, user, { keepId: true })
    for (const t of tasks)
      records.type('/personaltask/task/').insert({ status: 'PENDING', ...t }, user, { keepId: true })
  }
}

export default function register(service) {
  registerTasks(service)
  registerTaskSeeding(service)
}
