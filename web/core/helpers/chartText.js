// A chart's tooltip is HTML: what a formatter function returns is drawn as markup. Every value that
// comes from a user or the service (category, task, habit and goal names, figures) is written as
// text through `escapeHtml`; lines are joined here. Canvas labels and the chart's own tooltips need
// no escaping (the chart writes them as text).
import { escapeHtml } from '@/core/utils/string.js'

export { escapeHtml }

/** Tooltip HTML of text lines, each written as text. */
export function tooltipLines(...lines) {
  return lines.map((line) => escapeHtml(line)).join('<br/>')
}
