// The chart options of the usage analytics pages. Tooltips are HTML: every name or value that
// comes from the service is escaped before it goes into one. Labels drawn on the canvas are text.
import { escapeHtml } from '@/core/utils/string.js'
import {
  COLORS,
  HOURS,
  UNKNOWN,
  WEEKDAYS,
  averageRetentionByPlatform,
  barColors,
  heatmapMatrix,
  hourBars,
  labelInterval,
  maxRedColors,
  moduleName,
  regionBars,
} from './opsFormat.js'

export const GRID = Object.freeze({ left: '3%', right: '4%', bottom: '3%', containLabel: true })
const num = (value) => {
  const n = typeof value === 'number' ? value : Number(value)
  return Number.isFinite(n) ? n : 0
}
const two = (value) => num(value).toFixed(2)
// A retention figure: none (a day without registrations, or not reached yet) is a gap, not 0.
const rate = (value) => (value === null || value === undefined || value === '' ? null : num(value))
const rateText = (value) => (rate(value) === null ? '-' : `${two(value)}%`)
const nameOf = (value) => (value === undefined || value === null || value === '' ? UNKNOWN : String(value))
const list = (rows) => (Array.isArray(rows) ? rows : [])

/** Tooltip of an axis chart: the category, then one line per series. */
export function axisTooltip(valueText = (v) => String(v ?? '')) {
  return (params) => {
    const items = [].concat(params || [])
    const head = escapeHtml(items[0]?.axisValueLabel ?? items[0]?.name ?? '')
    return [
      head,
      ...items.map((p) => `${p.marker || ''}${escapeHtml(p.seriesName)}: ${escapeHtml(valueText(p.value, p))}`),
    ].join('<br/>')
  }
}

/** Tooltip of a slice: name, value and share. */
export function itemTooltip(params) {
  return `${escapeHtml(params?.name)}: ${escapeHtml(params?.value)} (${escapeHtml(params?.percent ?? 0)}%)`
}

const markers = () => ({
  markPoint: {
    data: [
      { type: 'max', name: '最大值' },
      { type: 'min', name: '最小值' },
    ],
  },
})
const area = (from, to) => ({
  color: {
    type: 'linear',
    x: 0,
    y: 0,
    x2: 0,
    y2: 1,
    colorStops: [
      { offset: 0, color: from },
      { offset: 1, color: to },
    ],
  },
})

// The chart library takes a key given as undefined as "none" (an axis without labels): leave such keys out.
const defined = (object) => Object.fromEntries(Object.entries(object).filter(([, value]) => value !== undefined))

function lineChart({ categories, series, yName, yMax, tooltip }) {
  return defined({
    grid: GRID,
    tooltip: { trigger: 'axis', formatter: tooltip || axisTooltip() },
    legend: series.length > 1 ? { data: series.map((s) => s.name) } : undefined,
    xAxis: { type: 'category', boundaryGap: true, data: categories },
    yAxis: defined({ type: 'value', name: yName, max: yMax }),
    series: series.map((s) => ({ type: 'line', smooth: true, ...s })),
  })
}

// Module codes are long: every one is shown, slanted. A slanted first code reaches left of the
// axis: the grid keeps room for it; the axis name stands left of the axis, clear of the max pin.
const SLANTED = { interval: 0, rotate: 30 }
const SLANTED_GRID = Object.freeze({ ...GRID, left: 64 })

function barChart({ categories, series, yName, yMax, tooltip, axisLabel, grid }) {
  return defined({
    grid: grid || (axisLabel === SLANTED ? SLANTED_GRID : GRID),
    tooltip: { trigger: 'axis', axisPointer: { type: 'shadow' }, formatter: tooltip || axisTooltip() },
    legend: series.length > 1 ? { data: series.map((s) => s.name) } : undefined,
    xAxis: defined({ type: 'category', data: categories, axisLabel }),
    yAxis: defined({
      type: 'value',
      name: yName,
      max: yMax,
      nameTextStyle: axisLabel === SLANTED ? { align: 'right' } : undefined,
    }),
    series: series.map((s) => ({ type: 'bar', ...s })),
  })
}

/** A doughnut of named values (radius 40%–70%), label as given. */
export function doughnut(seriesName, items, label = {}) {
  return {
    tooltip: { trigger: 'item', formatter: itemTooltip },
    legend: { type: 'scroll', orient: 'horizontal', bottom: 0 },
    series: [
      {
        name: seriesName,
        type: 'pie',
        radius: ['40%', '70%'],
        center: ['50%', '45%'],
        itemStyle: { borderRadius: 8, borderColor: '#fff', borderWidth: 2 },
        // Labels inside the chart: each sits between the pie and the chart's edge; a line too long
        // for that room ends in an ellipsis instead of wrapping, which broke figures apart
        // ("34.21 / %"). The figures stand on a line of their own, short enough to stay whole.
        label: { alignTo: 'edge', edgeDistance: 8, overflow: 'truncate', ...label },
        labelLine: { length: 12, length2: 8 },
        data: items,
      },
    ],
  }
}

const valueShareLabel = { formatter: (p) => `${p.name}\n${p.value} (${two(p.percent)}%)` }

// ---- dashboard -------------------------------------------------------------------------------

// Only days ("YYYY-MM-DD") can fall on a weekend; weeks, months and years never do.
const isWeekend = (d) => {
  if (!/^\d{4}-\d{2}-\d{2}$/.test(String(d))) return false
  const day = new Date(`${d}T00:00:00`).getDay()
  return day === 0 || day === 6
}

/**
 * Saturdays and Sundays of the DAU dates as shaded bands. A band runs between two category
 * centres, so a weekend of two days spans them and a lone weekend day reaches to its neighbour.
 */
export function weekendBands(dates) {
  const all = list(dates)
  const bands = []
  for (let i = 0; i < all.length; i += 1) {
    if (!isWeekend(all[i])) continue
    let end = i
    while (end + 1 < all.length && isWeekend(all[end + 1])) end += 1
    const from = end === i && i + 1 >= all.length ? Math.max(0, i - 1) : i
    const to = end === i ? Math.min(all.length - 1, i + 1) : end
    bands.push([
      { xAxis: all[from], itemStyle: { color: 'rgba(250, 200, 100, 0.15)' } },
      { xAxis: all[to === from ? i : to] },
    ])
    i = end
  }
  return bands
}

export function dashboardDauLine(rows) {
  const dates = list(rows).map((r) => r.date)
  return lineChart({
    categories: dates,
    series: [
      {
        name: 'DAU',
        data: list(rows).map((r) => num(r.dau)),
        itemStyle: { color: COLORS.blue },
        areaStyle: { opacity: 0.15 },
        markArea: { silent: true, data: weekendBands(dates) },
      },
    ],
  })
}

const ratioTooltip = (params) => {
  const p = [].concat(params || [])[0] || {}
  return `${escapeHtml(p.name)}<br/>DAU/MAU: ${two(p.value)}%`
}

export function dashboardRatioLine(rows) {
  return lineChart({
    categories: list(rows).map((r) => r.date),
    yName: '比值(%)',
    yMax: 100,
    tooltip: ratioTooltip,
    series: [
      {
        name: 'DAU/MAU',
        data: list(rows).map((r) => num(r.ratio)),
        itemStyle: { color: COLORS.green },
        markLine: {
          silent: true,
          symbol: 'none',
          lineStyle: { type: 'dashed', color: COLORS.amber },
          data: [{ yAxis: 20, name: '健康线' }],
          label: { formatter: '健康线', position: 'insideEndTop' },
        },
      },
    ],
  })
}

export function mauBars(rows) {
  return barChart({
    categories: list(rows).map((r) => r.month),
    series: [
      {
        name: 'MAU',
        data: list(rows).map((r) => num(r.mau)),
        itemStyle: { color: COLORS.blue, borderRadius: [4, 4, 0, 0] },
      },
    ],
  })
}

export function platformDoughnut(rows) {
  return doughnut(
    '平台分布',
    list(rows).map((r) => ({ name: nameOf(r.platform), value: num(r.userCount) })),
    valueShareLabel,
  )
}

export function moduleDoughnut(rows) {
  return doughnut(
    '功能使用占比',
    list(rows).map((r) => ({ name: moduleName(r.module), value: num(r.userCount) })),
    valueShareLabel,
  )
}

export function sessionLine(rows) {
  return lineChart({
    categories: list(rows).map((r) => r.date),
    yName: '秒',
    tooltip: (params) => {
      const p = [].concat(params || [])[0] || {}
      return `${escapeHtml(p.name)}<br/>平均会话: ${escapeHtml(num(p.value))}秒`
    },
    series: [
      { name: '平均会话', data: list(rows).map((r) => num(r.avgSessionDuration)), itemStyle: { color: COLORS.purple } },
    ],
  })
}

export function dashboardRetentionLines(rows) {
  return lineChart({
    categories: list(rows).map((r) => r.date),
    tooltip: axisTooltip(rateText),
    series: [
      { name: '次日留存', data: list(rows).map((r) => rate(r.day1)), itemStyle: { color: COLORS.blue } },
      { name: '7日留存', data: list(rows).map((r) => rate(r.day7)), itemStyle: { color: COLORS.green } },
      { name: '30日留存', data: list(rows).map((r) => rate(r.day30)), itemStyle: { color: COLORS.amber } },
    ],
  })
}

// ---- growth ----------------------------------------------------------------------------------

export function newUserBars(rows) {
  const values = list(rows).map((r) => num(r.newUsers))
  const colors = barColors(values)
  return barChart({
    categories: list(rows).map((r) => r.date),
    yName: '新增用户数',
    axisLabel: { interval: labelInterval(values.length), rotate: 30 },
    series: [
      {
        name: '新增用户',
        data: values.map((value, i) => ({ value, itemStyle: { color: colors[i] } })),
        markLine: {
          data: [{ type: 'average', name: '平均值' }],
          lineStyle: { type: 'dashed' },
          label: { position: 'insideEndTop' },
        },
        ...markers(),
      },
    ],
  })
}

export function cumulativeLine(rows) {
  return lineChart({
    categories: list(rows).map((r) => r.date),
    yName: '累计用户数',
    series: [
      {
        name: '累计用户',
        data: list(rows).map((r) => num(r.cumulativeUsers)),
        itemStyle: { color: COLORS.blue },
        lineStyle: { width: 3 },
        areaStyle: area('rgba(64, 158, 255, 0.6)', 'rgba(64, 158, 255, 0.05)'),
        ...markers(),
      },
    ],
  })
}

export function channelDoughnut(rows) {
  return doughnut(
    '渠道来源',
    list(rows).map((r) => ({ name: nameOf(r.channel), value: num(r.count) })),
    { formatter: (p) => `${p.name}: ${two(p.percent)}%` },
  )
}

// ---- retention -------------------------------------------------------------------------------

export function retentionFunnel(funnel) {
  const f = funnel || {}
  return {
    tooltip: { trigger: 'item', formatter: (p) => `${escapeHtml(p.name)}: ${two(p.value)}%` },
    series: [
      {
        name: '留存漏斗',
        type: 'funnel',
        min: 0,
        max: 100,
        sort: 'descending',
        gap: 2,
        label: { show: true, position: 'inside', formatter: (p) => `${p.name}\n${two(p.value)}%` },
        data: [
          { name: '次日留存率', value: num(f.day1) },
          { name: '7日留存率', value: num(f.day7) },
          { name: '30日留存率', value: num(f.day30) },
        ],
      },
    ],
  }
}

const RETENTION_SERIES = [
  ['次日留存率', 'day1', COLORS.day1],
  ['7日留存率', 'day7', COLORS.day7],
  ['30日留存率', 'day30', COLORS.day30],
]

export function retentionTrendLines(rows) {
  return lineChart({
    categories: list(rows).map((r) => r.date),
    yName: '留存率(%)',
    yMax: 100,
    tooltip: axisTooltip(rateText),
    series: RETENTION_SERIES.map(([name, key, color]) => ({
      name,
      data: list(rows).map((r) => rate(r[key])),
      itemStyle: { color },
      areaStyle: area(`${color}66`, `${color}08`),
      ...markers(),
    })),
  })
}

export function platformRetentionBars(rows) {
  const groups = averageRetentionByPlatform(rows)
  return barChart({
    categories: groups.map((g) => g.platform),
    yName: '留存率(%)',
    tooltip: axisTooltip((v) => `${two(v)}%`),
    series: RETENTION_SERIES.map(([name, key, color]) => ({
      name,
      data: groups.map((g) => g[key]),
      itemStyle: { color },
      label: { show: true, position: 'top', formatter: (p) => `${two(p.value)}%` },
    })),
  })
}

// ---- activity --------------------------------------------------------------------------------

export function dauLine(rows) {
  return lineChart({
    categories: list(rows).map((r) => r.date),
    series: [
      {
        name: 'DAU',
        data: list(rows).map((r) => num(r.dau)),
        itemStyle: { color: COLORS.blue },
        areaStyle: { opacity: 0.15 },
      },
    ],
  })
}

export function mauLine(rows) {
  return lineChart({
    categories: list(rows).map((r) => r.month),
    series: [
      {
        name: 'MAU',
        data: list(rows).map((r) => num(r.mau)),
        itemStyle: { color: COLORS.green },
        areaStyle: { opacity: 0.15 },
      },
    ],
  })
}

export function ratioLine(rows) {
  return lineChart({
    categories: list(rows).map((r) => r.date),
    yName: 'DAU/MAU (%)',
    tooltip: ratioTooltip,
    series: [
      {
        name: 'DAU/MAU',
        data: list(rows).map((r) => num(r.ratio)),
        itemStyle: { color: COLORS.amber },
        areaStyle: { opacity: 0.15 },
        markLine: { silent: true, data: [{ type: 'average', name: '平均值' }], label: { position: 'insideEndTop' } },
      },
    ],
  })
}

// ---- feature usage ---------------------------------------------------------------------------

export function moduleShareDoughnut(rows) {
  return doughnut(
    '功能使用占比',
    list(rows).map((r) => ({ name: moduleName(r.module), value: num(r.userCount) })),
    { formatter: '{b}\n{d}%' },
  )
}

export function moduleUserBars(rows) {
  const values = list(rows).map((r) => num(r.userCount))
  const colors = maxRedColors(values)
  return barChart({
    categories: list(rows).map((r) => moduleName(r.module)),
    yName: '使用人数',
    axisLabel: SLANTED,
    series: [
      {
        name: '使用人数',
        data: values.map((value, i) => ({ value, itemStyle: { color: colors[i] } })),
        label: { show: true, position: 'top' },
        ...markers(),
      },
    ],
  })
}

export function moduleWeekBars(rows) {
  return barChart({
    categories: list(rows).map((r) => moduleName(r.module)),
    yName: '使用次数',
    axisLabel: SLANTED,
    series: [
      { name: '本周', data: list(rows).map((r) => num(r.thisWeek)), itemStyle: { color: COLORS.blue } },
      { name: '上周', data: list(rows).map((r) => num(r.lastWeek)), itemStyle: { color: COLORS.grey } },
    ],
  })
}

export function moduleRetentionBars(rows) {
  const keys = [
    ['次日留存率', 'retentionDay1', COLORS.day1],
    ['7日留存率', 'retentionDay7', COLORS.day7],
    ['30日留存率', 'retentionDay30', COLORS.day30],
  ]
  return barChart({
    categories: list(rows).map((r) => moduleName(r.module)),
    yName: '留存率(%)',
    yMax: 100,
    axisLabel: SLANTED,
    // room above a full bar for its standing share, below the legend
    grid: { ...SLANTED_GRID, top: 96 },
    tooltip: axisTooltip((v) => `${two(v)}%`),
    series: keys.map(([name, key, color]) => ({
      name,
      data: list(rows).map((r) => Math.round(num(r[key]) * 100) / 100),
      itemStyle: { color },
      // Three bars a module side by side are narrower than a share written across: each share
      // stands upright on its own bar, as narrow as the bar, so it covers neither its neighbours'
      // shares nor their bars. A bar too thin for it leaves its share to the tooltip.
      label: {
        show: true,
        position: 'top',
        rotate: 90,
        align: 'left',
        verticalAlign: 'middle',
        distance: 4,
        fontSize: 10,
        lineHeight: 10,
        formatter: (p) => `${p.value}%`,
      },
      labelLayout: { hideOverlap: true },
    })),
  })
}

// ---- participation ---------------------------------------------------------------------------

export function durationDoughnut(rows) {
  return doughnut(
    '日均使用时长分布',
    list(rows).map((r) => ({ name: nameOf(r.range), value: num(r.count) })),
    { formatter: (p) => `${p.name}: ${p.value}人 (${two(p.percent)}%)` },
  )
}

export function frequencyBars(rows) {
  const values = list(rows).map((r) => num(r.count))
  const colors = maxRedColors(values)
  return barChart({
    categories: list(rows).map((r) => nameOf(r.range)),
    yName: '用户数',
    series: [{ name: '用户数', data: values.map((value, i) => ({ value, itemStyle: { color: colors[i] } })) }],
  })
}

// ---- portrait --------------------------------------------------------------------------------

export function activeHourBars(rows) {
  const { labels, values } = hourBars(rows)
  const colors = barColors(values)
  return barChart({
    categories: labels,
    yName: '活跃用户数',
    series: [
      {
        name: '活跃用户数',
        data: values.map((value, i) => ({ value, itemStyle: { color: colors[i] } })),
        markLine: { data: [{ type: 'average', name: '平均值' }], label: { position: 'insideEndTop' } },
      },
    ],
  })
}

export function regionBarsOption(rows) {
  const bars = regionBars(rows)
  return {
    grid: GRID,
    tooltip: { trigger: 'axis', axisPointer: { type: 'shadow' }, formatter: axisTooltip() },
    xAxis: { type: 'value' },
    yAxis: { type: 'category', data: bars.map((b) => b.name) },
    series: [
      {
        name: '用户数',
        type: 'bar',
        data: bars.map((b) => b.value),
        label: { show: true, position: 'right' },
        itemStyle: {
          color: {
            type: 'linear',
            x: 0,
            y: 0,
            x2: 1,
            y2: 0,
            colorStops: [
              { offset: 0, color: '#83bff6' },
              { offset: 1, color: COLORS.blue },
            ],
          },
        },
      },
    ],
  }
}

export function weekdayHeatmap(rows) {
  const { data, max } = heatmapMatrix(rows)
  return {
    grid: { ...GRID, top: 20, bottom: 60 },
    tooltip: {
      position: 'top',
      formatter: (p) => `${WEEKDAYS[p.value[1]]} ${HOURS[p.value[0]]}<br/>活跃用户: ${escapeHtml(p.value[2])}`,
    },
    xAxis: { type: 'category', data: [...HOURS], splitArea: { show: true } },
    yAxis: { type: 'category', data: [...WEEKDAYS], splitArea: { show: true } },
    visualMap: {
      min: 0,
      max,
      calculable: true,
      orient: 'horizontal',
      left: 'center',
      bottom: 0,
      inRange: { color: ['#e0f3ff', '#abd9e9', '#74add1', '#4575b4', '#313695'] },
    },
    series: [{ name: '活跃用户', type: 'heatmap', data, label: { show: false } }],
  }
}

// ---- user detail -----------------------------------------------------------------------------

/** Stacked bars of the uses per date (sorted) and module. */
export function moduleStackBars(rows) {
  const dates = [...new Set(list(rows).map((r) => String(r.date)))].sort()
  const modules = [...new Set(list(rows).map((r) => String(r.module ?? '')))]
  const counts = new Map(list(rows).map((r) => [`${r.date}|${r.module ?? ''}`, num(r.count)]))
  return barChart({
    categories: dates,
    series: modules.map((module) => ({
      name: moduleName(module),
      stack: 'total',
      data: dates.map((d) => counts.get(`${d}|${module}`) || 0),
    })),
  })
}
