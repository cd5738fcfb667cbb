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

export default function register(service) {
  service.route('GET', '/pro/statistic/taskLog/getGoalInvestment', ({ query, user }) => {
    const from = parse(query.startTime)
    const to = parse(query.endTime)
    if (!from || !to) return { status: 400, message: '统计区间不正确' }
    const { records } = service
    const tasks = records.type(TASK)
    const logs = records.type(TASK_LOG)?.all(user) || []
    const goals = records.type(GOAL)?.all(user) || []
    const invested = new Map()
    for (const log of logs) {
      const goalId = log.taskId && tasks ? tasks.get(log.taskId, user)?.goalId : ''
      if (goalId) invested.set(goalId, (invested.get(goalId) || 0) + hoursWithin(log, from, to))
    }
    return {
      data: goals
        .filter((g) => g.status !== 'CANCELED')
        .map((g) => ({ goalId: g.id, goalName: g.name || '', investedHours: round2(invested.get(g.id) || 0) })),
    }
  })
}
