// What the statistics page and its cards compute themselves: periods they ask for, the trend's
// labels and moving average, the ranking's order and bar lengths, and the chart options.
import dayjs from 'dayjs'
import { getWeekRangeUtc8 } from '@/core/helpers/statisticHelper.js'
import { escapeHtml, tooltipLines } from '@/core/helpers/chartText.js'
import { DAY_FORMAT, SERVICE_TIME_FORMAT } from '@/core/utils/date.js'

export const SERIES_COLORS = Object.freeze(['#1890ff', '#13c2c2', '#fa8c16', '#722ed1', '#eb2f96', '#52c41a'])
export const UNCATEGORIZED = '未分类'

/** What the statistics page gives its pie cards: its main categories, in order (a computed list). */
export const RANKED_CATEGORIES = Symbol('ranked categories')

/** The name a category goes by in the tags and the pies: "未分类" when it has none. */
export const categoryLabel = (name) => (name ? String(name) : UNCATEGORIZED)

/**
 * The one source of a category's colour on the statistics page: the week's main categories (the
 * tags, in their order) take the series colours in that order, so a tag and its slice in every pie
 * share a colour. Answers the colour of each of `names` (a pie's categories, in its order): a
 * ranked one its own; the others first the colours no tag has, then those of tags missing from
 * this pie, so no two slices of a pie share a colour while there are colours enough.
 */
export function categoryColors(names, ranked = []) {
  const fixed = new Map()
  ranked.forEach((name, i) => {
    const label = categoryLabel(name)
    if (!fixed.has(label)) fixed.set(label, SERIES_COLORS[i % SERIES_COLORS.length])
  })
  const inPie = new Set(names.map((name) => fixed.get(categoryLabel(name))).filter(Boolean))
  const tagged = new Set(fixed.values())
  const spare = [
    ...SERIES_COLORS.filter((color) => !tagged.has(color)),
    ...SERIES_COLORS.filter((color) => tagged.has(color) && !inPie.has(color)),
  ]
  const cycle = spare.length ? spare : SERIES_COLORS
  let next = 0
  return names.map((name) => fixed.get(categoryLabel(name)) ?? cycle[next++ % cycle.length])
}

const num = (v) => {
  const n = Number(v)
  return v === null || v === undefined || v === '' || !Number.isFinite(n) ? 0 : n
}

// Names go into tooltip HTML; they are written as text.
export { escapeHtml }

// ---- periods of the cards (local time) ----

/** The date part of a date-time text followed by " 00:00:00": what a card sends. */
export const periodQuery = (statisticDate) => `${dayjs(statisticDate).format(DAY_FORMAT)} 00:00:00`

export const CARD_PERIODS = Object.freeze({
  day: {
    start: (now = new Date()) => dayjs(now).format(SERVICE_TIME_FORMAT),
    step: (date, n) =>
      dayjs(date)
        .add(n * 24, 'hour')
        .format(SERVICE_TIME_FORMAT),
  },
  week: {
    start: (now = new Date()) => {
      const d = dayjs(now).startOf('day')
      const weekday = d.day() === 0 ? 7 : d.day()
      return d.subtract(weekday - 1, 'day').format(SERVICE_TIME_FORMAT)
    },
    step: (date, n) =>
      dayjs(date)
        .add(n * 7 * 24, 'hour')
        .format(SERVICE_TIME_FORMAT),
  },
  month: {
    start: (now = new Date()) => dayjs(now).startOf('month').format(SERVICE_TIME_FORMAT),
    step: (date, n) => dayjs(date).add(n, 'month').format(SERVICE_TIME_FORMAT),
  },
})

// ---- ranking and goal periods: the calendar of UTC+8, whatever the machine's zone ----

const bound = (date) => `${dayjs(date).format(DAY_FORMAT)} 00:00:00`

export function rankingDateRange(period, now = new Date()) {
  if (period === 'month') {
    const shifted = new Date(new Date(now).getTime() + 8 * 3600 * 1000)
    const start = new Date(shifted.getUTCFullYear(), shifted.getUTCMonth(), 1)
    const end = new Date(shifted.getUTCFullYear(), shifted.getUTCMonth() + 1, 1)
    return { startDate: bound(start), endDate: bound(end) }
  }
  const { start, end } = getWeekRangeUtc8(now)
  return { startDate: bound(start), endDate: bound(end) }
}

// ---- answers ----

/** The rows of a day, week or month answer: an object with `list`, or a bare list. */
export function categoryRows(data) {
  const list = Array.isArray(data) ? data : Array.isArray(data?.list) ? data.list : []
  return list.map((row) => [num(row?.sumDuration), categoryLabel(row?.categoryName)])
}

export function periodTotal(data) {
  return Array.isArray(data) ? 0 : num(data?.totalDuration)
}

/** Header and one row per day of the week, with each answer row's hours on its day. */
export function weekDailyDataset(weekStart, rows) {
  const days = Array.from({ length: 7 }, (_, n) => [
    dayjs(weekStart)
      .add(n * 24, 'hour')
      .format(DAY_FORMAT),
    0,
  ])
  let total = 0
  for (const row of rows || []) {
    const hours = num(row?.valueDecimal)
    total += hours
    const day = days.find(([date]) => date === row?.label)
    if (day) day[1] = hours
  }
  return { source: [['日期', '用时'], ...days], total }
}

export const isWeekEmpty = (source) => source.length <= 1 || source.slice(1).every((row) => num(row[1]) === 0)

/** "YYYY-MM-DD" becomes "MM/DD"; any other label stays. */
export function trendLabel(label) {
  const parts = String(label ?? '').split('-')
  return parts.length === 3 ? `${parts[1]}/${parts[2]}` : String(label ?? '')
}

/** The mean of up to seven values ending at each point, to one decimal. */
export function movingAverage(values, window = 7) {
  return values.map((_, i) => {
    const slice = values.slice(Math.max(0, i - window + 1), i + 1)
    return Math.round((slice.reduce((a, b) => a + b, 0) / slice.length) * 10) / 10
  })
}

/** The ten longest rows, equal values in the service's order. */
export function topRanking(rows, limit = 10) {
  return (Array.isArray(rows) ? rows : [])
    .map((row, index) => ({ row, index }))
    .sort((a, b) => num(b.row?.sumDuration) - num(a.row?.sumDuration) || a.index - b.index)
    .slice(0, limit)
    .map(({ row }) => row)
}

export function rankingBarWidth(row, list) {
  const max = Math.max(0, ...(list || []).map((r) => num(r?.sumDuration)))
  return max > 0 ? Math.round((num(row?.sumDuration) / max) * 100) : 0
}

export const isPlaceholderGroup = (row) => !row || !row.taskId || !row.category
export const rankingTaskLabel = (row) => (!row?.taskId ? '未关联任务' : row.taskIdName || '未命名任务')
export const rankingCategoryLabel = (row) => row?.categoryName || UNCATEGORIZED

// ---- chart options ----

const SHADOW = { shadowBlur: 10, shadowOffsetX: 0, shadowColor: 'rgba(0, 0, 0, 0.5)' }

/** A pie of hours per category; `ranked`: the page's main categories, whose colours it keeps. */
export function pieOption(source, ranked = []) {
  return {
    color: categoryColors(
      source.map((row) => row[1]),
      ranked,
    ),
    title: { show: false },
    dataset: { source },
    tooltip: {
      trigger: 'item',
      formatter: (p) => tooltipLines(p.name, `${p.value?.[0]}(${p.percent}%)`),
    },
    legend: { orient: 'horizontal', left: 'center', bottom: 0, type: 'scroll' },
    series: [
      {
        type: 'pie',
        // Room below the pie for its labels above the legend: a single slice puts its label at
        // the bottom, where a larger pie would lay it over the legend.
        radius: '62%',
        center: ['50%', '45%'],
        encode: { value: 0, itemName: 1 },
        // the share on a line of its own: a name too long is cut, a figure never broken apart
        label: { show: true, formatter: '{b}\n{d}%', fontSize: 11, overflow: 'truncate' },
        labelLine: { show: true, length: 8, length2: 6 },
        labelLayout: { hideOverlap: true },
        emphasis: { itemStyle: SHADOW },
      },
    ],
  }
}

export function weekDailyOption(source) {
  return {
    title: { show: false },
    dataset: { source },
    tooltip: { trigger: 'item' },
    legend: { orient: 'horizontal', left: 'center', bottom: 0 },
    xAxis: { type: 'category' },
    yAxis: { type: 'value' },
    series: [{ type: 'bar', encode: { x: 0, y: 1 }, label: { show: false }, emphasis: { itemStyle: SHADOW } }],
  }
}

export function trendOption(rows) {
  const labels = rows.map((r) => trendLabel(r?.label))
  const values = rows.map((r) => num(r?.valueDecimal))
  return {
    tooltip: { trigger: 'axis' },
    legend: { data: ['用时', '7天均值'] },
    xAxis: { type: 'category', data: labels, axisLabel: { fontSize: 10 } },
    yAxis: { type: 'value', name: '小时' },
    series: [
      {
        name: '用时',
        type: 'line',
        smooth: true,
        data: values,
        itemStyle: { color: SERIES_COLORS[0] },
        lineStyle: { color: SERIES_COLORS[0] },
        areaStyle: { color: SERIES_COLORS[0], opacity: 0.1 },
      },
      {
        name: '7天均值',
        type: 'line',
        smooth: true,
        data: movingAverage(values),
        showSymbol: false,
        symbol: 'none',
        lineStyle: { type: 'dashed', color: SERIES_COLORS[2] },
        itemStyle: { color: SERIES_COLORS[2] },
      },
    ],
  }
}

export function hourlyOption(rows) {
  return {
    tooltip: { trigger: 'axis' },
    grid: { left: '3%', right: '4%', bottom: '3%', containLabel: true },
    xAxis: { type: 'category', data: rows.map((r) => r?.label), axisLabel: { fontSize: 10, interval: 2 } },
    yAxis: { type: 'value', name: '小时' },
    series: [{ type: 'bar', data: rows.map((r) => num(r?.valueDecimal)), itemStyle: { color: SERIES_COLORS[0] } }],
  }
}

/** Text of the message a click on a slice shows. */
export const sliceMessage = (p) => `${p.name}: ${p.value?.[0]}小时 (${p.percent}%)`
export const barMessage = (p) => `${p.value?.[0]}: ${p.value?.[1]}小时`
