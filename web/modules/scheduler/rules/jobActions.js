// The confirmed actions of the scheduled-job list: each asks its question, sends its request and
// either reloads the list (the status it shows changed) or leaves it as it was ("执行" runs the
// job once; nothing the list shows changes).
import { confirmThen } from '@/core/mixins/feedback.js'

/** Action → its question (quoted exactly, full- and half-width marks as they are), row or page, reload. */
export const SCHEDULER_JOB_ACTIONS = Object.freeze({
  pause: { label: '暂停', question: '是否确认暂停？', perRow: true, reload: true },
  resume: { label: '恢复', question: '是否确认恢复？', perRow: true, reload: true },
  execute: { label: '执行', question: '是否立即执行一次该任务?', perRow: true, reload: false },
  pauseAll: { label: '暂停全部', question: '是否确认暂停全部', perRow: false, reload: true },
  resumeAll: { label: '恢复全部', question: '是否确认恢复全部?', perRow: false, reload: true },
})

/**
 * Runs one action: asks, sends `api[action]` (with the row's id for a row action), then reloads
 * when the action says so and the request went through. Resolves true when the request went
 * through; a dismissed box shows "已取消" and a failed request leaves the rows as they were.
 */
export async function runJobAction(action, { api, row, reload }) {
  const spec = SCHEDULER_JOB_ACTIONS[action]
  if (!spec) throw new Error(`未知的调度操作：${action}`)
  const sent = await confirmThen(spec.question, () => (spec.perRow ? api[action](row.id) : api[action]()))
  if (sent && spec.reload) await reload()
  return sent
}
