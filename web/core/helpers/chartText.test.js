// Every chart option the page builds, given a name that carries script: whatever a tooltip
// formatter function returns (HTML to the chart) shows the name as text, never as markup.
import { describe, expect, it } from 'vitest'
import { escapeHtml, tooltipLines } from './chartText.js'
import { focusPieOption } from '@/modules/tool/tomatoClockUtils.js'
import { weekPlanBarOption, weekPlanRingOption } from '@/modules/personaltask/view/taskList/weekPlanCharts.js'
import { hourlyOption, pieOption, trendOption, weekDailyOption } from '@/modules/statistic/statisticRules.js'
import { trendOptions } from '@/modules/habit/rules/drawerRules.js'
import { dailyChart, qualityChart, trendChart } from '@/modules/learning/rules/reportCharts.js'

const HOSTILE = '<img src=x onerror=alert(1)>'
const SHOWN = '&lt;img src=x onerror=alert(1)&gt;'

/** Every `formatter` function under a `tooltip` key of the option, with its path. */
function tooltipFormatters(option, path = 'option', inTooltip = false, found = []) {
  if (!option || typeof option !== 'object') return found
  for (const [key, value] of Object.entries(option)) {
    const here = `${path}.${key}`
    if (key === 'formatter' && inTooltip && typeof value === 'function') found.push([here, value])
    else if (value && typeof value === 'object') tooltipFormatters(value, here, inTooltip || key === 'tooltip', found)
  }
  return found
}

// What the chart hands a formatter for one data item; axis tooltips get a list of them.
const item = (value) => ({ name: HOSTILE, seriesName: HOSTILE, value, percent: 50, marker: '', dataIndex: 0 })
const perCategory = { [HOSTILE]: 2 }
const habitDays = [{ checkinDate: HOSTILE, dailyAmount: 1 }]

describe('chart tooltips write names as text', () => {
  it.each([
    ["the Pomodoro page's category ring", focusPieOption([{ name: HOSTILE, value: 1.5 }]), item(1.5)],
    [
      "the week plan's bars",
      weekPlanBarOption({ categoryPlanned: perCategory, categoryActual: perCategory }),
      [item(2), item(1)],
    ],
    [
      "the week plan's rings",
      weekPlanRingOption({ categoryPlanned: perCategory, categoryActual: perCategory }),
      item(2),
    ],
    ["a statistics card's pie", pieOption([[1.5, HOSTILE]]), item([HOSTILE, HOSTILE])],
    ['the habit trend', trendOptions({ goalUnit: HOSTILE }, { last7Days: habitDays }, 7, '#000'), [item(1)]],
  ])('%s', (_name, option, params) => {
    const formatters = tooltipFormatters(option)
    expect(formatters.length).toBeGreaterThan(0)
    for (const [where, formatter] of formatters) {
      const html = String(formatter(params))
      expect(html, where).not.toMatch(/<img/)
      expect(html, where).toContain(SHOWN)
    }
  })

  // These leave their tooltips to the chart, which writes every value as text.
  it.each([
    ['the statistics week per day', weekDailyOption([['日期', '用时']])],
    ['the statistics trend', trendOption([{ label: HOSTILE, valueDecimal: 1 }])],
    ['the statistics hours of today', hourlyOption([{ label: HOSTILE, valueDecimal: 1 }])],
    ['the learning report per day', dailyChart({ dailyLabels: [HOSTILE], dailyCounts: [1] })],
    ['the learning report by quality', qualityChart({ qualityCounts: [1] })],
    ['the learning report trend', trendChart({ trendLabels: [HOSTILE] })],
  ])('%s has no HTML formatter of its own', (_name, option) => {
    expect(tooltipFormatters(option)).toEqual([])
  })

  it('joins lines, each written as text', () => {
    expect(tooltipLines('计划用时', `${HOSTILE}: 2h`, `"'&`)).toBe(`计划用时<br/>${SHOWN}: 2h<br/>&quot;&#39;&amp;`)
    expect(escapeHtml(null)).toBe('')
  })
})
