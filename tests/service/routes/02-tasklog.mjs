// Time logs: per task, by interval (the overlap check and the calendars), the last progress
// written, time changes by drag, the hours derived from the interval, the linked task completed
// or created on save, and the Excel export.
import { parseDateTime } from '../clock.mjs'
import { Refusal } from '../records.mjs'
import { round2 } from '../stats.mjs'
import { excelAnswer } from '../excel.mjs'
import { TASK, TASK_LOG } from './01-personal-records.mjs'

const truthy = (v) => v === true || v === 'true' || v === 'YES'

/** Hours between two local texts, two decimals; 0 when either is missing or the end is earlier. */
export function hoursBetween(startTime, endTime) {
  const s = parseDateTime(startTime)
  const e = parseDateTime(endTime)
  return s && e && e > s ? round2((e - s) / 3600000) : 0
}

export default function register(service) {
  const { records } = service
  const logs = records.type(TASK_LOG)
  const tasks = () => records.type(TASK)

  records.define(TASK_LOG, {
    beforeSave: (log, ctx) => {
      if (log.endTime < log.startTime) throw new Refusal('结束时间不能早于开始时间')
      const out = { ...log }
      if (out.duration === undefined || out.duration === null || out.duration === '') out.duration = hoursBetween(out.startTime, out.endTime)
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
    data: showAll(query.taskId ? logs.query({ taskId: query.taskId, orderBy: 'startTime', order: 'desc' }, user) : [], user),
  }))
  service.route('GET', `/pro${TASK_LOG}listWithScope`, ({ query, user }) => ({ data: showAll(logs.query(query, user), user) }))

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
    return excelAnswer('时间日志', service.clock.now(), [
      ['开始时间', 'startTime', 20],
      ['结束时间', 'endTime', 20],
      ['时长(小时)', 'duration', 12],
      ['关联任务', 'taskIdName', 30],
      ['类别', 'categoryName', 14],
      ['进展', 'progress', 50],
    ], rows)
  })
}
