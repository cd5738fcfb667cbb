// Pure rules of the time-log calendar: entries from records, titles, the range of a selection,
// the time axis from the personal settings, the hover card's content and the menu's position.
import dayjs from 'dayjs'
import { abbreviate } from '@/core/utils/string.js'
import { formatServiceTime } from '@/core/utils/date.js'
import {
  formatHoursShort,
  formatLogTimeRange,
  richTextToPlain,
  taskStatusLabel,
} from '@/modules/personaltask/rules/taskStatusText.js'

export const DEFAULT_AXIS = Object.freeze({
  slotMinTime: '08:00:00',
  slotMaxTime: '24:00:00',
  slotDuration: '00:30:00',
})
const EXTENDED = [
  'startTime',
  'endTime',
  'taskIdName',
  'taskStatus',
  'categoryName',
  'duration',
  'attachmentCount',
  'progress',
]

/** Task name——progress (first 50 characters, "……" when cut); either alone when the other is empty. */
export function generateEventTitle(log) {
  const task = log?.taskIdName ? String(log.taskIdName) : ''
  const progress = abbreviate(log?.progress ?? '', 50)
  if (!task) return progress
  return progress ? `${task}——${progress}` : task
}

export function convertLogToEvent(log) {
  const extendedProps = Object.fromEntries(EXTENDED.map((key) => [key, log[key]]))
  return { id: log.id, title: generateEventTitle(log), start: log.startTime, end: log.endTime, extendedProps }
}

/** The add form's interval of a selection: a whole-day selection (month grid) gets one hour. */
export function selectionInterval({ start, end, allDay }) {
  const to = allDay ? dayjs(start).add(1, 'hour') : dayjs(end)
  return { startTime: formatServiceTime(start), endTime: formatServiceTime(to) }
}

const axisTime = (value, fallback) => {
  const text = value ? String(value) : fallback
  return /^\d{1,2}:\d{2}$/.test(text) ? `${text}:00` : text
}

/** The time axis from the personal settings: empty fields fall back to 00:00, 24:00 and 00:30. */
export function axisFromSettings(settings) {
  return {
    slotMinTime: axisTime(settings?.startTime, '00:00'),
    slotMaxTime: axisTime(settings?.endTime, '24:00'),
    slotDuration: axisTime(settings?.slotDuration, '00:30'),
  }
}

export const weekNumberText = (num) => `第${num}周`

/** The range the week view of `date` asks its entries for: Monday 00:00 to the next Monday 00:00, local. */
export function weekRangeOf(date) {
  const monday = new Date(date.getFullYear(), date.getMonth(), date.getDate() - ((date.getDay() + 6) % 7))
  const next = new Date(monday.getFullYear(), monday.getMonth(), monday.getDate() + 7)
  return { start: formatServiceTime(monday), end: formatServiceTime(next) }
}

/** The hover card of an entry, from its extended properties (else its own start and end). */
export function hoverModel(event) {
  const p = event?.extendedProps || {}
  const start = p.startTime || (event?.start ? formatServiceTime(event.start) : '')
  const end = p.endTime || (event?.end ? formatServiceTime(event.end) : '')
  const rows = [
    { label: '时间', value: formatLogTimeRange(start, end) },
    { label: '用时', value: formatHoursShort(p.duration) },
  ]
  if (p.categoryName) rows.push({ label: '类别', value: String(p.categoryName) })
  const status = p.taskStatus ? taskStatusLabel(p.taskStatus) : '-'
  if (status !== '-') rows.push({ label: '任务状态', value: status })
  if (Number(p.attachmentCount) > 0) rows.push({ label: '附件', value: `${Number(p.attachmentCount)} 个` })
  return {
    title: p.taskIdName || '未关联任务',
    rows,
    detail: richTextToPlain(p.progress ?? ''),
    detailPreserveLines: true,
  }
}

/** The context menu: 10 px left of the pointer, 25 px above it, or ending 25 px below it when it would leave the window. */
export function contextMenuPosition({ x, y }, menuHeight, windowHeight) {
  const left = x - 10
  const top = y - 25
  if (top + menuHeight > windowHeight) return { left, top: y + 25 - menuHeight }
  return { left, top }
}

/** How many entries of a day the list view lists before the row that opens the day. */
export const LIST_PER_DAY = 20

/**
 * The entries the list view draws: each day's first `perDay` by start, then one row standing for
 * the rest, from the first of them to the day's last end, which opens the day (a week of thousands
 * of entries drew a row for every one of them). Answers the entries themselves when none is left out.
 */
export function listedPerDay(events, perDay = LIST_PER_DAY) {
  const byDay = new Map()
  for (const event of [...events].sort((a, b) => String(a.start).localeCompare(String(b.start)))) {
    const day = String(event.start).slice(0, 10)
    if (!byDay.has(day)) byDay.set(day, [])
    byDay.get(day).push(event)
  }
  if ([...byDay.values()].every((list) => list.length <= perDay)) return events
  const listed = []
  for (const [day, list] of byDay) {
    listed.push(...list.slice(0, perDay))
    const rest = list.slice(perDay)
    if (rest.length === 0) continue
    const end = rest.reduce((last, e) => (String(e.end ?? '') > last ? String(e.end) : last), String(rest[0].start))
    listed.push({
      id: `more:${day}`,
      title: `还有 ${rest.length} 条记录，点击查看当天`,
      start: rest[0].start,
      end,
      editable: false,
      classNames: ['log-list-more'],
      extendedProps: { moreOfDay: day },
    })
  }
  return listed
}
