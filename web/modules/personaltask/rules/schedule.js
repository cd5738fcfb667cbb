// The schedule panel's rules: reading a task's start and end into a day range with an all-day or
// timed mode, picking days, quick choices, what is saved, and where the panel and its time lists go.
import {
  HALF_HOUR_TIMES,
  addDays,
  dayKeyOf,
  dayKeyOfText,
  formatDateTime,
  parseDayKey,
  parseServiceTime,
} from '@/core/utils/date.js'

export const DEFAULT_START_TIME = '09:00'
export const DEFAULT_END_TIME = '18:00'
export const END_BEFORE_START = '结束时间不能早于开始时间'

const timeOf = (text) => formatDateTime(parseServiceTime(text), 'HH:mm:ss')
const shiftKey = (key, days) => {
  const d = parseDayKey(key)
  return d ? dayKeyOf(addDays(d, days)) : ''
}

/** The form for a task: day range, mode, times and an empty anchor. */
export function formFromTask(task, today = new Date()) {
  const startDay = dayKeyOfText(task?.startTime)
  const endDay = dayKeyOfText(task?.endTime)
  const startClock = startDay ? timeOf(task.startTime) : ''
  const endClock = endDay ? timeOf(task.endTime) : ''
  const allDay = startClock === '00:00:00' && (!endDay || endClock === '00:00:00' || endClock === '23:59:59')
  const startDate = startDay || dayKeyOf(today)
  let endDate = endDay || startDate
  if (allDay && endDay && endClock === '00:00:00') endDate = shiftKey(endDay, -1)
  if (endDate < startDate) endDate = startDate
  return {
    startDate,
    endDate,
    mode: allDay ? 'allDay' : 'timed',
    startTime: startClock && !allDay ? startClock.slice(0, 5) : DEFAULT_START_TIME,
    endTime: endClock && !allDay ? endClock.slice(0, 5) : DEFAULT_END_TIME,
    anchor: '',
  }
}

/** A click on a day: the first sets a one-day range and anchors it, the second closes the range. */
export function pickDay(form, key) {
  if (!form.anchor) return { ...form, startDate: key, endDate: key, anchor: key }
  if (key === form.anchor) return { ...form, startDate: key, endDate: key, anchor: '' }
  const [startDate, endDate] = key < form.anchor ? [key, form.anchor] : [form.anchor, key]
  return { ...form, startDate, endDate, anchor: '' }
}

export const QUICK_CHOICES = Object.freeze([
  { key: 'today', label: '今天', hint: '设置到今天' },
  { key: 'tomorrow', label: '明天', hint: '设置到明天' },
  { key: 'nextWeek', label: '下周', hint: '当前选中日期整体后移 7 天' },
  { key: 'nextMonth', label: '下月', hint: '当前选中日期整体后移 30 天' },
  { key: 'weekend', label: '周末', hint: '设置到最近的周六至周日' },
])

/** The form after a quick choice; the anchor is cleared. */
export function applyQuickChoice(form, key, today = new Date()) {
  const todayKey = dayKeyOf(today)
  const set = (startDate, endDate) => ({ ...form, startDate, endDate, anchor: '' })
  if (key === 'today') return set(todayKey, todayKey)
  if (key === 'tomorrow') return set(shiftKey(todayKey, 1), shiftKey(todayKey, 1))
  if (key === 'weekend') {
    const saturday = shiftKey(todayKey, 6 - today.getDay())
    return set(saturday, shiftKey(saturday, 1))
  }
  const days = key === 'nextWeek' ? 7 : key === 'nextMonth' ? 30 : 0
  const start = parseDayKey(form.startDate) ? form.startDate : todayKey
  const end = parseDayKey(form.endDate) && form.endDate >= start ? form.endDate : start
  return set(shiftKey(start, days), shiftKey(end, days))
}

/** "{start}" or "{start} → {end}", then " · 全天" or " · {start time} - {end time}". */
export function scheduleSummary(form) {
  const days = form.endDate && form.endDate !== form.startDate ? `${form.startDate} → ${form.endDate}` : form.startDate
  return form.mode === 'allDay' ? `${days} · 全天` : `${days} · ${form.startTime} - ${form.endTime}`
}

/** Only a timed one-day range can end before it starts; ranges of several days take any times. */
export const isScheduleValid = (form) =>
  !(form.mode === 'timed' && form.startDate === form.endDate && form.endTime < form.startTime)

/** The start and end the service receives: all day ends at the next midnight. */
export function scheduleTimes(form) {
  if (form.mode === 'allDay')
    return { startTime: `${form.startDate} 00:00:00`, endTime: `${shiftKey(form.endDate, 1)} 00:00:00` }
  return { startTime: `${form.startDate} ${form.startTime}:00`, endTime: `${form.endDate} ${form.endTime}:00` }
}

const sameTime = (a, b) =>
  String(a ?? '')
    .replace('T', ' ')
    .slice(0, 19) ===
  String(b ?? '')
    .replace('T', ' ')
    .slice(0, 19)
/** Whether saving would change the task's start or end. */
export const scheduleChanged = (task, times) =>
  !(sameTime(task?.startTime, times.startTime) && sameTime(task?.endTime, times.endTime))

/** Day marks of a grid cell: the start, the end, or a day strictly between them. */
export function rangeMark(key, form) {
  if (key === form.startDate) return 'start'
  if (key === form.endDate) return 'end'
  return key > form.startDate && key < form.endDate ? 'between' : ''
}

export const TIME_OPTIONS = HALF_HOUR_TIMES
export const TIME_OPTION_HEIGHT = 36

/** Scroll offset that puts the selected option at the top of the list. */
export function timeListScrollTop(value) {
  const index = TIME_OPTIONS.indexOf(value)
  return index < 0 ? 0 : Math.max(0, index * TIME_OPTION_HEIGHT - 4)
}

const LIST_MARGIN = 4
/** The time list under its field (above when there is more room above), inside the window. */
export function placeTimeList(field, viewport) {
  const roomBelow = viewport.height - field.bottom - LIST_MARGIN
  const roomAbove = field.top - LIST_MARGIN
  const below = roomBelow >= roomAbove
  const height = Math.min(288, Math.max(80, below ? roomBelow : roomAbove), viewport.height - 8)
  const width = Math.min(Math.max(field.width, 180), viewport.width - 8)
  const left = Math.max(LIST_MARGIN, Math.min(field.left, viewport.width - LIST_MARGIN - width))
  // the 80 px floor may not fit on either side of a cramped field: then the list overlaps it
  const top = Math.max(
    LIST_MARGIN,
    Math.min(below ? field.bottom : field.top - height, viewport.height - LIST_MARGIN - height),
  )
  return { below, height, width, left, top }
}

const PANEL_MARGIN = 12
/** The panel 12 px right of and below its anchor, kept 12 px inside the window. */
export function placeSchedulePanel(anchor, panelHeight, viewport) {
  const width = Math.min(360, viewport.width - 2 * PANEL_MARGIN)
  const left =
    anchor.left + PANEL_MARGIN + width <= viewport.width - PANEL_MARGIN
      ? anchor.left + PANEL_MARGIN
      : Math.max(PANEL_MARGIN, viewport.width - width - PANEL_MARGIN)
  const top = Math.max(
    PANEL_MARGIN,
    Math.min(anchor.bottom + PANEL_MARGIN, viewport.height - PANEL_MARGIN - panelHeight),
  )
  return { left, top, width, maxHeight: viewport.height - 2 * PANEL_MARGIN }
}
