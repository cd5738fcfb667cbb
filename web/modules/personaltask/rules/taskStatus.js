// A task's status as its start and end time imply it; finished states are the user's own word.
import dayjs from 'dayjs'
import { TASK_STATUS } from '@/core/constants/task.js'

const KEPT_STATUS = Object.freeze([TASK_STATUS.COMPLETED, TASK_STATUS.CANCELED, TASK_STATUS.PAUSED])

const isBlank = (value) => value === null || value === undefined || value === ''

function readTime(value) {
  if (isBlank(value)) return null
  const time = dayjs(value)
  return time.isValid() ? time : null
}

/** PENDING without times; EXPIRED once the end passed; IN_PROGRESS once started; else TO_DO. */
export function computeStatusByTime(start, end, now = new Date()) {
  const startAt = readTime(start)
  const endAt = readTime(end)
  const at = dayjs(now)
  if (!startAt && !endAt) return TASK_STATUS.PENDING
  if (endAt) {
    if (!endAt.isAfter(at)) return TASK_STATUS.EXPIRED
    return startAt && startAt.isBefore(at) ? TASK_STATUS.IN_PROGRESS : TASK_STATUS.TO_DO
  }
  // A task with only a start never expires.
  return startAt.isBefore(at) ? TASK_STATUS.IN_PROGRESS : TASK_STATUS.TO_DO
}

/** True when either time is empty or the end is not before the start. */
export function isEndNotBeforeStart(start, end) {
  const startAt = readTime(start)
  const endAt = readTime(end)
  if (!startAt || !endAt) return true
  return !endAt.isBefore(startAt)
}

/** Whether a stored status stands whatever the times say. */
export function isStatusKept(status) {
  return KEPT_STATUS.includes(status)
}

/** The status a list shows: the stored one when finished, else the one the times give. */
export function resolveTaskStatus(task, now = new Date()) {
  if (!task) return TASK_STATUS.PENDING
  if (isStatusKept(task.status)) return task.status
  return computeStatusByTime(task.startTime, task.endTime, now)
}

/**
 * What the forms do when a time changes: `{status}` to apply, `{error}` to show, or `{}` when
 * the status stays (finished tasks, and an end before the start).
 */
export function statusAfterTimeChange(task, now = new Date()) {
  if (isStatusKept(task.status)) return {}
  if (isBlank(task.startTime) && isBlank(task.endTime)) return { status: TASK_STATUS.PENDING }
  if (!isEndNotBeforeStart(task.startTime, task.endTime)) return { error: END_BEFORE_START_MESSAGE }
  return { status: computeStatusByTime(task.startTime, task.endTime, now) }
}

export const END_BEFORE_START_MESSAGE = '结束时间不能早于开始时间'
