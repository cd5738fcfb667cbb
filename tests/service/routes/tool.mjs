// What the Pomodoro page asks of the service besides the time-log records themselves: today's
// overview and ranking (computed from the stored time logs) and the last progress of a task.
const LOGS = '/tasklog/taskLog/'
const TASKS = '/personaltask/task/'
const CATEGORIES = '/mconfig/taskCategory/'

const pad = (n) => String(n).padStart(2, '0')
const day = (d) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`
const hoursOf = (log) => {
  const n = Number(log.duration)
  return Number.isFinite(n) ? n : 0
}
const round2 = (n) => Math.round(n * 100) / 100

function mine(service, user) {
  return service.store.all(LOGS).filter((log) => !log.userId || !user || log.userId === user.id)
}

function sumBetween(logs, from, to) {
  return round2(logs.filter((log) => log.startTime >= from && log.startTime <= to).reduce((s, log) => s + hoursOf(log), 0))
}

export default function register(service) {
  service.route('GET', '/pro/statistic/taskLog/getOverview', ({ user }) => {
    const now = new Date()
    const logs = mine(service, user)
    const today = day(now)
    const weekday = now.getDay() === 0 ? 7 : now.getDay()
    const monday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - weekday + 1)
    const monthStart = `${today.slice(0, 8)}01`
    const week = sumBetween(logs, `${day(monday)} 00:00:00`, `${today} 23:59:59`)
    const month = sumBetween(logs, `${monthStart} 00:00:00`, `${today} 23:59:59`)
    return {
      data: {
        todayDuration: sumBetween(logs, `${today} 00:00:00`, `${today} 23:59:59`),
        weekDuration: week,
        dailyAverage: round2(week / weekday),
        monthDuration: month,
        monthDailyAverage: round2(month / now.getDate()),
        effectiveDailyTargetMinutes: null,
        dailyTargetMinutes: 240,
      },
    }
  })

  service.route('GET', '/pro/statistic/taskLog/getTaskRanking', ({ query, user }) => {
    const rows = new Map()
    for (const log of mine(service, user)) {
      if (log.startTime < query.startDate || log.startTime > query.endDate) continue
      const key = `${log.taskId || ''}|${log.category || ''}`
      if (!rows.has(key)) {
        const task = log.taskId ? service.store.get(TASKS, log.taskId) : null
        const category = log.category ? service.store.get(CATEGORIES, log.category) : null
        rows.set(key, {
          taskId: log.taskId || null,
          taskIdName: task?.name ?? log.taskIdName ?? null,
          taskStatus: task?.status ?? null,
          category: log.category || null,
          categoryName: category?.name ?? log.categoryName ?? null,
          sumDuration: 0,
        })
      }
      rows.get(key).sumDuration = round2(rows.get(key).sumDuration + hoursOf(log))
    }
    return { data: [...rows.values()].sort((a, b) => b.sumDuration - a.sumDuration) }
  })

  service.route('GET', '/pro/tasklog/taskLog/lastProgress', ({ query, user }) => {
    const found = mine(service, user)
      .filter((log) => String(log.progress ?? '').trim() !== '')
      .filter((log) => !query.taskId || log.taskId === query.taskId)
      .filter((log) => !query.beforeTime || log.startTime < query.beforeTime)
      .filter((log) => !query.excludeId || log.id !== query.excludeId)
      .sort((a, b) => (a.startTime < b.startTime ? 1 : -1))
    return { data: found[0] ?? null }
  })
}
