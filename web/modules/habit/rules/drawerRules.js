// What the habit drawer and the statistics views compute: the month calendar, the 84-day heat
// maps, the trend chart, the comparison rows and the "days since" figures.
import dayjs from 'dayjs'
import { addDays, dayKeyOf, daysBetween, parseDayKey, dayKeyOfText, parseDayOfText } from '../../../core/utils/date.js'
import { escapeHtml } from '../../../core/helpers/chartText.js'
import { formatHabitAmount, isQuitHabit } from './habitForm.js'
import { dayState, mondayOf, periodSums } from './checkinRules.js'

const num = (value) => (Number.isFinite(Number(value)) && value !== null && value !== '' ? Number(value) : 0)

export const CALENDAR_WEEKDAYS = ['一', '二', '三', '四', '五', '六', '日']

/** The history range of a month ("YYYY-MM"): a weekly habit starts on the Monday before the 1st. */
export function monthRange(month, habit) {
  const first = dayjs(`${month}-01`)
  const start = habit?.goalPeriod === 'WEEKLY' ? mondayOf(`${month}-01`) : first.format('YYYY-MM-DD')
  return { startDate: start, endDate: first.endOf('month').format('YYYY-MM-DD') }
}

export function monthTitle(month) {
  const d = dayjs(`${month}-01`)
  return `${d.year()}年${d.month() + 1}月`
}

export function shiftMonth(month, by) {
  return dayjs(`${month}-01`).add(by, 'month').format('YYYY-MM')
}

/**
 * The month calendar: leading blanks up to the 1st (weeks start on Monday), then one cell a day.
 * A counted day of a quit habit is "exceeded", "recorded" (within the limit) or "kept" (no record).
 */
export function calendarCells(habit, month, amounts, today) {
  const first = dayjs(`${month}-01`)
  const blanks = (first.day() + 6) % 7
  const sums = periodSums(habit?.goalPeriod || 'DAILY', amounts, Object.keys(amounts))
  const start = dayKeyOfText(String(habit?.startDate ?? ''))
  const cells = Array.from({ length: blanks }, () => ({ blank: true }))
  for (let d = 1; d <= first.daysInMonth(); d += 1) {
    const date = first.date(d).format('YYYY-MM-DD')
    const amount = num(amounts[date])
    let state = dayState(habit, date, amount, sums, today)
    if (state === 'kept' && amount > 0) state = 'recorded'
    cells.push({
      date,
      label: date === today ? '今' : String(d),
      state,
      isToday: date === today,
      isStart: date === start,
    })
  }
  return cells
}

/** The 84 days of a heat map: 12 columns of 7 (Monday on top), the last column this week. */
export function heatGrid(today) {
  const start = addDays(parseDayKey(mondayOf(today)), -77)
  return Array.from({ length: 84 }, (_, i) => {
    const date = dayKeyOf(addDays(start, i))
    return { date, future: date > today, column: Math.floor(i / 7), row: i % 7 }
  })
}

/** Heat level of one day of a habit: 0–4, or "exceeded" for a quit habit over its limit. */
export function habitHeatLevel(habit, amount) {
  const a = num(amount)
  const s = num(habit?.goalTotal)
  if (isQuitHabit(habit)) {
    if (a === 0) return 1
    return s > 0 && a > s ? 'exceeded' : 2
  }
  if (s > 0) {
    if (a === 0) return 0
    const ratio = a / s
    if (ratio < 0.5) return 1
    if (ratio < 1) return 2
    return ratio < 2 ? 3 : 4
  }
  return a > 0 ? 3 : 0
}

/** Heat level of a day of the global map by the number of habits recorded. */
export function globalHeatLevel(count) {
  const n = num(count)
  if (n <= 0) return 0
  if (n === 1) return 1
  if (n <= 3) return 2
  return n <= 5 ? 3 : 4
}

export function habitHeatTooltip(date, amount, unit) {
  const a = num(amount)
  return a > 0 ? `${date} · ${formatHabitAmount(a, unit)}${unit ?? ''}` : `${date} · 无记录`
}

export function globalHeatTooltip(date, count) {
  const n = num(count)
  return n > 0 ? `${date} · ${n} 个习惯` : `${date} · 无记录`
}

/** Whole days from the start date's local midnight to now, never below 0; null without a date. */
export function daysSince(startDate, now) {
  const start = parseDayOfText(String(startDate ?? ''))
  if (!start) return null
  return Math.max(0, daysBetween(start, now))
}

export function rateText(rate) {
  return `${Math.round(num(rate))}%`
}

export function clampPercent(value) {
  return Math.min(100, Math.max(0, num(value)))
}

function arrow(current, previous) {
  if (current > previous) return '↑'
  return current < previous ? '↓' : '—'
}

/** The week and month comparison rows of the trend section. */
export function comparisonRows(trend) {
  const pair = (key, labels, amounts, days) => {
    const [a, b] = amounts.map((k) => num(trend?.[k]))
    const scale = Math.max(a, b, 1)
    return {
      key,
      arrow: arrow(a, b),
      rows: [
        { label: labels[0], amount: a, days: num(trend?.[days[0]]), width: (a / scale) * 100 },
        { label: labels[1], amount: b, days: num(trend?.[days[1]]), width: (b / scale) * 100 },
      ],
    }
  }
  return [
    pair('week', ['本周', '上周'], ['thisWeekAmount', 'lastWeekAmount'], ['thisWeekDays', 'lastWeekDays']),
    pair('month', ['本月', '上月'], ['thisMonthAmount', 'lastMonthAmount'], ['thisMonthDays', 'lastMonthDays']),
  ]
}

const AXIS_WEEKDAYS = '日一二三四五六'

/** The trend chart's options: day bars, the target line and, for 30 days, the running total. */
export function trendOptions(habit, trend, range, color) {
  const long = range === 30
  const days = (long ? trend?.last30Days : trend?.last7Days) || []
  const unit = habit?.goalUnit ?? ''
  const fmt = (v) => `${formatHabitAmount(v, unit)}${unit}`
  const labels = days.map((d) => {
    const day = dayjs(d.checkinDate)
    return long ? `${day.month() + 1}/${day.date()}` : `周${AXIS_WEEKDAYS[day.day()]}`
  })
  const target = num(habit?.goalTotal)
  const series = [
    {
      name: '每日量',
      type: 'bar',
      data: days.map((d) => num(d.dailyAmount)),
      barMaxWidth: long ? 14 : 28,
      itemStyle: { color, borderRadius: [4, 4, 0, 0] },
      ...(target > 0
        ? {
            markLine: {
              symbol: 'none',
              lineStyle: { type: 'dashed' },
              label: { position: 'insideEndTop', formatter: `目标 ${formatHabitAmount(target, unit)}` },
              data: [{ yAxis: target }],
            },
          }
        : {}),
    },
  ]
  const cumulative = trend?.cumulativeLast30Days || []
  if (long && cumulative.length) {
    series.push({
      name: '累计',
      type: 'line',
      smooth: true,
      symbol: 'circle',
      symbolSize: 4,
      yAxisIndex: 1,
      data: cumulative.map((d) => num(d.dailyAmount)),
      itemStyle: { color, opacity: 0.55 },
      lineStyle: { color, opacity: 0.55 },
    })
  }
  return {
    grid: { left: 36, right: long ? 40 : 16, top: 24, bottom: 24 },
    tooltip: {
      trigger: 'axis',
      formatter: (params) => {
        const list = Array.isArray(params) ? params : [params]
        const date = escapeHtml(days[list[0]?.dataIndex]?.checkinDate)
        return [date, ...list.map((p) => `${p.marker}${escapeHtml(p.seriesName)}: ${escapeHtml(fmt(p.value))}`)].join(
          '<br/>',
        )
      },
    },
    xAxis: { type: 'category', data: labels, axisLabel: { interval: long ? 'auto' : 0 } },
    yAxis: [
      { type: 'value', minInterval: 1 },
      ...(series.length > 1 ? [{ type: 'value', position: 'right', splitLine: { show: false } }] : []),
    ],
    series,
  }
}
