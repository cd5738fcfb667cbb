import { describe, expect, it } from 'vitest'
import { categorySlices, distributionPieOption, readChartPalette } from './distribution.js'

describe('review time distribution pie', () => {
  it('reads the six theme colours, each falling back on its own', () => {
    const theme = { '--color-chart-1': '#111111', '--color-chart-4': '#444444' }
    expect(readChartPalette((name) => theme[name] || '')).toEqual([
      '#111111',
      '#13c2c2',
      '#fa8c16',
      '#444444',
      '#eb2f96',
      '#52c41a',
    ])
  })

  it.each([
    ['names a category without one', [{ categoryName: '', duration: 2 }], [{ name: '未指定', value: 2 }]],
    [
      'leaves out categories without time',
      [
        { categoryName: '学习', duration: 0 },
        { categoryName: '工作', duration: '1.5' },
      ],
      [{ name: '工作', value: 1.5 }],
    ],
    ['answers nothing for a missing list', null, []],
  ])('%s', (_, list, slices) => {
    expect(categorySlices(list)).toEqual(slices)
  })

  it('labels hours with two decimals and escapes the name only in the HTML tooltip', () => {
    const hostile = '<img src=x onerror=alert(1)>'
    const option = distributionPieOption([{ categoryName: hostile, duration: 1.5 }], ['#000'])
    const [series] = option.series
    // room outside the pie for labels that wrap rather than end in "…"
    expect([series.radius, series.label.overflow]).toEqual(['60%', 'break'])
    expect(option.legend.bottom).toBe(0)
    expect(series.label.formatter({ name: '工作', value: 1.5, percent: 60 })).toBe('工作:\n1.50h (60%)')
    const tip = option.tooltip.formatter({ name: hostile, percent: 100 })
    expect(tip).toBe('&lt;img src=x onerror=alert(1)&gt;(100%)')
    expect(tip).not.toContain('<img')
  })
})
