// What the Pomodoro page's focus panel asks of the service: today's overview and today's ranking
// per task and category, computed from the user's stored time logs on the service's clock.
const LOGS = '/tasklog/taskLog/'
const TASKS = '/personaltask/task/'
const CATEGORIES = '/mconfig/taskCategory/'

const pad = (n) => String(n).padStart(2, '0')
const day = (d) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`
const round2 = (n) => Math.round(n * 100) / 100
const hoursOf = (log) => {
  const n = Number(log.duration)
  return Number.isFinite(n) ? n : 0
}

export default function register(service) {
  const now = () => (typeof service.clock?.now === 'function' ? new Date(service.clock.now()) : new Date())
  const mine = (user) => service.store.all(LOGS).filter((log) => user && log.userId === String(user.id))
  const sumBetween = (logs, from, to) =>
    round2(logs.filter((log) => log.startTime >= from && log.startTime <= to).reduce((s, log) => s + hoursOf(log), 0))

  service.route('GET', '/pro/statistic/taskLog/getOverview', ({ user }) => {
    const today = now()
    const logs = mine(user)
    const todayText = day(today)
    const weekday = today.getDay() === 0 ? 7 : today.getDay()
    const monday = new Date(today.getFullYear(), today.getMonth(), today.getDate() - weekday + 1)
    const week = sumBetween(logs, `${day(monday)} 00:00:00`, `${todayText} 23:59:59`)
    const month = sumBetween(logs, `${todayText.slice(0, 8)}01 00:00:00`, `${todayText} 23:59:59`)
    return {
      data: {
        todayDuration: sumBetween(logs, `${todayText} 00:00:00`, `${todayText} 23:59:59`),
        weekDuration: week,
        dailyAverage: round2(week / weekday),
        monthDuration: month,
        monthDailyAverage: round2(month / today.getDate()),
        effectiveDailyTargetMinutes: null,
        dailyTargetMinutes: null,
      },
    }
  })

  service.route('GET', '/pro/statistic/taskLog/getTaskRanking', ({ query, user }) => {
    if (!query.startDate || !query.endDate) return { status: 400, message: '缺少日期范围' }
    const rows = new Map()
    for (const log of mine(user)) {
      if (log.startTime < query.startDate || log.startTime > query.endDate) continue
      const key = `${log.taskId || ''}|${log.category || ''}`
      if (!rows.has(key)) {
        const task = log.taskId ? service.store.get(TASKS, log.taskId) : null
        const category = log.category ? service.store.get(CATEGORIES, log.category) : null
        rows.set(key, {
          taskId: log.taskId || null,
          taskIdName: task?.name ?? null,
          taskStatus: task?.status ?? null,
          category: log.category || null,
          categoryName: category?.name ?? null,
          sumDuration: 0,
        })
      }
      rows.get(key).sumDuration = round2(rows.get(key).sumDuration + hoursOf(log))
    }
    return { data: [...rows.values()].sort((a, b) => b.sumDuration - a.sumDuration) }
  })
}
