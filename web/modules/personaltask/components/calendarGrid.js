// The 42-day month grid of the date pickers (schedule panel, recurrence end): six weeks starting
// with the Sunday on or before the 1st, so every month has the same shape.

const pad = (n) => String(n).padStart(2, '0')

export const WEEKDAY_HEADERS = Object.freeze(['日', '一', '二', '三', '四', '五', '六'])

/** "YYYY-MM-DD" of a local date. */
export const dayKeyOfDate = (d) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`

/** The day key a date-time text begins with, '' when it does not begin with "YYYY-MM-DD". */
export function dayKeyOfText(text) {
  const m = /^(\d{4}-\d{2}-\d{2})/.exec(typeof text === 'string' ? text : '')
  return m && dateOfDayKey(m[1]) ? m[1] : ''
}

/** The local midnight of a day key, or null for anything that is not a real day. */
export function dateOfDayKey(key) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(typeof key === 'string' ? key : '')
  if (!m) return null
  const d = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]))
  return d.getMonth() === Number(m[2]) - 1 && d.getDate() === Number(m[3]) ? d : null
}

/** 42 cells {key, day, inMonth, isToday, isSelected, label} of `month` (0-based) in `year`. */
export function buildMonthGrid(year, month, { today = new Date(), selected = '' } = {}) {
  const first = new Date(year, month, 1)
  const start = new Date(year, month, 1 - first.getDay())
  const todayKey = dayKeyOfDate(today)
  return Array.from({ length: 42 }, (_, i) => {
    const d = new Date(start.getFullYear(), start.getMonth(), start.getDate() + i)
    const key = dayKeyOfDate(d)
    return {
      key,
      day: d.getDate(),
      inMonth: d.getMonth() === month,
      isToday: key === todayKey,
      isSelected: key === selected,
      label: `${d.getFullYear()}年${d.getMonth() + 1}月${d.getDate()}日`,
    }
  })
}
