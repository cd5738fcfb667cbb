// Six weeks of a month starting with the Sunday on or before the 1st.

const pad = (n) => String(n).padStart(2, '0')
const keyOf = (d) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`

/** 42 cells {key, day, inMonth, isToday, isSelected} of `month` (0-based) in `year`. */
export function buildMonthGrid(year, month, { today = new Date(), selected = '' } = {}) {
  const first = new Date(year, month, 1)
  const start = new Date(year, month, 1 - first.getDay())
  const todayKey = keyOf(today)
  return Array.from({ length: 42 }, (_, i) => {
    const d = new Date(start.getFullYear(), start.getMonth(), start.getDate() + i)
    const key = keyOf(d)
    return { key, day: d.getDate(), inMonth: d.getMonth() === month, isToday: key === todayKey, isSelected: key === selected }
  })
}
