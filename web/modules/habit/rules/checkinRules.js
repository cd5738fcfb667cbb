// What the daily check-in page computes from habits, their status of a day and their recent
// history: visibility, groups, the 15 dots, the circular button and what a click does.
import {
  addDays,
  dayKeyOf,
  mondayOf as mondayDate,
  parseDayKey,
  dayKeyOfText,
  parseDayOfText,
} from '../../../core/utils/date.js'
import { formatHabitAmount, isQuitHabit } from './habitForm.js'

export const BAR_DAYS = 15
const WEEKDAYS = ['周日', '周一', '周二', '周三', '周四', '周五', '周六']
const PERIOD_WORD = { DAILY: '今日', WEEKLY: '本周', MONTHLY: '本月' }

const num = (value) => (Number.isFinite(Number(value)) && value !== null && value !== '' ? Number(value) : 0)

/** The target of a habit (its limit for a quit habit). */
export function habitTarget(habit) {
  const total = habit?.goalTotal
  return total === null || total === undefined || total === '' || !Number.isFinite(Number(total)) ? 1 : Number(total)
}

export function periodWord(habit) {
  return PERIOD_WORD[habit?.goalPeriod] || '今日'
}

export function hasUnit(habit) {
  return String(habit?.goalUnit ?? '') !== ''
}

/** The amount of the habit's period: the week's or month's sum when the service sent one. */
export function periodAmount(habit, status) {
  if (!status) return 0
  const period = habit?.goalPeriod || 'DAILY'
  if (period !== 'DAILY' && status.periodAmountTotal !== null && status.periodAmountTotal !== undefined)
    return num(status.periodAmountTotal)
  return num(status.totalAmountToday)
}

/** Shown on a day: no start date, or a start date not after that day. */
export function isVisibleOn(habit, date) {
  const start = dayKeyOfText(String(habit?.startDate ?? ''))
  return start === '' || start <= date
}

/** Done on the day: the period's target reached (habits with a unit), else recorded. */
export function isDone(habit, status) {
  if (!status) return false
  return Boolean(hasUnit(habit) ? status.goalCompleted : status.checked)
}

export const GROUPS = [
  { key: 'pending', label: '待记录' },
  { key: 'inProgress', label: '进行中' },
  { key: 'completed', label: '已完成' },
  { key: 'exceeded', label: '已超标' },
]

export function groupOf(habit, status) {
  if (isQuitHabit(habit)) return status?.exceeded ? 'exceeded' : 'completed'
  if (!status) return 'pending'
  if (isDone(habit, status)) return 'completed'
  return num(status.totalAmountToday) > 0 ? 'inProgress' : 'pending'
}

export function byOrderNo(a, b) {
  const x = String(a?.orderNo ?? '')
  const y = String(b?.orderNo ?? '')
  return x < y ? -1 : x > y ? 1 : 0
}

/** The non-empty groups in their fixed order, each sorted by `orderNo` as text. */
export function groupHabits(habits, statuses = {}) {
  return GROUPS.map((group) => ({
    ...group,
    habits: habits.filter((h) => groupOf(h, statuses[h.id]) === group.key).sort(byOrderNo),
  })).filter((group) => group.habits.length > 0)
}

/** The 15 days of the bar, ending today. */
export function dateBar(today) {
  const end = parseDayKey(today)
  return Array.from({ length: BAR_DAYS }, (_, i) => {
    const d = addDays(end, i - (BAR_DAYS - 1))
    return { date: dayKeyOf(d), month: `${d.getMonth() + 1}月`, day: d.getDate(), weekday: WEEKDAYS[d.getDay()] }
  })
}

/** The Monday of a day's week, as a day key. */
export function mondayOf(date) {
  return dayKeyOf(mondayDate(parseDayOfText(String(date))))
}

/** The key of the period a day belongs to: its Monday, its month, or the day itself. */
export function periodKey(date, period) {
  if (period === 'WEEKLY') return mondayOf(date)
  if (period === 'MONTHLY') return String(date).slice(0, 7)
  return dayKeyOfText(String(date))
}

/** Sums of the day amounts of the given days, by period key. */
export function periodSums(period, amounts, dates) {
  const sums = {}
  for (const date of dates) {
    const key = periodKey(date, period)
    sums[key] = (sums[key] || 0) + num(amounts[date])
  }
  return sums
}

/**
 * The state of one day of a habit: "exceeded" or "kept" for counted days of a quit habit,
 * "done" or "partial" for a build habit, "none" otherwise. `sums` are the period sums.
 */
export function dayState(habit, date, amount, sums, today) {
  const target = habitTarget(habit)
  const period = habit?.goalPeriod || 'DAILY'
  const sum = sums[periodKey(date, period)] || 0
  if (isQuitHabit(habit)) {
    if (!isVisibleOn(habit, date) || date > today) return 'none'
    const exceeded = period === 'DAILY' ? amount > target : sum > target
    return exceeded ? 'exceeded' : 'kept'
  }
  if (period !== 'DAILY') {
    if (sum >= target) return 'done'
    return amount > 0 ? 'partial' : 'none'
  }
  if (amount > 0 && amount >= target) return 'done'
  return amount > 0 ? 'partial' : 'none'
}

/** The 15 dots of a card from the day amounts of the bar. */
export function dayDots(habit, amounts, barDates, today) {
  const sums = periodSums(habit?.goalPeriod || 'DAILY', amounts, barDates)
  return barDates.map((date) => {
    const amount = num(amounts[date])
    return {
      date,
      day: Number(date.slice(8, 10)),
      state: dayState(habit, date, amount, sums, today),
      isToday: date === today,
      recorded: amount > 0,
    }
  })
}

/** History answer (habit id → list of {checkinDate, dailyAmount}) as habit id → date → amount. */
export function historyMaps(answer) {
  const out = {}
  for (const [id, rows] of Object.entries(answer || {})) {
    out[id] = {}
    for (const row of Array.isArray(rows) ? rows : [])
      out[id][dayKeyOfText(String(row.checkinDate))] = num(row.dailyAmount)
  }
  return out
}

const sameFields = (a, b) => {
  const keys = Object.keys(a)
  return keys.length === Object.keys(b).length && keys.every((k) => a[k] === b[k])
}

/**
 * A new day-status map that keeps the previous object of every habit whose status did not change,
 * so that only the cards of changed habits are drawn again.
 */
export function mergeStatuses(previous, next) {
  const out = {}
  for (const [id, status] of Object.entries(next || {})) {
    const old = previous?.[id]
    out[id] = old && status && typeof status === 'object' && sameFields(old, status) ? old : status
  }
  return out
}

/**
 * The day status that a check-in of `amount` the service took leads to, as far as the page can tell
 * from its answer (which says whether a quit habit's limit is exceeded): recorded, the day's and the
 * period's amounts grown by `amount`, the target reached or not. The card shows it at once; the
 * service's own status of the day, asked next, replaces it (its streak included).
 */
export function statusAfterCheckin(habit, status, amount, answer) {
  const before = status || {}
  const added = num(amount)
  const day = num(before.totalAmountToday) + added
  const daily = (habit?.goalPeriod || 'DAILY') === 'DAILY'
  const hasSum = before.periodAmountTotal !== null && before.periodAmountTotal !== undefined
  const periodTotal = daily || !hasSum ? (before.periodAmountTotal ?? null) : num(before.periodAmountTotal) + added
  const reached = periodTotal === null ? day : periodTotal
  return {
    ...before,
    checked: true,
    totalAmountToday: day,
    periodAmountTotal: periodTotal,
    goalCompleted: !isQuitHabit(habit) && reached > 0 && reached >= habitTarget(habit),
    exceeded: isQuitHabit(habit) && Boolean(answer?.exceeded),
  }
}

/** What the circular button shows. */
export function buttonView(habit, status) {
  const target = habitTarget(habit)
  const unit = habit?.goalUnit
  const amount = periodAmount(habit, status)
  const excess = amount > target ? `+${formatHabitAmount(amount - target, unit)}` : ''
  if (isDone(habit, status)) return { kind: 'done', text: '✓', excess, percent: 100 }
  if (isQuitHabit(habit) && status?.exceeded) return { kind: 'exceeded', text: '⚠', excess, percent: 100 }
  const a = formatHabitAmount(amount, unit)
  const b = formatHabitAmount(target, unit)
  const total = num(habit?.goalTotal)
  const percent = total > 0 ? Math.min(100, Math.max(0, (amount / total) * 100)) : 0
  return {
    kind: 'progress',
    text: `${a}/${b}`,
    tooltip: `${periodWord(habit)}已完成 ${a} / 目标 ${b} ${unit ?? ''}`,
    excess: '',
    percent,
  }
}

/** What a click on the button does: ignore, warn, send at once, or open the dialog. */
export function clickDecision(habit, status, busy) {
  if (busy) return { kind: 'ignore' }
  const remaining = habitTarget(habit) - periodAmount(habit, status)
  if (isQuitHabit(habit)) return { kind: 'dialog', remaining }
  if (!hasUnit(habit) && isDone(habit, status)) return { kind: 'warn', message: '今日已记录' }
  if (habit?.checkinMode === 'AUTO' && habit?.reflectionFlag !== 'YES')
    return { kind: 'send', amount: num(habit.goalPerCheckin) || 1 }
  return { kind: 'dialog', remaining: habit?.checkinMode === 'MANUAL' ? remaining : 1 }
}

/** The dialog's "剩余" text. */
export function remainingText(habit, remaining) {
  const unit = habit?.goalUnit ?? ''
  const value = num(remaining)
  if (value > 0) return `${formatHabitAmount(value, unit)} ${unit}`
  if (value === 0) return isQuitHabit(habit) ? '额度已用完' : `${periodWord(habit)}目标已完成`
  return `已超出 ${formatHabitAmount(-value, unit)} ${unit}`
}

/** The dialog's amount check: '' or the message that disables the confirm button. */
export function amountProblem(amount) {
  if (
    amount === null ||
    amount === undefined ||
    amount === '' ||
    !Number.isFinite(Number(amount)) ||
    Number(amount) < 0
  )
    return '记录数量不能为负数'
  return ''
}

/** The dialog's title. */
export function checkinDialogTitle(habit) {
  if (isQuitHabit(habit)) return '记录情况'
  return habit?.checkinMode === 'MANUAL' ? '手动记录' : '记录心得'
}

/**
 * New sort keys from positions, padded to the width of the count (at least two digits) so that
 * they still sort as text past 99 habits.
 */
export function reorderKeys(habits) {
  const width = Math.max(2, String(habits.length).length)
  return habits.map((habit, i) => ({ id: habit.id, orderNo: String(i + 1).padStart(width, '0') }))
}

/** The notification after a check-in, or null when the answer has no motivation text. */
export function checkinNotice(habit, answer) {
  const message = String(answer?.motivationText ?? '')
  if (message === '') return null
  if (answer.exceeded) return { title: '已超标', type: 'warning', message }
  return { title: isQuitHabit(habit) ? '已记录' : '记录成功', type: 'success', message }
}
