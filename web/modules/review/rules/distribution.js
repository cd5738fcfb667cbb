// The review's time distribution pie: hours by category, with the palette the theme names.
import { escapeHtml } from '@/core/utils/string.js'
import { getCssVar } from '@/core/utils/dom.js'

const PALETTE_FALLBACK = ['#1890ff', '#13c2c2', '#fa8c16', '#722ed1', '#eb2f96', '#52c41a']

/** The six chart colours of the theme ("--color-chart-1" … "-6"), each with its own fallback. */
export function readChartPalette(read = getCssVar) {
  return PALETTE_FALLBACK.map((fallback, i) => read(`--color-chart-${i + 1}`) || fallback)
}

/** Categories with time, named ("未指定" when the service gave no name). */
export function categorySlices(list) {
  return (Array.isArray(list) ? list : [])
    .map((c) => ({ name: String(c?.categoryName ?? '').trim() || '未指定', value: Number(c?.duration) || 0 }))
    .filter((c) => c.value > 0)
}

/**
 * The pie's option. The label is drawn on the canvas as text; the tooltip is HTML, so the
 * category name (typed by a user) is escaped there.
 */
export function distributionPieOption(list, palette = readChartPalette()) {
  const data = categorySlices(list)
  return {
    color: palette,
    tooltip: { trigger: 'item', formatter: ({ name, percent }) => `${escapeHtml(name)}(${percent}%)` },
    legend: { bottom: 0, type: 'scroll' },
    series: [
      {
        type: 'pie',
        // the labels stand outside the pie: at 80 % a small chart left them no room and cut them
        // to "工…"; the figures go on a line of their own and a long name wraps instead
        radius: '60%',
        center: ['50%', '45%'],
        data,
        label: {
          formatter: ({ name, value, percent }) => `${name}:\n${Number(value).toFixed(2)}h (${percent}%)`,
          overflow: 'break',
        },
      },
    ],
  }
}
