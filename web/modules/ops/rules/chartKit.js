// The building blocks of the usage analytics charts: figures read from service rows, tooltips,
// and the line, bar and doughnut options every page's chart starts from. Tooltips are HTML: every
// name or value that comes from the service is escaped before it goes into one. Labels drawn on
// the canvas are text.
import { escapeHtml } from '@/core/utils/string.js'
import { UNKNOWN } from './opsFormat.js'

export const GRID = Object.freeze({ left: '3%', right: '4%', bottom: '3%', containLabel: true })
export const num = (value) => {
  const n = typeof value === 'number' ? value : Number(value)
  return Number.isFinite(n) ? n : 0
}
export const two = (value) => num(value).toFixed(2)
// A retention figure: none (a day without registrations, or not reached yet) is a gap, not 0.
export const rate = (value) => (value === null || value === undefined || value === '' ? null : num(value))
export const rateText = (value) => (rate(value) === null ? '-' : `${two(value)}%`)
export const nameOf = (value) => (value === undefined || value === null || value === '' ? UNKNOWN : String(value))
export const list = (rows) => (Array.isArray(rows) ? rows : [])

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

export const markers = () => ({
  markPoint: {
    data: [
      { type: 'max', name: '最大值' },
      { type: 'min', name: '最小值' },
    ],
  },
})
export const area = (from, to) => ({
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

export function lineChart({ categories, series, yName, yMax, tooltip }) {
  return defined({
    grid: GRID,
    tooltip: { trigger: 'axis', formatter: tooltip || axisTooltip() },
    legend: series.length > 1 ? { data: series.map((s) => s.name) } : undefined,
    xAxis: { type: 'category', boundaryGap: true, data: categories },
    yAxis: defined({ type: 'value', name: yName, max: yMax }),
    series: series.map((s) => ({ type: 'line', smooth: true, ...s })),
  })
}

// Module codes are long: every one is shown, slanted. A slanted first label (a code, a date)
// reaches left of the axis: the grid keeps room for it; the axis name stands left of the axis,
// clear of the max pin.
export const SLANTED = { interval: 0, rotate: 30 }
export const SLANTED_GRID = Object.freeze({ ...GRID, left: 64 })

export function barChart({ categories, series, yName, yMax, tooltip, axisLabel, grid }) {
  const slanted = Boolean(axisLabel?.rotate)
  return defined({
    grid: grid || (slanted ? SLANTED_GRID : GRID),
    tooltip: { trigger: 'axis', axisPointer: { type: 'shadow' }, formatter: tooltip || axisTooltip() },
    legend: series.length > 1 ? { data: series.map((s) => s.name) } : undefined,
    xAxis: defined({ type: 'category', data: categories, axisLabel }),
    yAxis: defined({
      type: 'value',
      name: yName,
      max: yMax,
      nameTextStyle: slanted ? { align: 'right' } : undefined,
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
