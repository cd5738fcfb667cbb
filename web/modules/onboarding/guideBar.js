// The first-run guide bar's texts and progress checks, apart from its drawing.
import { getIdentityTemplate } from '@/core/constants/identity.js'
import { TOMATO_ROUTE } from '@/core/constants/routes.js'
import { GUIDE_BAR_STATE } from '@/core/stores/onboarding.js'
import { parseServiceTime } from '@/core/utils/date.js'

const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v)
export const GUIDE_CLOSED_MESSAGE = '已收起。想重新开始可在用户菜单里点「重新引导」'
const KINDS = ['task', 'goal', 'habit', 'learning']
export const guideKindOf = (record) => (KINDS.includes(record?.guideKind) ? record.guideKind : 'task')

/** The Pomodoro work length of "tomatoClockSettings": 1..60 whole minutes, 25 when unusable. */
export function readWorkMinutes(raw) {
  let settings
  try {
    settings = typeof raw === 'string' ? JSON.parse(raw) : raw
  } catch {
    return 25
  }
  const n = Number(settings?.workMinutes)
  if (!Number.isFinite(n) || n <= 0) return 25
  return Math.min(60, Math.max(1, Math.floor(n)))
}

/** Title, description and buttons of the bar in its state. */
export function guideTexts(record, state, workMinutes = 25) {
  const kind = guideKindOf(record)
  const loop = getIdentityTemplate(record?.identity).firstLoop
  const name = record?.guideTaskName || '第一个目标'
  const metric = record?.firstLoopMetric ? String(record.firstLoopMetric) : ''
  let title
  if (state === GUIDE_BAR_STATE.FEEDBACK) {
    const minutes = Number(record?.firstLoopMinutes) || 0
    title = {
      task: minutes !== 0 ? `「${name}」已记录 ${minutes} 分钟` : `「${name}」已经推进了一步`,
      habit: metric ? `「${name}」今天已记录，连续 ${metric} 天` : `「${name}」今天已记录`,
      learning: metric ? `「${name}」下已记 ${metric} 个知识点` : `「${name}」下已记下知识点`,
      goal: metric ? `「${name}」已完成 ${metric} 个行动项` : `「${name}」已经推进了一步`,
    }[kind]
  } else {
    title = kind === 'task' ? `继续把「${name}」做完` : loop.title
  }
  const progress = record?.firstLoopProgress ? String(record.firstLoopProgress) : ''
  const description =
    state === GUIDE_BAR_STATE.FEEDBACK && progress ? `你写下的是「${progress}」——这就是今天的进展。` : loop.doneText
  const action = kind === 'task' ? `开始 ${workMinutes} 分钟专注` : loop.actionText
  return { title, description, action }
}

/** Where the item opens: the primary button in "todo", "查看记录" in "feedback". */
export function guideTarget(record, state) {
  const kind = guideKindOf(record)
  const id = record?.guideTaskId
  if (state === GUIDE_BAR_STATE.FEEDBACK && kind === 'task') return { path: '/assistive/taskLog' }
  return {
    task: { path: TOMATO_ROUTE, query: { taskId: id } },
    learning: { path: '/learning/learningSeriesDetail', query: { id } },
    goal: { path: '/goal/goal' },
    habit: { path: '/habit/habitList' },
  }[kind]
}

/** Minutes and progress of the last log of a task's answer, or null without logs. */
export function firstLoopFromLogs(list) {
  const logs = Array.isArray(list) ? list : []
  if (logs.length === 0) return null
  const last = logs[logs.length - 1] || {}
  const [start, end] = [parseServiceTime(last.startTime), parseServiceTime(last.endTime)]
  const seconds = start && end ? (end - start) / 1000 : NaN
  const minutes = Number.isFinite(seconds) && seconds > 0 ? Math.max(1, Math.round(seconds / 60)) : 0
  return { minutes, progress: last.progress || last.content || '' }
}

const listOf = (data) =>
  Array.isArray(data) ? data : Array.isArray(data?.records) ? data.records : Array.isArray(data?.list) ? data.list : []

/** {done, metric} of a first item that is not a task; errors count as not done. */
export async function resolveFirstLoopStatus(kind, id, apis, today) {
  try {
    if (kind === 'habit') {
      const data = (await apis.habitCheckin.getDateStatus(String(id), today))?.data
      let status = null
      if (Array.isArray(data)) status = data[0]
      else if (isObject(data) && isObject(data[id])) status = data[id]
      else if (isObject(data) && ('checked' in data || 'goalCompleted' in data)) status = data
      const streak = Number(status?.streak)
      return status?.checked === true
        ? { done: true, metric: Number.isFinite(streak) && streak > 0 ? String(streak) : '1' }
        : { done: false }
    }
    if (kind === 'learning') {
      const list = listOf((await apis.learningItem.listBySeries(id))?.data)
      return list.length ? { done: true, metric: String(list.length) } : { done: false }
    }
    if (kind === 'goal') {
      const goal = (await apis.goal.get(id))?.data || {}
      if (Number(goal.completedTaskCount) > 0) return { done: true, metric: String(goal.completedTaskCount) }
      if (Number(goal.progress) > 0) return { done: true, metric: '' }
      return { done: false }
    }
  } catch {
    return { done: false }
  }
  return { done: false }
}
