// Statistics of the recorded time, computed from the user's time logs with the stand-in's figure
// functions (stats.mjs): each window counts the share of every log inside it.
import { DAY, addDays, byCategory, dayStart, hoursWithin, mondayOf, perDay, perHour, round2, taskRanking, totalHours } from '../stats.mjs'

const TASK_LOG = '/tasklog/taskLog/'
const TASK = '/personaltask/task/'
const GOAL = '/goal/goal/'
const BASE = '/pro/statistic/taskLog/'

const parse = (text) => {
  const m = /^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2}))?)?/.exec(String(text ?? ''))
  return m ? new Date(+m[1], +m[2] - 1, +m[3], +(m[4] || 0), +(m[5] || 0), +(m[6] || 0)) : null
}

export default function register(service) {
  const logsOf = (user) => {
    const type = service.records.type(TASK_LOG)
    return type ? type.all(user).map((log) => ({ ...log, ...type.show(log, user) })) : []
  }
  /** Names of the categories and tasks the user's logs carry, for the answers. */
  const namesOf = (logs) => {
    const categories = new Map(logs.map((l) => [l.category || '', l.categoryName || '']))
    const tasks = new Map(logs.map((l) => [l.taskId || '', l.taskIdName || '']))
    return { categoryName: (id) => categories.get(id || '') || '', taskName: (id) => tasks.get(id || '') || '' }
  }
  const categoryAnswer = (user, from, to) => {
    const logs = logsOf(user)
    return byCategory(logs, from, to, namesOf(logs).categoryName)
  }

  const periodStart = (text) => parse(text) || dayStart(service.clock.now())
  const hoursIn = (logs, from, to) => logs.reduce((sum, log) => sum + hoursWithin(log, from, to), 0)

  service.route('GET', `${BASE}getDayStatistic`, ({ query, user }) => {
    const from = dayStart(periodStart(query.date))
    return { data: categoryAnswer(user, from, addDays(from, 1)) }
  })
  service.route('GET', `${BASE}getWeekStatistic`, ({ query, user }) => {
    const from = dayStart(periodStart(query.weekStart))
    return { data: categoryAnswer(user, from, addDays(from, 7)) }
  })
  service.route('GET', `${BASE}getMonthStatistic`, ({ query, user }) => {
    const d = periodStart(query.monthStart)
    return { data: categoryAnswer(user, new Date(d.getFullYear(), d.getMonth(), 1), new Date(d.getFullYear(), d.getMonth() + 1, 1)) }
  })
  service.route('GET', `${BASE}getWeekDailyStatistic`, ({ query, user }) => ({
    data: perDay(logsOf(user), dayStart(periodStart(query.weekStart)), 7),
  }))
  service.route('GET', `${BASE}getTrendStatistic`, ({ query, user }) => {
    const days = Number(query.days) === 30 ? 30 : 7
    return { data: perDay(logsOf(user), addDays(dayStart(service.clock.now()), 1 - days), days) }
  })
  service.route('GET', `${BASE}getHourlyStatistic`, ({ query, user }) => ({
    data: perHour(logsOf(user), dayStart(periodStart(query.date))).map(({ label, valueDecimal }) => ({ label, valueDecimal })),
  }))
  service.route('GET', `${BASE}getTaskRanking`, ({ query, user }) => {
    const from = parse(query.startDate)
    const to = parse(query.endDate)
    if (!from || !to) return { status: 400, message: '统计区间不正确' }
    const logs = logsOf(user)
    return { data: taskRanking(logs, from, to, namesOf(logs)) }
  })
  service.route('GET', `${BASE}getGoalInvestment`, ({ query, user }) => {
    const from = parse(query.startTime)
    const to = parse(query.endTime)
    if (!from || !to) return { status: 400, message: '统计区间不正确' }
    const tasks = service.records.type(TASK)
    const goals = service.records.type(GOAL)
    const goalOfTask = (id) => (id && tasks ? tasks.get(id, user)?.goalId || '' : '')
    const invested = new Map()
    for (const log of logsOf(user)) {
      const goalId = goalOfTask(log.taskId)
      if (goalId) invested.set(goalId, (invested.get(goalId) || 0) + hoursWithin(log, from, to))
    }
    const rows = goals ? goals.all(user).filter((g) => g.status !== 'CANCELED') : []
    return { data: rows.map((g) => ({ goalId: g.id, goalName: g.name || '', investedHours: round2(invested.get(g.id) || 0) })) }
  })
  service.route('GET', `${BASE}getOverview`, ({ user }) => {
    const now = service.clock.now()
    const today = dayStart(now)
    const tomorrow = addDays(today, 1)
    const monday = mondayOf(now)
    const monthStart = new Date(now.getFullYear(), now.getMonth(), 1)
    const logs = logsOf(user)
    const daysBefore = Math.round((today - monday) / DAY)
    const monthDays = Math.round((today - monthStart) / DAY)
    const settings = service.personalSettings ? service.personalSettings(user) : {}
    const weekend = now.getDay() === 0 || now.getDay() === 6
    const daily = settings[weekend ? 'holidayDailyTargetMinutes' : 'workdayDailyTargetMinutes'] ?? settings.dailyTargetMinutes ?? 0
    const week = byCategory(logs, monday, tomorrow, namesOf(logs).categoryName)
    return {
      data: {
        todayDuration: totalHours(logs, today, tomorrow),
        weekDuration: totalHours(logs, monday, tomorrow),
        lastWeekDuration: totalHours(logs, addDays(monday, -7), monday),
        monthDuration: totalHours(logs, monthStart, tomorrow),
        dailyAverage: daysBefore ? round2(hoursIn(logs, monday, today) / daysBefore) : 0,
        monthDailyAverage: monthDays ? round2(hoursIn(logs, monthStart, today) / monthDays) : 0,
        topCategories: week.list.slice(0, 5).map((r) => ({ categoryName: r.categoryName, duration: r.sumDuration })),
        dailyTargetMinutes: settings.dailyTargetMinutes ?? 0,
        effectiveDailyTargetMinutes: daily,
        weeklyTargetMinutes: settings.weeklyTargetMinutes ?? 0,
      },
    }
  })
}
