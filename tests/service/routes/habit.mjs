// Habits, their check-ins, statistics, badges and templates. Every figure (day status, streaks,
// completion rates, period sums, badges) is computed from the stored check-ins on the service's
// clock; badges are milestones of a habit's record, so earning one is seen by comparing the
// figures before and after a check-in.
import { webRequire } from '../../lib/web-modules.mjs'
import { Refusal, numberField, textField, timeField, yesNoField } from '../records.mjs'
import { HABIT_TEMPLATES, demoHabits, demoCheckins } from '../data/habits.mjs'
import { DICTIONARIES } from '../data/dictionaries.mjs'

const dayjs = webRequire('dayjs')
const HABIT = '/habit/habit/'
const CHECKIN = '/habit/habitCheckin/'
const TEMPLATE = '/habit/template/'
const DATE = /^\d{4}-\d{2}-\d{2}$/

const PERIOD_NAMES = { DAILY: '每天', WEEKLY: '每周', MONTHLY: '每月' }
const labels = (code) => Object.fromEntries(DICTIONARIES[code].map((i) => [i.code, i.label]))
const DIRECTION_NAMES = labels('HabitDirection')
const MODE_NAMES = { AUTO: '自动', MANUAL: '手动' }
const CATEGORY_NAMES = labels('TemplateCategory')

// Milestones: `metric` is the habit's longest run or its number of recorded days.
const BADGES = [
  {
    id: 'first',
    icon: '🌱',
    name: '初次记录',
    description: '完成第一次记录',
    rarity: 'COMMON',
    metric: 'total',
    conditionValue: 1,
  },
  {
    id: 'streak3',
    icon: '🔥',
    name: '三日坚持',
    description: '连续坚持 3 天',
    rarity: 'COMMON',
    metric: 'streak',
    conditionValue: 3,
  },
  {
    id: 'streak7',
    icon: '⭐',
    name: '一周坚持',
    description: '连续坚持 7 天',
    rarity: 'RARE',
    metric: 'streak',
    conditionValue: 7,
  },
  {
    id: 'total30',
    icon: '📅',
    name: '三十天记录',
    description: '累计记录 30 天',
    rarity: 'RARE',
    metric: 'total',
    conditionValue: 30,
  },
  {
    id: 'streak21',
    icon: '💎',
    name: '二十一天习惯',
    description: '连续坚持 21 天',
    rarity: 'EPIC',
    metric: 'streak',
    conditionValue: 21,
  },
  {
    id: 'streak100',
    icon: '👑',
    name: '百日传说',
    description: '连续坚持 100 天',
    rarity: 'LEGENDARY',
    metric: 'streak',
    conditionValue: 100,
  },
]
const TITLES = [
  [5, '习惯大师'],
  [3, '自律达人'],
  [1, '习惯学徒'],
  [0, '习惯新手'],
]

const text = (max) => ({ anyOf: [{ type: 'null' }, { type: 'string', maxLength: max }] })
const oneOf = (...values) => ({ anyOf: [{ type: 'null' }, { enum: [...values, ''] }] })
const goalFields = {
  name: { type: 'string', minLength: 1, maxLength: 20 },
  description: text(50),
  icon: textField,
  iconType: oneOf('emoji', 'text'),
  color: text(40),
  habitDirection: oneOf('POSITIVE', 'NEGATIVE'),
  goalPeriod: oneOf('DAILY', 'WEEKLY', 'MONTHLY'),
  goalUnit: text(4),
  goalTotal: numberField,
  goalPerCheckin: numberField,
  checkinMode: oneOf('AUTO', 'MANUAL'),
  reflectionFlag: yesNoField,
  orderNo: text(20),
}
const GOAL_DEFAULTS = {
  habitDirection: 'POSITIVE',
  goalPeriod: 'DAILY',
  goalUnit: '次',
  goalTotal: 1,
  goalPerCheckin: 1,
  checkinMode: 'AUTO',
  reflectionFlag: 'NO',
  iconType: 'emoji',
}

const num = (value) => (Number.isFinite(Number(value)) && value !== null && value !== '' ? Number(value) : 0)
const target = (habit) =>
  habit.goalTotal === null || habit.goalTotal === undefined || habit.goalTotal === '' ? 1 : num(habit.goalTotal)
const quit = (habit) => habit.habitDirection === 'NEGATIVE'
const round1 = (n) => Math.round(n * 10) / 10

/**
 * The number checks of a habit or template, in the order the forms make them: a build habit's
 * total is at least 1 and a quit habit's limit at least 0, the amount of one check-in is above 0
 * and, for a build habit, not above its total. Answers the first failure's message, or ''.
 */
function goalProblem(direction, total, perCheckin) {
  const isQuit = direction === 'NEGATIVE'
  if (!Number.isFinite(total) || total < (isQuit ? 0 : 1)) return isQuit ? '每日上限不能为负数' : '目标总量至少为 1'
  if (!Number.isFinite(perCheckin) || !(perCheckin > 0)) return '每次记录量必须大于 0'
  if (!isQuit && perCheckin > total) return '每次记录量不能超过目标总量'
  return ''
}

function checkGoal(record) {
  const [goalTotal, goalPerCheckin] = [num(record.goalTotal), num(record.goalPerCheckin)]
  const problem = goalProblem(record.habitDirection, goalTotal, goalPerCheckin)
  if (problem) throw new Refusal(problem)
  return { ...record, goalTotal, goalPerCheckin }
}

// Every day of a year is put in its week again for each weekly habit and request: kept.
const mondays = new Map()

/** The period a day's amount adds up in: the day, the week by its Monday, or the month "YYYY-MM". */
function periodKey(date, period) {
  const text = String(date).slice(0, 10)
  if (period === 'MONTHLY') return text.slice(0, 7)
  if (period !== 'WEEKLY') return text
  if (!mondays.has(text)) {
    const day = dayjs(text)
    if (mondays.size > 5000) mondays.clear()
    mondays.set(text, day.subtract((day.day() + 6) % 7, 'day').format('YYYY-MM-DD'))
  }
  return mondays.get(text)
}

// Day lists are asked for every habit up to today, each from its own start: one list of days up to
// `to`, grown back as far as a habit reaches, is kept and cut for each range. Counting days on UTC
// midnights keeps a day 24 hours long whatever the zone.
const DAY_MS = 86400000
const keptDays = new Map() // last day → { from, list }
const dayText = (value) =>
  typeof value === 'string' && DATE.test(value.slice(0, 10)) ? value.slice(0, 10) : dayjs(value).format('YYYY-MM-DD')
const utcOf = (text) => Date.UTC(Number(text.slice(0, 4)), Number(text.slice(5, 7)) - 1, Number(text.slice(8, 10)))
const textOfUtc = (ms) => new Date(ms).toISOString().slice(0, 10)

/** Days from `from` to `to` inclusive, as texts (a list of its own: the caller may keep it). */
function daysBetween(from, to) {
  const [first, last] = [dayText(from), dayText(to)]
  if (first > last) return []
  let kept = keptDays.get(last)
  if (!kept || kept.from > first) {
    const list = []
    for (let ms = utcOf(first), end = utcOf(last); ms <= end; ms += DAY_MS) list.push(textOfUtc(ms))
    if (keptDays.size > 50) keptDays.clear()
    kept = { from: first, list }
    keptDays.set(last, kept)
  }
  return kept.list.slice(kept.list.length - 1 - Math.round((utcOf(last) - utcOf(first)) / DAY_MS))
}

/** Day amounts of a habit's check-ins. */
function amountsOf(rows) {
  const amounts = {}
  for (const row of rows) {
    const date = String(row.checkinDate).slice(0, 10)
    amounts[date] = (amounts[date] || 0) + num(row.amount)
  }
  return amounts
}

/**
 * The figures of one habit up to `today`: per day whether its goal was met (build) or its limit
 * kept (quit), the current and longest runs, recorded and completed days and the rate.
 */
// the milestones a badge is earned at ("streak7", "total30"): the first day each was reached is kept
const MILESTONES = new Set(BADGES.map((b) => `${b.metric}${b.conditionValue}`))

function habitFigures(habit, amounts, today) {
  const recorded = Object.keys(amounts)
    .filter((d) => d <= today && amounts[d] > 0)
    .sort()
  const created = String(habit.createTime ?? '').slice(0, 10)
  const start = String(habit.startDate ?? '').slice(0, 10) || [created, recorded[0]].filter(Boolean).sort()[0] || today
  const first = [start, recorded[0]].filter(Boolean).sort()[0]
  const days = first <= today ? daysBetween(first, today) : []
  const period = habit.goalPeriod || 'DAILY'
  const T = target(habit)
  const isQuit = quit(habit)
  // one pass over the days: whether each met its goal (build) or kept its limit (quit), and whether
  // it counts toward a run; the runs, the first day each milestone was reached and the counts
  const milestone = new Array(days.length)
  const reached = {}
  let [runKey, running, run, maxStreak, total] = ['', 0, 0, 0, 0]
  let [counted, goodCounted, goodDays] = [0, 0, 0]
  const reach = (key, date) => {
    if (MILESTONES.has(key)) reached[key] = date
  }
  for (let i = 0; i < days.length; i++) {
    const date = days[i]
    const key = period === 'DAILY' ? date : periodKey(date, period)
    if (key !== runKey) [runKey, running] = [key, 0]
    const amount = amounts[date] || 0
    running += amount
    let good
    if (isQuit) {
      good = period === 'DAILY' ? amount <= T : running <= T
      milestone[i] = good && date >= start
    } else {
      good = amount > 0 && (period === 'DAILY' ? amount >= T : running >= T)
      milestone[i] = period === 'DAILY' ? good : amount > 0
    }
    if (good) goodDays += 1
    if (date >= start) [counted, goodCounted] = [counted + 1, goodCounted + (good ? 1 : 0)]
    run = milestone[i] ? run + 1 : 0
    if (run > maxStreak) {
      maxStreak = run
      reach(`streak${run}`, date)
    }
    if (amount > 0) reach(`total${++total}`, date)
  }
  let streak = 0
  // A build habit not yet recorded today keeps yesterday's run.
  const last = days.length - 1 - (!isQuit && days.length && !milestone[days.length - 1] ? 1 : 0)
  for (let i = last; i >= 0 && milestone[i]; i--) streak += 1
  const figures = {
    totalCheckinDays: recorded.length,
    goalCompletedDays: isQuit ? 0 : goodDays,
    streak,
    maxStreak,
    completionRate: counted ? round1((goodCounted / counted) * 100) : 0,
    reached,
  }
  if (isQuit) {
    Object.assign(figures, {
      cleanStreak: streak,
      maxCleanStreak: maxStreak,
      exceededDays: counted - goodCounted,
    })
  }
  return figures
}

function badgeProgress(badge, figures) {
  const current = badge.metric === 'streak' ? figures.maxStreak : figures.totalCheckinDays
  const achieved = current >= badge.conditionValue
  const day = figures.reached[`${badge.metric}${badge.conditionValue}`]
  return {
    id: badge.id,
    icon: badge.icon,
    name: badge.name,
    description: badge.description,
    rarity: badge.rarity,
    achieved,
    achievedTime: achieved && day ? `${day} 00:00:00` : '',
    conditionValue: badge.conditionValue,
    currentProgress: Math.min(current, badge.conditionValue),
    progressPercent: Math.min(100, Math.round((current / badge.conditionValue) * 100)),
  }
}

export default function register(service) {
  const { records, clock } = service
  const today = () => clock.today()

  const habits = records.define(HABIT, {
    schema: {
      properties: {
        ...goalFields,
        startDate: timeField,
        status: { enum: ['ACTIVE', 'PAUSED', 'ENDED'] },
        templateId: textField,
      },
      required: ['name'],
    },
    defaults: () => ({ ...GOAL_DEFAULTS, status: 'ACTIVE', startDate: '', orderNo: '' }),
    sort: [['orderNo', 1]],
    beforeSave: (habit, ctx, previous) => {
      const out = checkGoal(habit)
      out.startDate = String(out.startDate ?? '').slice(0, 10)
      // a new habit goes to the end of the order
      if (!previous && !out.orderNo) out.orderNo = String(habits.all(ctx.user).length + 1).padStart(2, '0')
      return out
    },
    afterRemove: (id, ctx) => {
      for (const row of checkins.query({ habitId: id }, ctx.user)) checkins.remove(row.id, ctx.user)
    },
  })

  const checkins = records.define(CHECKIN, {
    schema: {
      properties: {
        habitId: { type: 'string', minLength: 1 },
        checkinDate: { type: 'string', pattern: '^\\d{4}-\\d{2}-\\d{2}$' },
        amount: numberField,
        reflection: text(500),
      },
      required: ['habitId', 'checkinDate'],
    },
    sort: [
      ['checkinDate', -1],
      ['createTime', -1],
    ],
    beforeSave: (row, ctx, previous) => {
      // A record keeps its habit and its day; only the amount and the reflection change.
      const out = previous ? { ...row, habitId: previous.habitId, checkinDate: previous.checkinDate } : { ...row }
      if (num(out.amount) < 0 || !Number.isFinite(Number(out.amount ?? 0))) throw new Refusal('记录数量不能为负数')
      out.amount = out.amount === null || out.amount === undefined || out.amount === '' ? 1 : num(out.amount)
      return out
    },
  })

  records.define(TEMPLATE, {
    schema: {
      properties: { ...goalFields, category: { type: 'string', minLength: 1 } },
      required: ['name', 'category'],
    },
    defaults: () => ({ ...GOAL_DEFAULTS, category: '' }),
    sort: [['orderNo', 1]],
    shown: (t) => ({
      categoryName: CATEGORY_NAMES[t.category] ?? '',
      habitDirectionName: DIRECTION_NAMES[t.habitDirection] ?? '',
      goalPeriodName: PERIOD_NAMES[t.goalPeriod] ?? '',
      checkinModeName: MODE_NAMES[t.checkinMode] ?? '',
    }),
    beforeSave: (t) => checkGoal(t),
    owned: false,
    // every user picks from the templates; administrators keep them on the 习惯模板 page
    everyoneReads: true,
    pageCode: 'habit:habitTemplate',
  })
  const templates = records.define(TEMPLATE, {})

  const ownHabit = (id, user) => {
    const habit = habits.get(id, user)
    if (!habit) throw new Refusal('习惯不存在')
    return habit
  }
  // The check-ins of the named habits: habit id → {amounts by day, days recorded, figures once
  // computed}. A habit's rows come by their own index, so a request about one habit reads its
  // check-ins only; and what they give is kept until the habits or their check-ins change (or a
  // request is rolled back) or the day does, so the requests of an opening read each habit's rows
  // once.
  const kept = { changes: -1, today: '', entries: new Map() }
  const ledgerOf = (user, habitIds) => {
    const changes = `${service.store.changes(CHECKIN)} ${service.store.changes(HABIT)}`
    const day = today()
    if (kept.changes !== changes || kept.today !== day) Object.assign(kept, { changes, today: day, entries: new Map() })
    const ledger = new Map()
    for (const id of new Set(habitIds)) {
      const key = `${user?.id ?? ''}\n${id}`
      if (!kept.entries.has(key)) {
        const rows = service.store.where(CHECKIN, 'habitId', id).filter((row) => checkins.visible(row, user))
        kept.entries.set(key, {
          amounts: amountsOf(rows),
          days: new Set(rows.map((r) => String(r.checkinDate).slice(0, 10))),
        })
      }
      ledger.set(id, kept.entries.get(key))
    }
    return ledger
  }
  const entryOf = (habit, ledger) => {
    if (!ledger.has(habit.id)) ledger.set(habit.id, { amounts: {}, days: new Set() })
    return ledger.get(habit.id)
  }
  const amountsFor = (habit, user, ledger = ledgerOf(user, [habit.id])) => entryOf(habit, ledger).amounts
  const figuresFor = (habit, user, ledger = ledgerOf(user, [habit.id])) => {
    const entry = entryOf(habit, ledger)
    entry.figures ??= habitFigures(habit, entry.amounts, today())
    return entry.figures
  }
  const summaryOf = (habit, user, ledger) => {
    const { reached, ...figures } = figuresFor(habit, user, ledger)
    return figures
  }
  const ids = (text) =>
    String(text ?? '')
      .split(',')
      .map((s) => s.trim())
      .filter(Boolean)

  function dateStatus(habit, date, user, ledger = ledgerOf(user, [habit.id])) {
    const amounts = amountsFor(habit, user, ledger)
    const dayAmount = amounts[date] || 0
    const period = habit.goalPeriod || 'DAILY'
    const key = periodKey(date, period)
    const periodTotal = Object.entries(amounts).reduce(
      (sum, [d, a]) => (periodKey(d, period) === key ? sum + a : sum),
      0,
    )
    const amount = period === 'DAILY' ? dayAmount : periodTotal
    const T = target(habit)
    return {
      checked: entryOf(habit, ledger).days.has(date),
      goalCompleted: !quit(habit) && amount > 0 && amount >= T,
      totalAmountToday: dayAmount,
      periodAmountTotal: period === 'DAILY' ? null : periodTotal,
      exceeded: quit(habit) && amount > T,
      streak: figuresFor(habit, user, ledger).streak,
    }
  }

  const statusMap = (list, date, user) => {
    const ledger = ledgerOf(
      user,
      list.map((h) => h.id),
    )
    return Object.fromEntries(list.map((h) => [h.id, dateStatus(h, date, user, ledger)]))
  }
  const activeHabits = (user) => habits.query({ status: 'ACTIVE' }, user).map((h) => habits.show(h, user))
  // A Refusal thrown here reaches the service core, which rolls the whole request back.
  const route = (method, path, fn) => service.route(method, `/pro${path}`, fn)

  route('GET', `${HABIT}aggregate`, ({ query, user }) => {
    const date = DATE.test(query.date ?? '') ? query.date : today()
    const list = activeHabits(user)
    return { data: { habits: list, dateStatus: statusMap(list, date, user) } }
  })
  route('GET', `${HABIT}listActive`, ({ user }) => ({ data: activeHabits(user) }))
  route('GET', `${HABIT}listByStatus`, ({ query, user }) => ({
    data: habits.query({ status: query.status || 'ACTIVE' }, user).map((h) => habits.show(h, user)),
  }))
  route('PUT', `${HABIT}:id/changeStatus`, ({ params, query, user }) => {
    if (!['ACTIVE', 'PAUSED', 'ENDED'].includes(query.status)) return { status: 400, message: '状态不合法' }
    const saved = habits.update(params.id, { status: query.status }, user)
    return saved ? { data: habits.show(saved, user) } : { status: 400, message: '习惯不存在' }
  })
  route('PUT', `${HABIT}batchUpdateOrder`, ({ body, user }) => {
    if (
      !Array.isArray(body) ||
      body.some(
        (row) => !row || typeof row.id !== 'string' || typeof row.orderNo !== 'string' || row.orderNo.length > 20,
      )
    ) {
      return { status: 400, message: '排序数据不合法' }
    }
    for (const row of body) ownHabit(row.id, user)
    for (const row of body) habits.update(row.id, { orderNo: row.orderNo }, user)
    return { data: body.length }
  })

  route('GET', `${CHECKIN}getDateStatus`, ({ query, user }) => {
    const date = DATE.test(query.checkinDate ?? '') ? query.checkinDate : today()
    const list = ids(query.habitIds)
      .map((id) => habits.get(id, user))
      .filter(Boolean)
    return { data: statusMap(list, date, user) }
  })
  const history = (habit, query, user, ledger) => {
    const amounts = amountsFor(habit, user, ledger)
    return Object.keys(amounts)
      .filter((d) => (!query.startDate || d >= query.startDate) && (!query.endDate || d <= query.endDate))
      .sort()
      .map((d) => ({ checkinDate: d, dailyAmount: amounts[d] }))
  }
  route('GET', `${CHECKIN}getCheckinHistory`, ({ query, user }) => ({
    data: history(ownHabit(query.habitId, user), query, user),
  }))
  route('GET', `${CHECKIN}getBatchCheckinHistory`, ({ query, user }) => {
    const data = {}
    const ledger = ledgerOf(user, ids(query.habitIds))
    for (const id of ids(query.habitIds)) {
      const habit = habits.get(id, user)
      if (habit) data[id] = history(habit, query, user, ledger)
    }
    return { data }
  })
  route('POST', `${CHECKIN}checkin`, ({ body, user }) => {
    const habit = ownHabit(body?.habitId, user)
    if (habit.status !== 'ACTIVE') return { status: 400, message: '习惯未在进行中' }
    const date = String(body.checkinDate ?? '')
    if (!DATE.test(date) || !dayjs(date).isValid()) return { status: 400, message: '记录日期不合法' }
    if (date > today()) return { status: 400, message: '不能记录未来的日期' }
    if (habit.startDate && date < String(habit.startDate).slice(0, 10))
      return { status: 400, message: '不能早于开始日期' }
    const before = figuresFor(habit, user)
    const saved = checkins.insert(
      { habitId: habit.id, checkinDate: date, amount: body.amount, reflection: body.reflection ?? '' },
      user,
    )
    const after = figuresFor(habit, user)
    const newBadges = BADGES.map((b) => [badgeProgress(b, before), badgeProgress(b, after)])
      .filter(([was, is]) => !was.achieved && is.achieved)
      .map(([, is]) => is)
    const status = dateStatus(habit, date, user)
    let motivationText
    if (quit(habit)) motivationText = status.exceeded ? '超出上限了，明天再接再厉' : '控制得不错，继续坚持'
    else if (status.goalCompleted)
      motivationText = after.streak > 1 ? `目标达成，已连续 ${after.streak} 天` : '目标达成，继续保持！'
    else motivationText = '已记录，继续加油'
    return { data: { id: saved.id, motivationText, exceeded: status.exceeded, newBadges } }
  })

  route('GET', '/habit/statistic/summary', ({ query, user }) => ({
    data: summaryOf(ownHabit(query.habitId, user), user),
  }))
  route('GET', '/habit/statistic/summaryBatch', ({ query, user }) => {
    const data = {}
    const ledger = ledgerOf(user, ids(query.habitIds))
    for (const id of ids(query.habitIds)) {
      const habit = habits.get(id, user)
      if (habit) data[id] = summaryOf(habit, user, ledger)
    }
    return { data }
  })
  route('GET', '/habit/statistic/trend', ({ query, user }) => {
    const habit = ownHabit(query.habitId, user)
    const amounts = amountsFor(habit, user)
    const now = dayjs(today())
    const span = (n) =>
      daysBetween(now.subtract(n - 1, 'day'), now).map((d) => ({ checkinDate: d, dailyAmount: amounts[d] || 0 }))
    let sum = 0
    const cumulative = span(30).map((d) => ({ checkinDate: d.checkinDate, dailyAmount: (sum += d.dailyAmount) }))
    const sumOf = (from, to) => {
      const list = daysBetween(from, to).map((d) => amounts[d] || 0)
      return [list.reduce((a, b) => a + b, 0), list.filter((a) => a > 0).length]
    }
    const monday = now.subtract((now.day() + 6) % 7, 'day')
    const [thisWeekAmount, thisWeekDays] = sumOf(monday, now)
    const [lastWeekAmount, lastWeekDays] = sumOf(monday.subtract(7, 'day'), monday.subtract(1, 'day'))
    const [thisMonthAmount, thisMonthDays] = sumOf(now.startOf('month'), now)
    const lastMonth = now.startOf('month').subtract(1, 'month')
    const [lastMonthAmount, lastMonthDays] = sumOf(lastMonth, lastMonth.endOf('month'))
    return {
      data: {
        last7Days: span(7),
        last30Days: span(30),
        cumulativeLast30Days: cumulative,
        thisWeekAmount,
        lastWeekAmount,
        thisWeekDays,
        lastWeekDays,
        thisMonthAmount,
        lastMonthAmount,
        thisMonthDays,
        lastMonthDays,
      },
    }
  })
  route('GET', '/habit/statistic/globalSummary', ({ user }) => {
    const list = habits.query({ status: 'ACTIVE' }, user)
    const now = dayjs(today())
    const monthStart = now.startOf('month').format('YYYY-MM-DD')
    const ledger = ledgerOf(
      user,
      list.map((h) => h.id),
    )
    const rows = list.map((habit) => {
      const amounts = amountsFor(habit, user, ledger)
      const figures = habitFigures(habit, amounts, today())
      // this month's rate: the habit's figures with the month's first day as its start
      const start = [String(habit.startDate ?? '').slice(0, 10), monthStart].sort().at(-1)
      const month = habitFigures(
        { ...habit, startDate: start },
        Object.fromEntries(Object.entries(amounts).filter(([d]) => d >= start)),
        today(),
      )
      return { habit, amounts, figures, monthRate: month.completionRate }
    })
    const heatStart = now.subtract(83, 'day')
    const globalHeatmap = daysBetween(heatStart, now).map((date) => ({
      date,
      count: rows.filter((r) => (r.amounts[date] || 0) > 0).length,
    }))
    const habitRanking = rows
      .map(({ habit, figures }) => ({
        habitId: habit.id,
        habitName: habit.name,
        icon: habit.icon ?? '',
        color: habit.color ?? '',
        direction: habit.habitDirection || 'POSITIVE',
        streak: figures.streak,
        maxStreak: figures.maxStreak,
        completionRate: figures.completionRate,
      }))
      .sort((a, b) => b.streak - a.streak || b.maxStreak - a.maxStreak || b.completionRate - a.completionRate)
    const avg = rows.length ? round1(rows.reduce((s, r) => s + r.monthRate, 0) / rows.length) : 0
    return { data: { monthAvgCompletionRate: avg, totalActiveHabits: rows.length, globalHeatmap, habitRanking } }
  })

  // A badge of all habits is achieved by the habit that went furthest.
  function wall(user, habitId) {
    const list = habitId ? [ownHabit(habitId, user)] : habits.all(user)
    const ledger = ledgerOf(
      user,
      list.map((h) => h.id),
    )
    const figures = list.map((h) => figuresFor(h, user, ledger))
    const badges = BADGES.map((b) => {
      const each = figures.map((f) => badgeProgress(b, f))
      const best = each.sort(
        (x, y) => y.currentProgress - x.currentProgress || String(x.achievedTime).localeCompare(String(y.achievedTime)),
      )[0]
      return best || badgeProgress(b, { maxStreak: 0, totalCheckinDays: 0, reached: {} })
    })
    const achieved = badges.filter((b) => b.achieved)
    const count = (rarity) => achieved.filter((b) => b.rarity === rarity).length
    return {
      honorTitle: TITLES.find(([n]) => achieved.length >= n)[1],
      maxStreak: figures.reduce((m, f) => Math.max(m, f.maxStreak), 0),
      achievedCount: achieved.length,
      totalCount: badges.length,
      legendaryCount: count('LEGENDARY'),
      epicCount: count('EPIC'),
      rareCount: count('RARE'),
      commonCount: count('COMMON'),
      badgeProgressList: badges,
    }
  }
  route('GET', '/habit/badge/honorWall', ({ query, user }) => ({ data: wall(user, query.habitId) }))
  route('GET', '/habit/badge/myBadges', ({ user }) => ({
    data: wall(user).badgeProgressList.filter((b) => b.achieved),
  }))
  route('GET', '/habit/badge/allBadges', ({ user }) => ({ data: wall(user).badgeProgressList }))
  route('GET', '/habit/badge/honorTitle', ({ user }) => ({ data: wall(user).honorTitle }))
  route('GET', '/habit/badge/checkNewBadges', () => ({ data: [] }))

  route('GET', `${TEMPLATE}listByCategory`, ({ query, user }) => ({
    data: templates.query({ category: query.category || '' }, user).map((t) => templates.show(t, user)),
  }))

  service.onDemo(() => {
    const day = today()
    service.store.seed(TEMPLATE, HABIT_TEMPLATES)
    service.store.seed(HABIT, demoHabits(day))
    service.store.seed(CHECKIN, demoCheckins(day))
  })
}
