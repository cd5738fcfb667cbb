// Statistics of the recorded time, computed from the user's time logs: each window counts the
// part of every log that overlaps it. Hours are rounded to two decimals.
const TASK_LOG = '/tasklog/taskLog/'
const TASK = '/personaltask/task/'
const GOAL = '/goal/goal/'
const DAY = 24 * 3600 * 1000
const BASE = '/pro/statistic/taskLog/'

const pad = (n) => String(n).padStart(2, '0')
const dateText = (d) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`
const parse = (text) => {
  const m = /^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2}))?)?/.exec(String(text ?? ''))
  return m ? new Date(+m[1], +m[2] - 1, +m[3], +(m[4] || 0), +(m[5] || 0), +(m[6] || 0)) : null
}
const startOfDay = (d) => new Date(d.getFullYear(), d.getMonth(), d.getDate())
const addDays = (d, n) => new Date(d.getFullYear(), d.getMonth(), d.getDate() + n)
const mondayOf = (d) => addDays(startOfDay(d), -((d.getDay() + 6) % 7))
const round2 = (n) => Math.round(n * 100) / 100

export default function register(service) {
  const logsOf = (user) => {
    const type = service.records.type(TASK_LOG)
    if (!type) return []
    return type
      .all(user)
      .map((log) => ({ ...log, ...type.show(log, user), start: parse(log.startTime), end: parse(log.endTime) }))
      .filter((log) => log.start && log.end && log.end > log.start)
  }
  const overlapHours = (log, from, to) => Math.max(0, Math.min(log.end, to) - Math.max(log.start, from)) / 3600000
  const hoursIn = (logs, from, to) => logs.reduce((sum, log) => sum + overlapHours(log, from, to), 0)

  /** Hours per group key within [from, to), in the order groups first appear. */
  function grouped(logs, from, to, keyOf) {
    const groups = new Map()
    for (const log of logs) {
      const hours = overlapHours(log, from, to)
      if (hours <= 0) continue
      const key = keyOf(log)
      const group = groups.get(key.id) || { ...key, hours: 0 }
      group.hours += hours
      groups.set(key.id, group)
    }
    return [...groups.values()]
  }
  const byCategory = (log) => ({ id: log.category || '', categoryName: log.categoryName || '' })

  function categoryAnswer(user, from, to) {
    const list = grouped(logsOf(user), from, to, byCategory)
      .sort((a, b) => b.hours - a.hours)
      .map((g) => ({ category: g.id, categoryName: g.categoryName, sumDuration: round2(g.hours) }))
    return { list, totalDuration: round2(list.reduce((s, r) => s + r.sumDuration, 0)) }
  }

  const periodStart = (text) => parse(text) || startOfDay(service.clock.now())

  service.route('GET', `${BASE}getDayStatistic`, ({ query, user }) => {
    const from = startOfDay(periodStart(query.date))
    return { data: categoryAnswer(user, from, addDays(from, 1)) }
  })
  service.route('GET', `${BASE}getWeekStatistic`, ({ query, user }) => {
    const from = startOfDay(periodStart(query.weekStart))
    return { data: categoryAnswer(user, from, addDays(from, 7)) }
  })
  service.route('GET', `${BASE}getMonthStatistic`, ({ query, user }) => {
    const d = periodStart(query.monthStart)
    const from = new Date(d.getFullYear(), d.getMonth(), 1)
    return { data: categoryAnswer(user, from, new Date(d.getFullYear(), d.getMonth() + 1, 1)) }
  })
  service.route('GET', `${BASE}getWeekDailyStatistic`, ({ query, user }) => {
    const from = startOfDay(periodStart(query.weekStart))
    const logs = logsOf(user)
    return {
      data: Array.from({ length: 7 }, (_, n) => {
        const day = addDays(from, n)
        return { label: dateText(day), valueDecimal: round2(hoursIn(logs, day, addDays(day, 1))) }
      }),
    }
  })
  service.route('GET', `${BASE}getTrendStatistic`, ({ query, user }) => {
    const days = Number(query.days) === 30 ? 30 : 7
    const today = startOfDay(service.clock.now())
    const logs = logsOf(user)
    return {
      data: Array.from({ length: days }, (_, n) => {
        const day = addDays(today, n - days + 1)
        return { label: dateText(day), valueDecimal: round2(hoursIn(logs, day, addDays(day, 1))) }
      }),
    }
  })
  service.route('GET', `${BASE}getHourlyStatistic`, ({ query, user }) => {
    const day = startOfDay(periodStart(query.date))
    const logs = logsOf(user)
    return {
      data: Array.from({ length: 24 }, (_, h) => {
        const from = new Date(day.getTime() + h * 3600000)
        return { label: `${pad(h)}:00`, valueDecimal: round2(hoursIn(logs, from, new Date(from.getTime() + 3600000))) }
      }),
    }
  })
  service.route('GET', `${BASE}getTaskRanking`, ({ query, user }) => {
    const from = parse(query.startDate)
    const to = parse(query.endDate)
    if (!from || !to) return { status: 400, message: '统计区间不正确' }
    const rows = grouped(logsOf(user), from, to, (log) => ({
      id: `${log.taskId || ''}|${log.category || ''}`,
      taskId: log.taskId || '',
      taskIdName: log.taskIdName || '',
      category: log.category || '',
      categoryName: log.categoryName || '',
    }))
    return {
      data: rows.map(({ taskId, taskIdName, category, categoryName, hours }) => ({
        taskId,
        taskIdName,
        category,
        categoryName,
        sumDuration: round2(hours),
      })),
    }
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
      if (!goalId) continue
      invested.set(goalId, (invested.get(goalId) || 0) + overlapHours(log, from, to))
    }
    const rows = goals ? goals.all(user).filter((g) => g.status !== 'CANCELED') : []
    return {
      data: rows.map((g) => ({ goalId: g.id, goalName: g.name || '', investedHours: round2(invested.get(g.id) || 0) })),
    }
  })
  service.route('GET', `${BASE}getOverview`, ({ user }) => {
    const now = service.clock.now()
    const today = startOfDay(now)
    const tomorrow = addDays(today, 1)
    const monday = mondayOf(now)
    const monthStart = new Date(now.getFullYear(), now.getMonth(), 1)
    const logs = logsOf(user)
    const weekBeforeToday = hoursIn(logs, monday, today)
    const daysBefore = Math.round((today - monday) / DAY)
    const monthBeforeToday = hoursIn(logs, monthStart, today)
    const monthDays = Math.round((today - monthStart) / DAY)
    const settings = service.personalSettings ? service.personalSettings(user) : {}
    const weekend = now.getDay() === 0 || now.getDay() === 6
    const daily = settings[weekend ? 'holidayDailyTargetMinutes' : 'workdayDailyTargetMinutes'] ?? settings.dailyTargetMinutes ?? 0
    const top = grouped(logs, monday, tomorrow, byCategory)
      .sort((a, b) => b.hours - a.hours)
      .slice(0, 5)
      .map((g) => ({ categoryName: g.categoryName, duration: round2(g.hours) }))
    return {
      data: {
        todayDuration: round2(hoursIn(logs, today, tomorrow)),
        weekDuration: round2(hoursIn(logs, monday, tomorrow)),
        lastWeekDuration: round2(hoursIn(logs, addDays(monday, -7), monday)),
        monthDuration: round2(hoursIn(logs, monthStart, tomorrow)),
        dailyAverage: daysBefore ? round2(weekBeforeToday / daysBefore) : 0,
        monthDailyAverage: monthDays ? round2(monthBeforeToday / monthDays) : 0,
        topCategories: top,
        dailyTargetMinutes: settings.dailyTargetMinutes ?? 0,
        effectiveDailyTargetMinutes: daily,
        weeklyTargetMinutes: settings.weeklyTargetMinutes ?? 0,
      },
    }
  })

  // Two weeks of logs for the demo account, so the statistics and cards have something to show.
  service.onDemo(() => {
    const today = startOfDay(service.clock.now())
    service.store.seed('/mconfig/taskCategory/', [
      { id: 'demo-cat-work', name: '工作', orderNo: '01' },
      { id: 'demo-cat-study', name: '学习', orderNo: '02' },
    ])
    const rows = []
    for (let n = 13; n >= 0; n -= 1) {
      const day = addDays(today, -n)
      const at = (h, m) => `${dateText(day)} ${pad(h)}:${pad(m)}:00`
      rows.push({ id: `demo-log-${n}-a`, category: 'demo-cat-work', startTime: at(9, 0), endTime: at(10, 30 - (n % 3) * 10), progress: '整理需求', sourceType: 'manual' })
      if (n % 2 === 0) rows.push({ id: `demo-log-${n}-b`, category: 'demo-cat-study', startTime: at(20, 0), endTime: at(20, 45), progress: '读书', sourceType: 'tomato' })
    }
    service.store.seed(TASK_LOG, rows)
  })
}
