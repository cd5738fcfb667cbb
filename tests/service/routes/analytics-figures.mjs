// The usage figures of the analytics pages, computed from the service's own records: its users
// and the use it saw (sign-ins and requests, see analytics.mjs). Plain functions of
// (users, events, now), the events indexed once and kept (usageLog, addUse); days are local
// calendar days "YYYY-MM-DD".

const FEATURE_MODULES = [
  'personaltask',
  'tasklog',
  'habit',
  'learning',
  'review',
  'contentextraction',
  'dailynote',
  'goal',
  'anniversary',
  'statistic',
]

const pad = (n) => String(n).padStart(2, '0')
export const dayOf = (date) => `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`
export const monthOf = (day) => day.slice(0, 7)
const parseDay = (day) => new Date(`${day}T00:00:00`)
export const addDays = (day, n) => {
  const d = parseDay(day)
  return dayOf(new Date(d.getFullYear(), d.getMonth(), d.getDate() + n))
}
const round2 = (n) => Math.round(n * 100) / 100
const percent = (part, whole) => (whole ? round2((part / whole) * 100) : 0)
const secondsBetween = (a, b) =>
  Math.max(0, Math.round((Date.parse(b.replace(' ', 'T')) - Date.parse(a.replace(' ', 'T'))) / 1000))

/** The last `n` days up to `today`, oldest first. */
function lastDays(today, n) {
  const count = Math.max(1, Math.min(366, Math.floor(Number(n) || 1)))
  return Array.from({ length: count }, (_, i) => addDays(today, i - count + 1))
}

/** The last `n` months up to the month of `today`, oldest first ("YYYY-MM"). */
function lastMonths(today, n) {
  const d = parseDay(today)
  const count = Math.max(1, Math.min(60, Math.floor(Number(n) || 1)))
  return Array.from({ length: count }, (_, i) => {
    const m = new Date(d.getFullYear(), d.getMonth() - (count - 1 - i), 1)
    return `${m.getFullYear()}-${pad(m.getMonth() + 1)}`
  })
}

/** Monday of the week of a day. */
const mondayOf = (day) => addDays(day, -((parseDay(day).getDay() + 6) % 7))

/** The `n` periods of a dimension ending with the one of today: {label, from, to} (days inclusive). */
export function periods(today, dimension, n) {
  const count = Math.max(1, Math.min(60, Math.floor(Number(n) || 1)))
  if (dimension === 'week') {
    const monday = mondayOf(today)
    return Array.from({ length: count }, (_, i) => {
      const from = addDays(monday, (i - count + 1) * 7)
      return { label: from, from, to: addDays(from, 6) }
    })
  }
  if (dimension === 'month') {
    return lastMonths(today, count).map((m) => {
      const [y, mo] = m.split('-').map(Number)
      return { label: m, from: `${m}-01`, to: dayOf(new Date(y, mo, 0)) }
    })
  }
  if (dimension === 'year') {
    const year = Number(today.slice(0, 4))
    return Array.from({ length: count }, (_, i) => {
      const y = year - count + 1 + i
      return { label: String(y), from: `${y}-01-01`, to: `${y}-12-31` }
    })
  }
  return lastDays(today, count).map((d) => ({ label: d, from: d, to: d }))
}

const byTime = (a, b) => a.time.localeCompare(b.time)

/** Puts `e` after the events of its time or earlier: where a stable sort by time puts it. */
function insertByTime(list, e) {
  let low = 0
  let high = list.length
  while (low < high) {
    const mid = (low + high) >> 1
    if (byTime(list[mid], e) <= 0) low = mid + 1
    else high = mid
  }
  list.splice(low, 0, e)
}

function listIn(map, key) {
  let list = map.get(key)
  if (!list) map.set(key, (list = []))
  return list
}

/**
 * The recorded use indexed for the figures: the events in the order recorded, each user's and each
 * session's by time, the users active on each day. Built once from the records (`usageLog`) and
 * kept up to date as use is recorded (`addUse`), so that a figure costs what it reads, not a
 * reading of every record.
 */
export function usageLog(events = []) {
  const log = { events: [], byUser: new Map(), bySession: new Map(), sessionRows: new Map(), activeByDay: new Map() }
  for (const e of events) {
    log.events.push(e)
    listIn(log.byUser, e.userId).push(e)
    if (e.session) listIn(log.bySession, e.session).push(e)
    noteActive(log, e)
  }
  for (const list of log.byUser.values()) list.sort(byTime)
  for (const list of log.bySession.values()) list.sort(byTime)
  return log
}

/** Adds one recorded use to a log, as if the log had been built with it last. */
export function addUse(log, e) {
  log.events.push(e)
  insertByTime(listIn(log.byUser, e.userId), e)
  if (e.session) {
    insertByTime(listIn(log.bySession, e.session), e)
    log.sessionRows.delete(e.session)
  }
  noteActive(log, e)
}

function noteActive(log, e) {
  const day = e.time.slice(0, 10)
  if (!log.activeByDay.has(day)) log.activeByDay.set(day, new Set())
  log.activeByDay.get(day).add(e.userId)
}

/** Everything the figures need at `now`: the users' profiles over a usage log (or the events). */
export function usageIndex(users, events, now) {
  const log = Array.isArray(events) ? usageLog(events) : events
  const today = dayOf(now)
  const { byUser } = log
  const profiles = new Map()
  const known = new Map(users.map((u) => [u.id, u]))
  for (const id of new Set([...known.keys(), ...byUser.keys()])) {
    const user = known.get(id) || {}
    const own = byUser.get(id) || []
    const first = own[0]
    const last = own[own.length - 1]
    // An account from before the service kept creation times has no day of registration.
    const registerTime = user.createTime || first?.time || ''
    let province = ''
    for (let i = own.length - 1; i >= 0 && !province; i -= 1) province = own[i].province || ''
    profiles.set(id, {
      userId: id,
      registerTime,
      registerDay: registerTime.slice(0, 10),
      platform: last?.platform || first?.platform || '',
      firstPlatform: first?.platform || '',
      province,
      channel: user.wxOpenId
        ? '微信'
        : first?.platform === 'DESKTOP'
          ? '桌面客户端'
          : first?.platform === 'WEB'
            ? '网页'
            : '未知',
      events: own,
    })
  }
  return { today, now, profiles, events: log.events, activeByDay: log.activeByDay, log }
}

const activeOn = (ix, day) => ix.activeByDay.get(day) || new Set()
function activeBetween(ix, from, to) {
  const users = new Set()
  for (const [day, set] of ix.activeByDay) if (day >= from && day <= to) set.forEach((u) => users.add(u))
  return users
}
const registeredOn = (ix, day) => [...ix.profiles.values()].filter((p) => p.registerDay === day)
const mau30 = (ix, day) => activeBetween(ix, addDays(day, -29), day).size

/**
 * Share of a cohort (the users registered on a day) active n days after that day; null, no figure,
 * for an empty cohort or a day not reached yet.
 */
function retentionOf(ix, cohort, day, n) {
  const target = addDays(day, n)
  if (!cohort.length || target > ix.today) return null
  const active = activeOn(ix, target)
  return percent(cohort.filter((p) => active.has(p.userId)).length, cohort.length)
}
const cohortRow = (ix, day, cohort = registeredOn(ix, day)) => ({
  date: day,
  day1: retentionOf(ix, cohort, day, 1),
  day7: retentionOf(ix, cohort, day, 7),
  day30: retentionOf(ix, cohort, day, 30),
})

// ---- sessions ----

/** One session's row from its events in time order. */
function sessionRow(list) {
  const startTime = list[0].time
  const endTime = list[list.length - 1].time
  const modules = [...new Set(list.map((e) => e.module).filter((m) => FEATURE_MODULES.includes(m)))]
  return {
    userId: list[0].userId,
    sessionDate: startTime.slice(0, 10),
    startTime,
    endTime,
    duration: secondsBetween(startTime, endTime),
    modulesUsed: modules.join(', '),
  }
}

/** Sign-in sessions: the span of a session's events. */
function sessionsOf(events) {
  const bySession = new Map()
  for (const e of events) if (e.session) listIn(bySession, e.session).push(e)
  return [...bySession.values()].map((list) => sessionRow(list.sort(byTime)))
}

/** Every session of a log, each row kept until its session gets another event. */
function sessionsOfLog(log) {
  const rows = []
  for (const [id, list] of log.bySession) {
    let row = log.sessionRows.get(id)
    if (!row) log.sessionRows.set(id, (row = sessionRow(list)))
    rows.push(row)
  }
  return rows
}

// ---- the pages' figures ----

export function dashboardSummary(ix) {
  const yesterday = addDays(ix.today, -1)
  const thisMonth = monthOf(ix.today)
  const lastMonth = lastMonths(ix.today, 2)[0]
  // The card is the mean of the next-day figures the retention trend shows for the last 30 days.
  const day1 = meanOf(retentionTrend(ix, 30).map((r) => r.day1))
  const todayDau = activeOn(ix, ix.today).size
  return {
    totalUsers: ix.profiles.size,
    todayNewUsers: registeredOn(ix, ix.today).length,
    yesterdayNewUsers: registeredOn(ix, yesterday).length,
    todayDau,
    yesterdayDau: activeOn(ix, yesterday).size,
    currentMonthMau: activeBetween(ix, `${thisMonth}-01`, `${thisMonth}-31`).size,
    lastMonthMau: activeBetween(ix, `${lastMonth}-01`, `${lastMonth}-31`).size,
    dauMauRatio: percent(todayDau, mau30(ix, ix.today)),
    retentionDay1: day1,
  }
}

/** The events of a list in time order whose day lies in [from, to], found by halving. */
function eventsBetween(list, from, to) {
  const firstAfter = (below) => {
    let low = 0
    let high = list.length
    while (low < high) {
      const mid = (low + high) >> 1
      if (below(list[mid].time.slice(0, 10))) low = mid + 1
      else high = mid
    }
    return low
  }
  return list.slice(
    firstAfter((day) => day < from),
    firstAfter((day) => day <= to),
  )
}

function usersPer(ix, keyOf, from, to) {
  const counts = new Map()
  for (const p of ix.profiles.values()) {
    const used = eventsBetween(p.events, from, to)
    for (const key of new Set(used.map(keyOf).filter((k) => k !== null))) counts.set(key, (counts.get(key) || 0) + 1)
  }
  return counts
}

export function platformDistribution(ix, from, to) {
  return [...usersPer(ix, (e) => e.platform || '', from, to)]
    .map(([platform, userCount]) => ({ platform, userCount }))
    .sort((a, b) => b.userCount - a.userCount)
}

export function moduleDistribution(ix, from, to) {
  return [...usersPer(ix, (e) => (FEATURE_MODULES.includes(e.module) ? e.module : null), from, to)]
    .map(([module, userCount]) => ({ module, userCount }))
    .sort((a, b) => b.userCount - a.userCount)
}

export function dashboardTrend(ix, dimension, count) {
  const spans = periods(ix.today, dimension, count)
  const from = spans[0].from
  return {
    dauTrend: spans.map((p) => ({ date: p.label, dau: activeBetween(ix, p.from, p.to).size })),
    dauMauRatioTrend: spans.map((p) => {
      const end = p.to > ix.today ? ix.today : p.to
      return { date: p.label, ratio: percent(activeBetween(ix, p.from, end).size, mau30(ix, end)) }
    }),
    mauTrend: mauTrend(ix, 6),
    platformDistribution: platformDistribution(ix, from, ix.today),
    moduleUsage: moduleDistribution(ix, from, ix.today),
  }
}

export const dauTrend = (ix, days) => lastDays(ix.today, days).map((date) => ({ date, dau: activeOn(ix, date).size }))
export const mauTrend = (ix, months) =>
  lastMonths(ix.today, months).map((month) => ({ month, mau: activeBetween(ix, `${month}-01`, `${month}-31`).size }))
export const ratioTrend = (ix, days) =>
  lastDays(ix.today, days).map((date) => ({ date, ratio: percent(activeOn(ix, date).size, mau30(ix, date)) }))

export function sessionDurationTrend(ix, days) {
  const perDay = new Map()
  for (const s of sessionsOfLog(ix.log)) {
    const sum = perDay.get(s.sessionDate) || { total: 0, count: 0 }
    sum.total += s.duration
    sum.count += 1
    perDay.set(s.sessionDate, sum)
  }
  return lastDays(ix.today, days).map((date) => {
    const sum = perDay.get(date)
    return { date, avgSessionDuration: sum ? Math.round(sum.total / sum.count) : 0 }
  })
}

export function growthTrend(ix, days) {
  const dates = lastDays(ix.today, days)
  let cumulative = [...ix.profiles.values()].filter((p) => p.registerDay < dates[0]).length
  let previous = null
  return dates.map((date) => {
    const newUsers = registeredOn(ix, date).length
    cumulative += newUsers
    const growthRate = previous ? round2(((newUsers - previous) / previous) * 100) : 0
    previous = newUsers
    return { date, newUsers, cumulativeUsers: cumulative, growthRate }
  })
}

export function growthChannels(ix) {
  const counts = new Map()
  for (const p of ix.profiles.values()) counts.set(p.channel, (counts.get(p.channel) || 0) + 1)
  return [...counts].map(([channel, count]) => ({ channel, count }))
}

/** One row per day up to yesterday: that day's cohort and its figures (null where there are none). */
export function retentionTrend(ix, days) {
  return lastDays(addDays(ix.today, -1), days).map((d) => cohortRow(ix, d))
}

/** The mean of the figures there are; null, no figure, when there is none. */
function meanOf(values) {
  const known = values.filter((v) => v !== null)
  return known.length ? round2(known.reduce((n, v) => n + v, 0) / known.length) : null
}

export function retentionFunnel(ix) {
  const rows = retentionTrend(ix, 30)
  return {
    day1: meanOf(rows.map((r) => r.day1)),
    day7: meanOf(rows.map((r) => r.day7)),
    day30: meanOf(rows.map((r) => r.day30)),
  }
}

export function retentionByPlatform(ix, days) {
  const rows = []
  for (const d of lastDays(addDays(ix.today, -1), days)) {
    const cohort = registeredOn(ix, d)
    const platforms = new Set(cohort.map((p) => p.firstPlatform))
    for (const platform of platforms)
      rows.push({
        ...cohortRow(
          ix,
          d,
          cohort.filter((p) => p.firstPlatform === platform),
        ),
        platform,
      })
  }
  return rows
}

export function moduleWeekComparison(ix) {
  const thisFrom = addDays(ix.today, -6)
  const lastFrom = addDays(ix.today, -13)
  const counts = new Map(FEATURE_MODULES.map((m) => [m, { module: m, thisWeek: 0, lastWeek: 0 }]))
  for (const e of ix.events) {
    const row = counts.get(e.module)
    const day = e.time.slice(0, 10)
    if (!row || day > ix.today) continue
    if (day >= thisFrom) row.thisWeek += 1
    else if (day >= lastFrom) row.lastWeek += 1
  }
  return [...counts.values()].filter((r) => r.thisWeek || r.lastWeek)
}

export function moduleRetention(ix, only) {
  const modules = only ? [only] : FEATURE_MODULES
  return modules
    .map((module) => {
      const firsts = new Map()
      for (const e of ix.events)
        if (e.module === module && !firsts.has(e.userId)) firsts.set(e.userId, e.time.slice(0, 10))
      const share = (n) => {
        const due = [...firsts].filter(([, day]) => addDays(day, n) <= ix.today)
        // no user due yet (all first uses fewer than n days ago): no figure
        if (!due.length) return null
        return percent(due.filter(([user, day]) => activeOn(ix, addDays(day, n)).has(user)).length, due.length)
      }
      return { module, users: firsts.size, retentionDay1: share(1), retentionDay7: share(7), retentionDay30: share(30) }
    })
    .filter((r) => r.users)
    .map(({ users: _, ...row }) => row)
}

export function activeHours(ix, from) {
  const sets = Array.from({ length: 24 }, () => new Set())
  for (const e of ix.events) if (e.time.slice(0, 10) >= from) sets[Number(e.time.slice(11, 13))].add(e.userId)
  return sets.map((s, hour) => ({ hour, count: s.size }))
}

export function activeHoursByWeekday(ix, from) {
  const cells = new Map()
  const weekdays = new Map()
  for (const e of ix.events) {
    const day = e.time.slice(0, 10)
    if (day < from) continue
    if (!weekdays.has(day)) weekdays.set(day, ((parseDay(day).getDay() + 6) % 7) + 1)
    const dayOfWeek = weekdays.get(day)
    const key = `${Number(e.time.slice(11, 13))}|${dayOfWeek}`
    if (!cells.has(key)) cells.set(key, new Set())
    cells.get(key).add(e.userId)
  }
  return [...cells].map(([key, set]) => {
    const [hour, dayOfWeek] = key.split('|').map(Number)
    return { hour, dayOfWeek, count: set.size }
  })
}

export function regions(ix) {
  const counts = new Map()
  for (const p of ix.profiles.values()) if (p.events.length) counts.set(p.province, (counts.get(p.province) || 0) + 1)
  return [...counts].map(([province, count]) => ({ province, count }))
}

function usageInWindow(ix, from, to) {
  const durations = new Map()
  for (const s of sessionsOfLog(ix.log))
    if (s.sessionDate >= from && s.sessionDate <= to)
      durations.set(s.userId, (durations.get(s.userId) || 0) + s.duration)
  return [...ix.profiles.values()]
    .map((p) => {
      const days = new Set(eventsBetween(p.events, from, to).map((e) => e.time.slice(0, 10)))
      return { profile: p, activeDays: days.size, totalDuration: durations.get(p.userId) || 0 }
    })
    .filter((u) => u.activeDays)
}

const monthWindow = (ix, month) =>
  /^\d{4}-\d{2}$/.test(month || '') ? [`${month}-01`, `${month}-31`] : [addDays(ix.today, -29), ix.today]

export function durationBuckets(ix) {
  const buckets = [
    ['5分钟以内', 300],
    ['5-15分钟', 900],
    ['15-30分钟', 1800],
    ['30-60分钟', 3600],
    ['60分钟以上', Infinity],
  ]
  const counts = buckets.map(([range]) => ({ range, count: 0 }))
  for (const u of usageInWindow(ix, addDays(ix.today, -29), ix.today)) {
    const daily = u.totalDuration / u.activeDays
    counts[buckets.findIndex(([, limit]) => daily < limit)].count += 1
  }
  return counts
}

export function frequencyBuckets(ix, month) {
  const buckets = [
    ['1天', 1],
    ['2-3天', 3],
    ['4-7天', 7],
    ['8-14天', 14],
    ['15天以上', Infinity],
  ]
  const counts = buckets.map(([range]) => ({ range, count: 0 }))
  for (const u of usageInWindow(ix, ...monthWindow(ix, month)))
    counts[buckets.findIndex(([, limit]) => u.activeDays <= limit)].count += 1
  return counts
}

export function topUsers(ix, month, limit) {
  return usageInWindow(ix, ...monthWindow(ix, month))
    .sort((a, b) => b.activeDays - a.activeDays || b.totalDuration - a.totalDuration)
    .slice(0, Math.max(1, Math.min(1000, Number(limit) || 100)))
    .map((u) => ({
      userId: u.profile.userId,
      platform: u.profile.platform,
      registerTime: u.profile.registerTime,
      activeDays: u.activeDays,
      totalDuration: u.totalDuration,
    }))
}

export function userDetail(ix, userId) {
  const p = ix.profiles.get(userId)
  if (!p) return null
  return {
    userId,
    platform: p.platform,
    registerTime: p.registerTime,
    totalActiveDays: new Set(p.events.map((e) => e.time.slice(0, 10))).size,
  }
}

const recent = (ix, userId, limit, keep) => {
  const from = `${addDays(ix.today, -6)} 00:00:00`
  return (ix.profiles.get(userId)?.events || [])
    .filter((e) => e.time >= from && keep(e))
    .reverse()
    .slice(0, Math.max(1, Math.min(500, Number(limit) || 20)))
}

export const loginRecords = (ix, userId, limit) =>
  recent(ix, userId, limit, (e) => e.action === 'LOGIN').map((e) => ({
    loginTime: e.time,
    platform: e.platform,
    ipAddress: e.ip,
    province: e.province,
    deviceInfo: { os: e.os, browser: e.browser, device: e.device },
  }))

export const functionUsage = (ix, userId, limit) =>
  recent(ix, userId, limit, (e) => e.action !== 'LOGIN').map((e) => ({
    time: e.time,
    module: e.module,
    actionType: e.action,
    requestParams: e.params,
  }))

export function moduleStatsByDate(ix, userId, startDate, endDate) {
  const counts = new Map()
  for (const e of ix.profiles.get(userId)?.events || []) {
    const date = e.time.slice(0, 10)
    if (!FEATURE_MODULES.includes(e.module) || (startDate && date < startDate) || (endDate && date > endDate)) continue
    const key = `${date}|${e.module}`
    counts.set(key, (counts.get(key) || 0) + 1)
  }
  return [...counts].map(([key, count]) => {
    const [date, module] = key.split('|')
    return { date, module, count }
  })
}

export const userSessions = (ix, userId, limit) =>
  sessionsOf(ix.profiles.get(userId)?.events || [])
    .sort((a, b) => b.startTime.localeCompare(a.startTime))
    .slice(0, Math.max(1, Math.min(200, Number(limit) || 10)))
    .map(({ userId: _, ...s }) => s)

/** The daily statistics export: one CSV line per day. */
export function dailyStatsCsv(ix, startDate, endDate) {
  const growth = new Map(growthTrend(ix, 366).map((r) => [r.date, r]))
  const sessions = new Map(sessionDurationTrend(ix, 366).map((r) => [r.date, r.avgSessionDuration]))
  const lines = ['日期,DAU,新增用户,累计用户,平均会话时长(秒)']
  for (let day = startDate; day <= endDate && lines.length <= 366; day = addDays(day, 1)) {
    const g = growth.get(day)
    lines.push(
      [day, activeOn(ix, day).size, g?.newUsers ?? 0, g?.cumulativeUsers ?? '', sessions.get(day) ?? 0].join(','),
    )
  }
  return `${lines.join('\r\n')}\r\n`
}

/** Daily-note use between two days over every user's notes: one note per user and day, blank ones not counted. */
export function dailyNoteUsage(notes, start, end) {
  const written = notes.filter((n) => n.noteDate >= start && n.noteDate <= end && /\S/.test(n.content || ''))
  const writers = new Set(written.map((n) => n.ownerId))
  const buckets = [
    ['short', '100字以内', 100],
    ['medium', '100-500字', 500],
    ['long', '500字以上', Infinity],
  ].map(([key, label, limit]) => ({ key, label, limit, days: 0 }))
  for (const n of written)
    buckets.find((b) => [...n.content.trim()].length <= b.limit || b.limit === Infinity).days += 1
  return {
    writerCount: writers.size,
    writtenDays: written.length,
    avgDaysPerWriter: writers.size ? round2(written.length / writers.size) : 0,
    lengthBuckets: buckets.map(({ key, label, days }) => ({ key, label, days })),
  }
}
