// Hours invested in goals: the part of each time log inside the window, summed by the goal of the
// log's task. The other statistics are served by 02-statistic.mjs.
import { hoursWithin, round2 } from '../stats.mjs'

const TASK_LOG = '/tasklog/taskLog/'
const TASK = '/personaltask/task/'
const GOAL = '/goal/goal/'

const parse = (text) => {
  const m = /^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2}))?)?/.exec(String(text ?? ''))
  return m ? new Date(+m[1], +m[2] - 1, +m[3], +(m[4] || 0), +(m[5] || 0), +(m[6] || 0)) : null
}

// Monday 00:00 of the week of a time, to the next Monday.
function currentWeek(now) {
  const from = new Date(now.getFullYear(), now.getMonth(), now.getDate() - ((now.getDay() + 6) % 7))
  return { from, to: new Date(from.getFullYear(), from.getMonth(), from.getDate() + 7) }
}

export default function register(service) {
  // A window (startTime, endTime) or, without one, the current week; `goalId` narrows the answer
  // to that goal and adds its hours per task (`taskItems`).
  service.route('GET', '/pro/statistic/taskLog/getGoalInvestment', ({ query, user }) => {
    const week = query.goalId && !query.startTime && !query.endTime ? currentWeek(service.clock.now()) : null
    const from = week ? week.from : parse(query.startTime)
    const to = week ? week.to : parse(query.endTime)
    if (!from || !to) return { status: 400, message: '统计区间不正确' }
    const { records } = service
    const tasks = records.type(TASK)
    const logs = records.type(TASK_LOG)?.all(user) || []
    const goals = records.type(GOAL)?.all(user) || []
    const invested = new Map()
    const byTask = new Map()
    for (const log of logs) {
      const goalId = log.taskId && tasks ? tasks.get(log.taskId, user)?.goalId : ''
      if (!goalId) continue
      const hours = hoursWithin(log, from, to)
      invested.set(goalId, (invested.get(goalId) || 0) + hours)
      byTask.set(log.taskId, (byTask.get(log.taskId) || 0) + hours)
    }
    const taskItems = (goalId) =>
      (tasks?.all(user) || [])
        .filter((t) => t.goalId === goalId)
        .map((t) => ({ taskId: t.id, investedHours: round2(byTask.get(t.id) || 0) }))
    return {
      data: goals
        .filter((g) => g.status !== 'CANCELED' && (!query.goalId || g.id === query.goalId))
        .map((g) => ({
          goalId: g.id,
          goalName: g.name || '',
          investedHours: round2(invested.get(g.id) || 0),
          ...(query.goalId ? { taskItems: taskItems(g.id) } : {}),
        })),
    }
  })
}
