// The chart options of the pages that follow users over time: the dashboard, growth, retention
// and activity.
import { escapeHtml } from '@/core/utils/string.js'
import { COLORS, averageRetentionByPlatform, barColors, labelInterval, moduleName } from './opsFormat.js'
import {
  area,
  axisTooltip,
  barChart,
  doughnut,
  lineChart,
  list,
  markers,
  nameOf,
  num,
  rate,
  rateText,
  two,
} from './chartKit.js'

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

// A drawn share the service answered without a figure (no cohort old enough, no user due yet):
// drawn at 0 and written "-", never "0.00%".
const shareText = (p) => (p?.data?.known === false ? '-' : `${two(p?.value)}%`)

export function retentionFunnel(funnel) {
  // no answer at all (a failed request) draws zeros; an answered key without a figure is "-"
  const f = funnel || {}
  const stage = (name, key) =>
    funnel && rate(f[key]) === null ? { name, value: 0, known: false } : { name, value: num(f[key]) }
  return {
    tooltip: { trigger: 'item', formatter: (p) => `${escapeHtml(p.name)}: ${shareText(p)}` },
    series: [
      {
        name: '留存漏斗',
        type: 'funnel',
        min: 0,
        max: 100,
        sort: 'descending',
        gap: 2,
        label: { show: true, position: 'inside', formatter: (p) => `${p.name}\n${shareText(p)}` },
        data: [stage('次日留存率', 'day1'), stage('7日留存率', 'day7'), stage('30日留存率', 'day30')],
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
