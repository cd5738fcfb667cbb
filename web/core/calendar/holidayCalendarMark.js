// Holiday marks shared by every calendar: which visible days to ask the holiday service about,
// and the rest-day class and "休"/"班" badges drawn into FullCalendar's day cells and column
// headings. Badges are DOM nodes with text, never HTML strings.
import { addDays, dayKeyOf, dayKeyOfText, parseDayOfText, startOfDay } from '@/core/utils/date.js'
import { createRequestSeq } from '../helpers/requestSeq.js'

export const HOLIDAY_RANGE_MAX_DAYS = 62
export const REST_CLASS = 'calendar-holiday-rest'
export const BADGE_CLASS = 'calendar-holiday-badge'

/** A Date, a time stamp or a text starting "YYYY-MM-DD" as a local midnight; null when unreadable. */
function toLocalDay(value) {
  if (typeof value === 'number' && Number.isFinite(value)) return startOfDay(new Date(value))
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? null : startOfDay(value)
  return parseDayOfText(value)
}

/** The days a view shows: {start, end} with end = the exclusive end − 1 day; null when empty. */
export function visibleDayRange(start, end) {
  const first = toLocalDay(start)
  const exclusive = toLocalDay(end)
  if (!first || !exclusive) return null
  const last = addDays(exclusive, -1)
  if (last < first) return null
  return { start: dayKeyOf(first), end: dayKeyOf(last) }
}

/** Pieces {start, end} (both included) of at most 62 days covering start..end. */
export function splitHolidayRange(start, end) {
  const first = toLocalDay(start)
  const last = toLocalDay(end)
  if (!first || !last || last < first) return []
  const pieces = []
  let from = first
  while (from <= last) {
    let to = addDays(from, HOLIDAY_RANGE_MAX_DAYS - 1)
    if (to > last) to = last
    pieces.push({ start: dayKeyOf(from), end: dayKeyOf(to) })
    from = addDays(to, 1)
  }
  return pieces
}

/** A rest day: `workday` false, or without a boolean `workday`, the type "HOLIDAY". */
export function isRestDayRow(row) {
  if (!row) return false
  if (typeof row.workday === 'boolean') return row.workday === false
  return row.dayType === 'HOLIDAY'
}

function indexDays(days) {
  if (days instanceof Map) return days
  const map = new Map()
  for (const row of Array.isArray(days) ? days : []) {
    if (row && typeof row.date === 'string') map.set(dayKeyOfText(row.date), row)
  }
  return map
}

function rowOf(days, date) {
  const key = typeof date === 'string' ? dayKeyOfText(date) : date instanceof Date ? dayKeyOf(date) : ''
  return indexDays(days).get(key)
}

/** Toggles the rest-day class of one element to match its day. */
export function markRestDay(element, date, days) {
  if (!element?.classList) return
  element.classList.toggle(REST_CLASS, isRestDayRow(rowOf(days, date)))
}

/** Toggles the rest-day class on every element with a `data-date` inside the container. */
export function markRestDays(container, days) {
  if (!container?.querySelectorAll) return
  const map = indexDays(days)
  for (const el of container.querySelectorAll('[data-date]')) {
    el.classList.toggle(REST_CLASS, isRestDayRow(map.get(dayKeyOfText(String(el.dataset.date)))))
  }
}

// Entered days only (not the weekday rule): HOLIDAY "休", WORKDAY "班".
function badgeOf(row) {
  if (!row || row.fallback !== false) return null
  if (row.dayType === 'HOLIDAY') return { text: '休', tone: 'rest' }
  if (row.dayType === 'WORKDAY') return { text: '班', tone: 'work' }
  return null
}

// Where a badge goes: a day-grid cell's day-number row, a column heading's text element.
function badgeHost(element) {
  if (element.classList.contains('fc-daygrid-day')) {
    return element.querySelector('.fc-daygrid-day-top') || element
  }
  if (element.classList.contains('fc-col-header-cell')) {
    return element.querySelector('.fc-col-header-cell-cushion') || element
  }
  return element
}

/** Puts or removes the "休"/"班" badge of one day cell or column heading. */
export function markHolidayBadge(element, date, days) {
  if (!element?.querySelector) return
  const host = badgeHost(element)
  const badge = badgeOf(rowOf(days, date))
  const existing = host.querySelector(`:scope > .${BADGE_CLASS}`)
  if (!badge) {
    existing?.remove()
    return
  }
  const span = existing || host.ownerDocument.createElement('span')
  span.className = `${BADGE_CLASS} ${BADGE_CLASS}--${badge.tone}`
  span.textContent = badge.text
  if (!existing) host.appendChild(span)
}

/** Badges for day-grid cells ("dayGrid…" views) and time-grid headings ("timeGrid…"); both when empty. */
export function markHolidayBadges(container, days, viewType) {
  if (!container?.querySelectorAll) return
  const type = typeof viewType === 'string' ? viewType : ''
  const selectors = []
  if (!type || type.startsWith('dayGrid')) selectors.push('.fc-daygrid-day[data-date]')
  if (!type || type.startsWith('timeGrid')) selectors.push('.fc-col-header-cell[data-date]')
  if (!selectors.length) return
  const map = indexDays(days)
  for (const el of container.querySelectorAll(selectors.join(','))) {
    markHolidayBadge(el, el.dataset.date, map)
  }
}

/**
 * Loads the holiday rows of a view's visible days in pieces of at most 62 days, all at once.
 * Answers are numbered: only the newest load reports (`onDays` with the joined rows, or with []
 * when any piece failed). `fetchCalendar(start, end)` answers `{days}`. A calendar sets its dates
 * again for the same range (options change, events reload, the page is shown again): each piece is
 * asked for once per loader, a piece asked for while its answer is on the way waits for that
 * answer, and only a failed piece is asked for again.
 */
export function createHolidayLoader(fetchCalendar, onDays) {
  const seq = createRequestSeq()
  const pieces = new Map()
  function piece({ start, end }) {
    const key = `${start}|${end}`
    if (!pieces.has(key)) {
      const asked = Promise.resolve()
        .then(() => fetchCalendar(start, end))
        .catch((error) => {
          pieces.delete(key)
          throw error
        })
      pieces.set(key, asked)
    }
    return pieces.get(key)
  }
  return async function loadHolidayDays(start, end) {
    const range = visibleDayRange(start, end)
    const ticket = seq.next()
    if (!range) {
      onDays([])
      return
    }
    try {
      const answers = await Promise.all(splitHolidayRange(range.start, range.end).map(piece))
      if (!seq.isLatest(ticket)) return
      onDays(answers.flatMap((answer) => (Array.isArray(answer?.days) ? answer.days : [])))
    } catch {
      if (seq.isLatest(ticket)) onDays([])
    }
  }
}
