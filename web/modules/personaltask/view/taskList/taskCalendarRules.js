// Rules of the task calendar as plain functions: tasks as calendar events, the end of a dropped
// event, the left panel's width and the week texts of the batch buttons.
import { resolveTaskStatus } from '../../rules/taskStatus.js'
import { formatLogTimeRange, formatHoursShort, taskStatusLabel, toDisplayText } from '../../rules/taskStatusText.js'

import { DAY_MS, HOUR_MS, addDays, dayKeyOfText, daySeparated, hourMinuteText, mondayOf } from '@/core/utils/date.js'

const atMidnight = (text) => typeof text === 'string' && /^\d{4}-\d{2}-\d{2}[ T]00:00:00/.test(text)

/** All day when both times are present and both at 00:00:00. */
export function isAllDayTask(task) {
  return atMidnight(task?.startTime) && atMidnight(task?.endTime)
}

const GRAY_STATUS = ['COMPLETED', 'CANCELED']
const STATUS_TONE = {
  PENDING: 'muted',
  TO_DO: 'muted',
  IN_PROGRESS: 'primary',
  EXPIRED: 'warning',
  PAUSED: 'muted',
  CANCELED: 'muted',
  COMPLETED: 'success',
}

/**
 * The classes that colour a task's event by its effective status (taskEvents.css): finished and
 * cancelled tasks gray, the rest in the primary colour, white text. Classes instead of colours per
 * event: the calendar writes an event's colours into the style of its elements one by one, which
 * a busy week pays for a thousand times over, while a class is shared.
 */
export function taskEventClassNames(task, now = new Date()) {
  return GRAY_STATUS.includes(resolveTaskStatus(task, now)) ? ['task-event', 'task-event--closed'] : ['task-event']
}

const EXTRA_FIELDS = [
  'status',
  'statusName',
  'plannedDuration',
  'startTime',
  'endTime',
  'actualDuration',
  'categoryName',
  'code',
  'remark',
]

/** A task as a calendar event; tasks sort before anniversaries ("0" against "1"). */
export function taskToEvent(task, now = new Date()) {
  return {
    id: String(task.id),
    title: String(task.name ?? ''),
    start: task.startTime,
    end: task.endTime || undefined,
    allDay: isAllDayTask(task),
    eventOrder: '0',
    classNames: taskEventClassNames(task, now),
    extendedProps: Object.fromEntries(EXTRA_FIELDS.map((key) => [key, task[key]])),
  }
}

/**
 * The end a dropped event gets when it has none: all day, 24 hours after its start; timed with
 * a planned duration, that many hours after its start; otherwise none.
 */
export function dropEnd({ start, end, allDay, plannedDuration }) {
  if (end) return end
  if (!start) return null
  if (allDay) return new Date(start.getTime() + DAY_MS)
  const hours = Number(plannedDuration)
  if (plannedDuration !== null && plannedDuration !== '' && Number.isFinite(hours) && hours > 0) {
    return new Date(start.getTime() + hours * HOUR_MS)
  }
  return null
}

export const LEFT_PANEL_MIN = 220
export const LEFT_PANEL_STEP = 16
export const LEFT_PANEL_STORAGE_KEY = 'taskCalendarLeftPanelWidth'

/** The widest the left panel may be: min(half the content, content − 480), never below 220. */
export function leftPanelMax(contentWidth) {
  return Math.max(LEFT_PANEL_MIN, Math.min(contentWidth / 2, contentWidth - 480))
}

export function clampLeftPanel(width, contentWidth) {
  return Math.round(Math.min(Math.max(width, LEFT_PANEL_MIN), leftPanelMax(contentWidth)))
}

/** "YYYY.MM.DD - YYYY.MM.DD" of the week holding the day, shifted by `weeks`. */
export function weekRangeText(day, weeks = 0) {
  const monday = addDays(mondayOf(day), weeks * 7)
  return `${daySeparated(monday, '.')} - ${daySeparated(addDays(monday, 6), '.')}`
}

/** The hover card of a task event; anniversaries get none. */
export function taskHoverModel(event) {
  if (!event || event.extendedProps?.anniversaryId) return null
  const p = event.extendedProps || {}
  const label = taskStatusLabel(p.status, p.statusName)
  // (An all-day task's exclusive midnight end reads as its last day in the range text itself.)
  const rows = [
    {
      label: '时间',
      value: formatLogTimeRange(p.startTime ?? event.start, p.endTime ?? event.end, Boolean(event.allDay)),
    },
  ]
  const category = toDisplayText(p.categoryName)
  if (category) rows.push({ label: '类别', value: category })
  const code = toDisplayText(p.code)
  if (code) rows.push({ label: '编码', value: code })
  const planned = formatHoursShort(p.plannedDuration)
  const actual = formatHoursShort(p.actualDuration)
  const hours = [planned !== '-' ? `计划 ${planned}` : '', actual !== '-' ? `实际 ${actual}` : ''].filter(Boolean)
  if (hours.length) rows.push({ label: '时长', value: hours.join(' · ') })
  const remark = String(p.remark ?? '')
    .replace(/<[^>]*>/g, ' ')
    .replace(/\s+/g, ' ')
    .trim()
  return {
    title: toDisplayText(event.title) || '-',
    badge: label === '-' ? null : { text: label, tone: STATUS_TONE[p.status] || 'muted' },
    rows,
    detail: remark.length > 80 ? `${remark.slice(0, 80)}…` : remark,
    detailPreserveLines: false,
  }
}

/** Below this header width the calendar's header packs into the compact layout. */
export const COMPACT_HEADER_WIDTH = 1000

/** Whether a header of `width` px uses the compact layout (narrower than 1000 px). */
export const isCompactHeader = (width) => Number(width) < COMPACT_HEADER_WIDTH

/**
 * An event's time text ("HH:mm" or "HH:mm - HH:mm") from the calendar's formatting argument
 * (`start`/`end` hold `hour` and `minute`). A plain function instead of a locale format: the
 * locale formatter costs about a millisecond per event, which made a full week take seconds.
 */
export function eventTimeText(arg) {
  const at = (d) => hourMinuteText(d.hour, d.minute)
  return arg.end ? `${at(arg.start)} - ${at(arg.end)}` : at(arg.start)
}

/**
 * What a timed event shows in a time-grid column: its time and title as one text, the title on a
 * line of its own (the calendar's CSS folds the two onto one line in short events). One text
 * node per event instead of the default nested markup keeps a busy week cheap to build, style and
 * lay out. All-day events and the other views keep the calendar's own content (`true`).
 */
export function timeGridEventText(arg) {
  if (arg.event.allDay || !String(arg.view?.type ?? '').startsWith('timeGrid')) return true
  const title = String(arg.event.title ?? '')
  return arg.timeText ? `${arg.timeText}\n${title}` : title
}

/**
 * The day a found task is shown on: the first ten characters of its start when they are a real
 * "YYYY-MM-DD" day, else null (an unscheduled task only opens its form).
 */
export function taskStartDay(task) {
  return dayKeyOfText(String(task?.startTime ?? '')) || null
}
