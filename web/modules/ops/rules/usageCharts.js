// The chart options of the pages on what users use, how much and when: feature usage,
// participation, the user portrait and one user's detail.
import { escapeHtml } from '@/core/utils/string.js'
import {
  COLORS,
  HOURS,
  WEEKDAYS,
  barColors,
  heatmapMatrix,
  hourBars,
  maxRedColors,
  moduleName,
  regionBars,
} from './opsFormat.js'
import {
  GRID,
  SLANTED,
  SLANTED_GRID,
  axisTooltip,
  barChart,
  doughnut,
  list,
  markers,
  nameOf,
  num,
  rate,
  two,
} from './chartKit.js'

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
    // a module with no user due yet for a span has no share for it: "-", not "0.00%"
    tooltip: axisTooltip((v, p) => (p?.data?.known === false ? '-' : `${two(v)}%`)),
    series: keys.map(([name, key, color]) => ({
      name,
      data: list(rows).map((r) =>
        rate(r[key]) === null ? { value: 0, known: false } : { value: Math.round(num(r[key]) * 100) / 100 },
      ),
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
        formatter: (p) => (p.data?.known === false ? '-' : `${p.value}%`),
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
