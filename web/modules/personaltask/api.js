// The task pages' back-end objects, looked up like every page's so tests can hand in fakes.
import { lookupApi } from '@/core/mixins/context.js'

export const taskApi = () => lookupApi('personaltask', 'task')
export const taskReminderApi = () => lookupApi('personaltask', 'taskReminder')
export const goalApi = () => lookupApi('goal', 'goal')

/** The list of an answer that is an array or a record whose `data` is one; else []. */
export function listOf(answer) {
  if (Array.isArray(answer)) return answer
  return Array.isArray(answer?.data) ? answer.data : []
}
