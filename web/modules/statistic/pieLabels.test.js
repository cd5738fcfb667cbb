import { describe, expect, it } from 'vitest'
import * as ops from '../ops/rules/charts.js'
import { pieOption } from './statisticRules.js'
import { focusPieOption } from '../tool/tomatoClockUtils.js'

// Pie and ring labels in a narrow card: a label too long for its room may lose the end of its
// name, but a figure is never broken across lines ("49. / 51 / %").
const rows = [{ platform: 'WINDOWS', module: 'task', userCount: 3, durationRange: '0-5', count: 2 }]
const PIES = [
  [
    'time per category (statistics)',
    () =>
      pieOption([
        [34.21, '工作'],
        [65.79, '学习'],
      ]),
  ],
  ["today's focus ring", () => focusPieOption([{ name: '工作', value: 1.5 }])],
  ['platform share', () => ops.platformDoughnut(rows)],
  ['module share', () => ops.moduleDoughnut(rows)],
  ['module share of the usage page', () => ops.moduleShareDoughnut(rows)],
  ['channel share', () => ops.channelDoughnut(rows)],
  ['session durations', () => ops.durationDoughnut(rows)],
]

describe('pie labels keep figures whole', () => {
  it.each(PIES)('%s', (_, build) => {
    const labels = build()
      .series.filter((s) => s.type === 'pie')
      .map((s) => s.label || {})
    expect(labels.length).toBeGreaterThan(0)
    for (const label of labels) expect(['break', 'breakAll']).not.toContain(label.overflow)
  })
})
