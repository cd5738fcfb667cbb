// The 42-day month grid of the date pickers (schedule panel, recurrence end): six weeks starting
// with the Sunday on or before the 1st, so every month has the same shape.
import { dayKeyOf } from '@/core/utils/date.js'

export const WEEKDAY_HEADERS = Object.freeze(['日', '一', '二', '三', '四', '五', '六'])

/** 42 cells {key, day, inMonth, isToday, isSelected, label} of `month` (0-based) in `year`. */
export function buildMonthGrid(year, month, { today = new Date(), selected = '' } = {}) {
  const first = new Date(year, month, 1)
  const start = new Date(year, month, 1 - first.getDay())
  const todayKey = dayKeyOf(today)
  return Array.from({ length: 42 }, (_, i) => {
    const d = new Date(start.getFullYear(), start.getMonth(), start.getDate() + i)
    const key = dayKeyOf(d)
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
