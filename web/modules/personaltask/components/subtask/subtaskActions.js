// Operations on subtasks shared by the rows, the composer and the tree, all through the task API
// object handed in (so components pass the one they looked up while set up).
import dayjs from 'dayjs'
import { computeStatusByTime } from '../../rules/taskStatus.js'
import { SUBTASK_PLACEHOLDER_NAME, untouchedRows } from './subtaskRules.js'
import { listOf } from '@/core/utils/answer.js'
import { showToast } from '@/core/request/toast.js'
import { TASK_STATUS } from '@/core/constants/task.js'

const LOAD_FAILED = '任务数据加载失败'

/** A task by id; an answer without an id fails. */
export async function fetchSubtask(api, id) {
  const answer = await api.get(id)
  const record = answer?.data
  if (!record || record.id === undefined || record.id === null || record.id === '') throw new Error(LOAD_FAILED)
  return record
}

/** Creates a placeholder subtask for today under `parentId`: `{id, name, startTime, endTime, status}`. */
export async function createSubtask(api, parentId, now = new Date()) {
  const template = (await api.init())?.data || {}
  const today = dayjs(now).format('YYYY-MM-DD')
  const startTime = `${today} 00:00:00`
  const endTime = `${today} 23:59:59`
  const status = computeStatusByTime(startTime, endTime, now)
  const answer = await api.add({ ...template, name: SUBTASK_PLACEHOLDER_NAME, parentId, startTime, endTime, status })
  const id = answer?.data?.id
  if (id === undefined || id === null || id === '') throw new Error('新增子任务未返回标识')
  return { id, name: SUBTASK_PLACEHOLDER_NAME, startTime, endTime, status }
}

/**
 * Marks a subtask done (or to-do again) at once on `target` (anything with a `status`), and puts the
 * status back with a message when the service refuses. Answers whether it went through.
 */
export async function setSubtaskDone(api, id, target, checked) {
  const status = checked ? TASK_STATUS.COMPLETED : TASK_STATUS.TO_DO
  const before = target.status
  target.status = status
  try {
    await api.changeStatus(id, status)
    return true
  } catch {
    target.status = before
    showToast('error', checked ? '标记完成失败，请重试' : '恢复为待办失败，请重试')
    return false
  }
}

/** Takes the dates and status of a subtask as the service answered them. */
export function applySchedule(target, record) {
  target.startTime = record.startTime ?? ''
  target.endTime = record.endTime ?? ''
  if (record.status) target.status = record.status
}

/** Renames over the record as the service has it now. */
export async function renameSubtask(api, id, name) {
  const record = await fetchSubtask(api, id)
  await api.modify({ ...record, name })
}

export async function loadChildren(api, taskId) {
  return listOf(await api.getChildren(taskId))
}

/**
 * Deletes the composer rows the user never touched, each only while the service still names it
 * with the placeholder (a name given elsewhere keeps it). Failures are ignored: leaving the detail
 * must not be held up by a clean-up.
 */
export async function cleanupPlaceholders(api, rows) {
  const removed = []
  await Promise.all(
    untouchedRows(rows).map(async (row) => {
      try {
        const record = await fetchSubtask(api, row.id)
        if (record.name !== SUBTASK_PLACEHOLDER_NAME) return
        await api.remove(row.id)
        removed.push(row.id)
      } catch {
        // a subtask that cannot be checked stays
      }
    }),
  )
  return removed
}
