// The holiday marks and lunar labels of a FullCalendar, drawn the same way in every calendar (the
// task calendar, the time-log calendar, the anniversary grid): the rest-day class on day cells and
// column headings, the "休"/"班" badges on month cells in day-grid views and on column headings in
// time-grid views, and the lunar day as text. Hand the returned hooks to the calendar's options.
import { lunarDayLabel } from '@/core/utils/lunar/lunarCalendar.js'
import { dayKeyOf } from '@/core/utils/date.js'
import { fetchHolidayDays } from '@/core/calendar/holidays.js'
import {
  createHolidayLoader,
  markHolidayBadge,
  markHolidayBadges,
  markRestDay,
  markRestDays,
} from './holidayCalendarMark.js'
import './holidayMarks.css'

/** The lunar label of a day ({text, kind}), or null outside the lunar tables. */
export const lunarLabelOf = (date) => lunarDayLabel(date.getFullYear(), date.getMonth() + 1, date.getDate())

/**
 * `root()` gives the calendar's element. `lunar` puts a lunar label in month cells (day-grid
 * views) and in column headings (time-grid views): `{className, text(label)}`.
 */
export function useHolidayMarks(root, { lunar = null, fetchDays = fetchHolidayDays } = {}) {
  let days = []
  let viewType = ''

  function applyAll() {
    const element = root()
    if (!element) return
    markRestDays(element, days)
    markHolidayBadges(element, days, viewType)
  }
  const load = createHolidayLoader(fetchDays, (loaded) => {
    days = loaded
    applyAll()
  })

  function putLunar(element, date) {
    if (!lunar) return
    const host = element.querySelector('.fc-daygrid-day-top, .fc-col-header-cell-cushion') || element
    host.querySelector(`:scope > .${lunar.className}`)?.remove()
    const label = lunarLabelOf(date)
    if (!label) return
    const span = element.ownerDocument.createElement('span')
    span.className = lunar.className
    span.textContent = lunar.text(label)
    host.appendChild(span)
  }

  return {
    /** `datesSet`: the view changed, so its visible days are asked for again. */
    datesSet(info) {
      viewType = info.view.type
      load(info.start, info.end)
    },
    /** `dayCellDidMount`: the rest class; in day-grid views the badge and the lunar label too. */
    dayCellDidMount({ el, date, view }) {
      const key = dayKeyOf(date)
      markRestDay(el, key, days)
      if (!view.type.startsWith('dayGrid')) return
      markHolidayBadge(el, key, days)
      putLunar(el, date)
    },
    /** `dayHeaderDidMount`: the rest class; in time-grid views the badge and the lunar label too. */
    dayHeaderDidMount({ el, date, view }) {
      const key = dayKeyOf(date)
      markRestDay(el, key, days)
      if (!view.type.startsWith('timeGrid')) return
      markHolidayBadge(el, key, days)
      putLunar(el, date)
    },
  }
}
