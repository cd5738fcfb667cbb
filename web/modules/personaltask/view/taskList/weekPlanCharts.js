// The week plan's two charts, planned against logged hours per category, as option builders.
// Category names come from the user: tooltips write them as text.
import { tooltipLines } from '@/core/helpers/chartText.js'
import { chartCategories } from './planningRules.js'

// Chart colours by CSS variable, with the value used when the variable is not set.
const BAR_COLORS = [
  ['--color-primary-300', '#79bbff'],
  ['--color-chart-1', '#5470c6'],
]
const RING_COLORS = [
  ['--el-color-primary', '#409eff'],
  ['--color-primary-300', '#79bbff'],
  ['--color-primary-100', '#c6e2ff'],
  ['--color-chart-2', '#91cc75'],
  ['--color-chart-5', '#fc8452'],
  ['--color-chart-6', '#9a60b4'],
]
const SERIES = [
  ['计划用时', 'categoryPlanned'],
  ['实际用时', 'categoryActual'],
]

const valueOf = (map, key) => Math.round((Number(map?.[key]) || 0) * 100) / 100
const colorsOf = (pairs, cssVar) => pairs.map(([name, fallback]) => cssVar(name) || fallback)

/** Bars of planned and logged hours per category. `cssVar(name)` reads a colour variable. */
export function weekPlanBarOption(summary, cssVar = () => '') {
  const categories = chartCategories(summary)
  const colors = colorsOf(BAR_COLORS, cssVar)
  return {
    // room above the plot for the y axis's name, which sits over the axis's top end
    grid: { top: 32, left: 48, right: 16, bottom: 48 },
    legend: { bottom: 0 },
    tooltip: {
      trigger: 'axis',
      formatter: (items) => tooltipLines(...items.map((i) => `${i.seriesName}: ${Number(i.value).toFixed(2)}h`)),
    },
    xAxis: { type: 'category', data: categories, axisLabel: { interval: 0, width: 60, overflow: 'truncate' } },
    yAxis: { type: 'value', name: '小时(h)', minInterval: 1, axisLabel: { formatter: '{value}h' } },
    series: SERIES.map(([name, field], i) => ({
      name,
      type: 'bar',
      barMaxWidth: 32,
      itemStyle: { color: colors[i], borderRadius: [4, 4, 0, 0] },
      label: { show: true, position: 'top', formatter: (p) => (p.value > 0 ? `${p.value}h` : '') },
      data: categories.map((key) => valueOf(summary?.[field], key)),
    })),
  }
}

/** Two rings, planned outside and logged inside, one colour per category. */
export function weekPlanRingOption(summary, cssVar = () => '') {
  const categories = chartCategories(summary)
  const colors = colorsOf(RING_COLORS, cssVar)
  const data = (map, alpha = '') =>
    categories.map((key, i) => ({
      name: key,
      value: valueOf(map, key),
      itemStyle: { color: colors[i % colors.length] + alpha },
    }))
  return {
    legend: { bottom: 0, data: categories },
    tooltip: {
      trigger: 'item',
      formatter: (p) => tooltipLines(p.seriesName, `${p.name}: ${p.value}h (${p.percent}%)`),
    },
    series: [
      {
        name: '计划用时',
        type: 'pie',
        radius: ['50%', '68%'],
        label: { show: false },
        emphasis: { label: { show: true } },
        data: data(summary?.categoryPlanned),
      },
      {
        name: '实际用时',
        type: 'pie',
        radius: ['28%', '46%'],
        label: { show: false },
        itemStyle: { opacity: 0.75 },
        emphasis: { label: { show: true } },
        data: data(summary?.categoryActual, 'BB'),
      },
    ],
  }
}
