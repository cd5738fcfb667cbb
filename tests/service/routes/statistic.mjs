// Time statistics computed from the user's time logs (stats.mjs): day, week and month by category,
// a week per day, a day per hour, the trend of the last days, the task ranking and the overview;
// and the hours invested in goals (the part of each time log inside the window, summed by the
// goal of the log's task). "Today" and "this week" are the service clock's.
import { formatDate, parseDateTime } from '../clock.mjs'
import {
  addDays,
  byCategory,
  dayStart,
  hoursWithin,
  mondayOf,
  perDay,
  perHour,
  round2,
  taskRanking,
  totalHours,
} from '../stats.mjs'
import { TASK, TASK_CATEGORY, TASK_LOG } from './01-personal-records.mjs'

const BASE = '/pro/statistic/taskLog/'

function registerTimeStatistics(service) {
  const { records } = service
  const logsOf = (user) => records.type(TASK_LOG).all(user)
  const namer = (user) => ({
    categoryName: (id) => (id ? (records.type(TASK_CATEGORY).get(id, user)?.name ?? '') : ''),
    taskName: (id) => records.type(TASK).get(id, user)?.name ?? '',
    taskStatus: (id) => records.type(TASK).get(id, user)?.status ?? '',
  })
  const DATE_LABELS = { date: '日期', weekStart: '周开始日期', monthStart: '月份', startDate: '开始日期' }
  const bad = (what) => ({ status: 400, message: `【${DATE_LABELS[what]}】不是有效的日期` })
  const today = () => dayStart(service.clock.now())

  const categoryAnswer = (user, from, to) => ({ data: byCategory(logsOf(user), from, to, namer(user).categoryName) })

  service.route('GET', `${BASE}getDayStatistic`, ({ query, user }) => {
    const from = query.date ? dayStart(query.date) : today()
    return from ? categoryAnswer(user, from, addDays(from, 1)) : bad('date')
  })
  service.route('GET', `${BASE}getWeekStatistic`, ({ query, user }) => {
    const from = query.weekStart ? dayStart(query.weekStart) : mondayOf(service.clock.now())
    return from ? categoryAnswer(user, from, addDays(from, 7)) : bad('weekStart')
  })
  service.route('GET', `${BASE}getMonthStatistic`, ({ query, user }) => {
    const start = query.monthStart ? dayStart(query.monthStart) : today()
    if (!start) return bad('monthStart')
    const from = new Date(start.getFullYear(), start.getMonth(), 1)
    return categoryAnswer(user, from, new Date(start.getFullYear(), start.getMonth() + 1, 1))
  })
  service.route('GET', `${BASE}getWeekDailyStatistic`, ({ query, user }) => {
    const from = query.weekStart ? dayStart(query.weekStart) : mondayOf(service.clock.now())
    return from ? { data: perDay(logsOf(user), from, 7) } : bad('weekStart')
  })
  service.route('GET', `${BASE}getHourlyStatistic`, ({ query, user }) => {
    const day = query.date ? dayStart(query.date) : today()
    return day ? { data: perHour(logsOf(user), day) } : bad('date')
  })
  // The last `days` days up to today (or from `startDate`), oldest first.
  service.route('GET', `${BASE}getTrendStatistic`, ({ query, user }) => {
    const days = Math.min(366, Math.max(1, Number(query.days) || 7))
    const from = query.startDate ? dayStart(query.startDate) : addDays(today(), 1 - days)
    return from ? { data: perDay(logsOf(user), from, days) } : bad('startDate')
  })
  service.route('GET', `${BASE}getTaskRanking`, ({ query, user }) => {
    const from = query.startDate ? dayStart(query.startDate) : mondayOf(service.clock.now())
    // The end is an instant: the statistics page sends the next day's 00:00:00, the Pomodoro
    // page today's 23:59:59.
    const to = query.endDate ? parseDateTime(query.endDate) : addDays(from, 7)
    if (!from || !to) return bad('startDate')
    return { data: taskRanking(logsOf(user), from, to, namer(user)) }
  })
  // The overview's week and month are the same windows as the week and month cards and the week's
  // category tags (a log running past midnight counts wholly in the week, as on the card); the
  // daily averages leave today out, as the page's note says: the days before today, none on a
  // Monday or the 1st.
  service.route('GET', `${BASE}getOverview`, ({ user }) => {
    const logs = logsOf(user)
    const day = today()
    const monday = mondayOf(day)
    const month = new Date(day.getFullYear(), day.getMonth(), 1)
    const nextMonth = new Date(day.getFullYear(), day.getMonth() + 1, 1)
    const averageBefore = (from) => {
      const days = Math.round((day - from) / 86400000)
      return days > 0 ? round2(totalHours(logs, from, day) / days) : 0
    }
    const config = service.personalSettings?.(user) || {}
    const dailyTarget = Number(config.dailyTargetMinutes) || 0
    return {
      data: {
        todayDuration: totalHours(logs, day, addDays(day, 1)),
        weekDuration: totalHours(logs, monday, addDays(monday, 7)),
        lastWeekDuration: totalHours(logs, addDays(monday, -7), monday),
        monthDuration: totalHours(logs, month, nextMonth),
        monthDailyAverage: averageBefore(month),
        dailyAverage: averageBefore(monday),
        topCategories: byCategory(logs, monday, addDays(monday, 7), namer(user).categoryName)
          .list.slice(0, 5)
          .map((r) => ({ category: r.category, categoryName: r.categoryName, duration: r.sumDuration })),
        effectiveDailyTargetMinutes: dailyTarget,
        dailyTargetMinutes: dailyTarget,
        weeklyTargetMinutes: Number(config.weeklyTargetMinutes) || 0,
        date: formatDate(day),
      },
    }
  })
}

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

function registerGoalInvestment(service) {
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

export default function register(service) {
  registerTimeStatistics(service)
  registerGoalInvestment(service)
}
