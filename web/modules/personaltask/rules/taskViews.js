// The smart views of the task list: which tasks each view keeps, how they are grouped, sorted
// and paged, and the titles of the day groups. `now` is the moment of the page's last load.
import { DONE_STATUS, TASK_STATUS } from '@/core/constants/task.js'
import { addDays, dayKeyOf, parseDayKey, startOfDay, weekRange } from '@/core/utils/date.js'
import { isYes, rowState, spannedDays, spansInto, taskSpan, weekdayName } from './taskDates.js'

export const TASK_VIEWS = Object.freeze([
  { key: 'week', label: '周视图', icon: 'calendar' },
  { key: 'today', label: '今天', icon: 'sunny' },
  { key: 'next7Days', label: '最近7天', icon: 'clock' },
  { key: 'inbox', label: '收集箱', icon: 'box' },
  { key: 'longTerm', label: '长期任务', icon: 'flag' },
])
export const GROUP_LABEL = Object.freeze({ top: '已置顶', overdue: '已过期', noDate: '无日期' })
export const GROUP_PAGE_SIZE = 50
export const OVERDUE_FIRST_PAGE = 5

const CLOSED = [TASK_STATUS.COMPLETED, TASK_STATUS.CANCELED]
const isClosed = (task) => CLOSED.includes(task.status)
const isDone = (task) => DONE_STATUS.includes(task.status)

/** The views shown in the rail: the long-term view only while its switch is on. */
export const visibleViews = (longTermOn) => TASK_VIEWS.filter((v) => v.key !== 'longTerm' || longTermOn)

function windowOf(view, now) {
  const today = dayKeyOf(now)
  if (view === 'today') return [today, today]
  return [today, dayKeyOf(addDays(startOfDay(now), 6))]
}

/** The tasks a view keeps; with `hideCompleted` completed and canceled tasks go too. */
export function filterView(tasks, view, { now = new Date(), weekOffset = 0, hideCompleted = false } = {}) {
  const list = Array.isArray(tasks) ? tasks : []
  const today = dayKeyOf(now)
  let kept
  if (view === 'week') {
    const { dayKeys } = weekRange(now, weekOffset)
    kept = list.filter((t) => spansInto(t, dayKeys[0], dayKeys[6]))
  } else if (view === 'today' || view === 'next7Days') {
    const [from, to] = windowOf(view, now)
    kept = list.filter((t) => {
      const span = taskSpan(t)
      if (!span) return view === 'today' && isYes(t.recurringFlag) && !isClosed(t)
      if (span.due < today && !isDone(t)) return true
      return spansInto(t, from, to)
    })
  } else if (view === 'longTerm') {
    kept = list.filter((t) => !isClosed(t))
  } else {
    kept = [...list]
  }
  return hideCompleted ? kept.filter((t) => !isClosed(t)) : kept
}

/** Group order: orderNo texts, then start/end keys, then the newer createTime first. */
export function compareTasks(a, b) {
  const ao = a.orderNo ? String(a.orderNo) : ''
  const bo = b.orderNo ? String(b.orderNo) : ''
  if (ao && bo) {
    const c = ao.localeCompare(bo)
    if (c) return c
    return newerFirst(a, b)
  }
  if (ao || bo) return ao ? -1 : 1
  const ak = a.startTime || a.endTime || ''
  const bk = b.startTime || b.endTime || ''
  if (ak !== bk) {
    if (!ak) return 1
    if (!bk) return -1
    return ak < bk ? -1 : 1
  }
  return newerFirst(a, b)
}

function newerFirst(a, b) {
  const ac = a.createTime || ''
  const bc = b.createTime || ''
  if (ac === bc) return 0
  if (!ac) return 1
  if (!bc) return -1
  return ac > bc ? -1 : 1
}

/** "今天 周一", "明天 周二", else "周三 5/1" (next7Days: "5月1日 下周三"). */
export function dayGroupTitle(key, view, now = new Date()) {
  const day = parseDayKey(key)
  const [m, d] = [day.getMonth() + 1, day.getDate()]
  const today = dayKeyOf(now)
  const tomorrow = dayKeyOf(addDays(startOfDay(now), 1))
  const name = weekdayName(day)
  if (key === today) return `今天 ${name}`
  if (key === tomorrow) return `明天 ${name}`
  if (view === 'next7Days') {
    const nextWeek = weekRange(now, 1).dayKeys
    const label = key >= nextWeek[0] && key <= nextWeek[6] ? `下${name}` : name
    return `${m}月${d}日 ${label}`
  }
  return `${name} ${m}/${d}`
}

const group = (key, label, tasks = []) => ({ key, label, tasks })

/** The groups of a view, each sorted. */
export function groupTasks(tasks, view, { now = new Date(), weekOffset = 0 } = {}) {
  const sortAll = (groups) => groups.map((g) => ({ ...g, tasks: [...g.tasks].sort(compareTasks) }))
  if (view === 'inbox' || view === 'longTerm') {
    const top = tasks.filter((t) => isYes(t.topFlag))
    const rest = tasks.filter((t) => !isYes(t.topFlag))
    return sortAll(
      [top.length && group('top', GROUP_LABEL.top, top), rest.length && group('inboxFlat', '', rest)].filter(Boolean),
    )
  }
  if (view === 'week') {
    const { dayKeys } = weekRange(now, weekOffset)
    const top = group('top', GROUP_LABEL.top)
    const days = new Map(dayKeys.map((k) => [k, group(`date:${k}`, dayGroupTitle(k, view, now))]))
    for (const t of tasks) {
      if (isYes(t.topFlag) && t.status !== TASK_STATUS.COMPLETED) top.tasks.push(t)
      else for (const k of spannedDays(t, dayKeys[0], dayKeys[6])) days.get(k).tasks.push(t)
    }
    return sortAll([top, ...days.values()])
  }
  const [from, to] = windowOf(view, now)
  const today = dayKeyOf(now)
  const top = group('top', GROUP_LABEL.top)
  const overdue = group('overdue', GROUP_LABEL.overdue)
  const noDate = group('noDate', GROUP_LABEL.noDate)
  const days = new Map()
  if (view === 'today') days.set(today, group(`date:${today}`, dayGroupTitle(today, view, now)))
  const intoDay = (k, t) => {
    if (!days.has(k)) days.set(k, group(`date:${k}`, dayGroupTitle(k, view, now)))
    days.get(k).tasks.push(t)
  }
  for (const t of tasks) {
    const due = taskSpan(t)?.due
    if (isYes(t.topFlag)) top.tasks.push(t)
    else if (!due) noDate.tasks.push(t)
    else if (due < today && (rowState(t, now) === 'overdue' || !isDone(t))) {
      // An unfinished task whose days all lie before the window (an end that passed, or only a
      // past start) is listed as overdue, so every counted task has a row.
      const inWindow = spannedDays(t, from, to)
      if (rowState(t, now) === 'overdue' || inWindow.length === 0) overdue.tasks.push(t)
      else inWindow.forEach((k) => intoDay(k, t))
    } else {
      const inWindow = spannedDays(t, from, to)
      if (inWindow.length) inWindow.forEach((k) => intoDay(k, t))
      else if (due >= from && due <= to) intoDay(due, t)
    }
  }
  const dayGroups = [...days.keys()].sort().map((k) => days.get(k))
  return sortAll([top, overdue, ...dayGroups, ...(noDate.tasks.length ? [noDate] : [])])
}

/** Rows a group shows: 50, the overdue group 5 until expanded; each press adds 50. */
export function shownRowCount(group, { extraPages = 0, overdueExpanded = false } = {}) {
  const first = group.key === 'overdue' && !overdueExpanded ? OVERDUE_FIRST_PAGE : GROUP_PAGE_SIZE
  return Math.min(group.tasks.length, first + extraPages * GROUP_PAGE_SIZE)
}

/** "查看更多（剩余 n 条）" or "". */
export function moreRowsText(group, shown) {
  const rest = group.tasks.length - shown
  return rest > 0 ? `查看更多（剩余 ${rest} 条）` : ''
}

/** Groups a list draws: empty pinned and overdue groups are hidden, day groups always show. */
export const shownGroups = (groups) => groups.filter((g) => g.tasks.length || !['top', 'overdue'].includes(g.key))

export const countText = (count) => (typeof count === 'number' ? String(count) : '…')

/** The week bar: "2025 年第 1 周" and "12月30日 - 1月5日". */
export function weekBarTexts(now, offset) {
  const range = weekRange(now, offset)
  const md = (d) => `${d.getMonth() + 1}月${d.getDate()}日`
  return { title: `${range.year} 年第 ${range.weekNumber} 周`, range: `${md(range.start)} - ${md(range.end)}` }
}
