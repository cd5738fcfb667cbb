import { describe, expect, it } from 'vitest'
import * as charts from './charts.js'
import { COLORS } from './opsFormat.js'

const HOSTILE = '<img src=x onerror=alert(1)>'

// Every function in the option object (tooltip and label formatters), called with `params`.
function formatters(option) {
  const found = []
  const walk = (value, path) => {
    if (typeof value === 'function') found.push({ path, fn: value })
    else if (value && typeof value === 'object') for (const [k, v] of Object.entries(value)) walk(v, `${path}.${k}`)
  }
  walk(option, 'option')
  return found.filter((f) => /tooltip/.test(f.path))
}

describe('tooltips never carry service text as HTML', () => {
  const rows = [
    {
      date: HOSTILE,
      platform: HOSTILE,
      module: HOSTILE,
      channel: HOSTILE,
      range: HOSTILE,
      province: HOSTILE,
      userCount: 1,
      count: 1,
      dau: 1,
      mau: 1,
      month: HOSTILE,
      ratio: 1,
      avgSessionDuration: 1,
      newUsers: 1,
      cumulativeUsers: 1,
      day1: 1,
      day7: 1,
      day30: 1,
      thisWeek: 1,
      lastWeek: 1,
    },
  ]
  const axisParams = [{ name: HOSTILE, axisValueLabel: HOSTILE, seriesName: HOSTILE, value: HOSTILE, marker: '' }]
  const itemParams = { name: HOSTILE, value: HOSTILE, percent: 10, seriesName: HOSTILE }
  const builders = [
    'dashboardDauLine',
    'dashboardRatioLine',
    'mauBars',
    'platformDoughnut',
    'moduleDoughnut',
    'sessionLine',
    'dashboardRetentionLines',
    'newUserBars',
    'cumulativeLine',
    'channelDoughnut',
    'retentionTrendLines',
    'platformRetentionBars',
    'dauLine',
    'mauLine',
    'ratioLine',
    'moduleShareDoughnut',
    'moduleUserBars',
    'moduleWeekBars',
    'moduleRetentionBars',
    'durationDoughnut',
    'frequencyBars',
    'activeHourBars',
    'regionBarsOption',
    'moduleStackBars',
  ]
  it.each(builders)('%s', (name) => {
    const option = charts[name](rows)
    const found = formatters(option)
    expect(found.length).toBeGreaterThan(0)
    for (const { fn } of found) {
      const html = fn(option.tooltip.trigger === 'item' ? itemParams : axisParams)
      expect(html).not.toContain('<img')
      expect(html).toContain('&lt;img')
    }
  })

  it('the funnel and the heat map as well', () => {
    const funnel = charts.retentionFunnel({ day1: 1 })
    expect(funnel.tooltip.formatter({ name: HOSTILE, value: 3 })).not.toContain('<img')
    const heat = charts.weekdayHeatmap([])
    expect(heat.tooltip.formatter({ value: [5, 0, HOSTILE] })).toBe(
      '周一 5:00<br/>活跃用户: &lt;img src=x onerror=alert(1)&gt;',
    )
  })
})

describe('option builders', () => {
  // The chart library reads a key given as undefined as "none": an axis would lose its labels.
  it.each(['frequencyBars', 'moduleUserBars', 'dauLine', 'mauBars', 'newUserBars', 'regionBarsOption'])(
    '%s gives no axis key as undefined',
    (name) => {
      const option = charts[name]([
        {
          range: '1天',
          count: 2,
          module: 'habit',
          userCount: 1,
          date: '2025-06-15',
          dau: 1,
          month: '2025-06',
          mau: 1,
          newUsers: 1,
        },
      ])
      for (const axis of [option.xAxis, option.yAxis]) {
        for (const [key, value] of Object.entries(axis)) expect(value, key).not.toBeUndefined()
      }
      expect(Object.values(option)).not.toContain(undefined)
    },
  )

  it('category charts share the grid', () => {
    expect(charts.dauLine([]).grid).toEqual({ left: '3%', right: '4%', bottom: '3%', containLabel: true })
  })

  // a slanted first label reaches left of the axis, whether every label is shown or some skipped
  it.each(['moduleUserBars', 'newUserBars'])('%s keeps room left of the axis for its slanted labels', (name) => {
    const option = charts[name]([{ module: 'habit', userCount: 1, date: '2025-06-15', newUsers: 1 }])
    expect(option.grid.left).toBe(64)
    expect(option.yAxis.nameTextStyle).toEqual({ align: 'right' })
  })

  it('new users: coloured bars, average line, max and min markers, skipped labels', () => {
    const rows = Array.from({ length: 20 }, (_, i) => ({ date: `d${i}`, newUsers: i === 3 ? 50 : i % 2 ? 10 : 1 }))
    const option = charts.newUserBars(rows)
    const series = option.series[0]
    expect(series.data[3].itemStyle.color).toBe(COLORS.red)
    expect(series.data[1].itemStyle.color).toBe(COLORS.amber)
    expect(series.data[0].itemStyle.color).toBe(COLORS.blue)
    expect(series.markLine.data[0]).toMatchObject({ type: 'average', name: '平均值' })
    expect(series.markPoint.data.map((d) => d.name)).toEqual(['最大值', '最小值'])
    expect(option.xAxis.axisLabel.interval).toBe(2)
    expect(option.yAxis.name).toBe('新增用户数')
  })

  it('the ratio line carries the health line at 20 and its tooltip two decimals', () => {
    const option = charts.dashboardRatioLine([{ date: '2025-06-15', ratio: 12.345 }])
    expect(option.series[0].markLine.data[0]).toMatchObject({ yAxis: 20, name: '健康线' })
    expect(option.yAxis).toMatchObject({ name: '比值(%)', max: 100 })
    expect(option.tooltip.formatter([{ name: '2025-06-15', value: 12.345 }])).toBe('2025-06-15<br/>DAU/MAU: 12.35%')
  })

  // 2025-06-14 is a Saturday, 2025-06-15 a Sunday
  it.each([
    [
      'a whole weekend spans Saturday to Sunday',
      ['2025-06-13', '2025-06-14', '2025-06-15', '2025-06-16'],
      [['2025-06-14', '2025-06-15']],
    ],
    [
      'a lone Sunday first reaches to Monday',
      ['2025-06-15', '2025-06-16', '2025-06-17'],
      [['2025-06-15', '2025-06-16']],
    ],
    [
      'a lone Saturday last reaches back to Friday',
      ['2025-06-12', '2025-06-13', '2025-06-14'],
      [['2025-06-13', '2025-06-14']],
    ],
    ['weekdays only: no band', ['2025-06-16', '2025-06-17'], []],
    ['months: no band', ['2025-05', '2025-06'], []],
  ])('weekend bands: %s', (_, dates, spans) => {
    const bands = charts.weekendBands(dates)
    expect(bands.map(([from, to]) => [from.xAxis, to.xAxis])).toEqual(spans)
    for (const [from] of bands) expect(from.itemStyle.color).toBe('rgba(250, 200, 100, 0.15)')
  })

  it('doughnut labels: value with share, channel share, participation counts', () => {
    const p = { name: 'WEB', value: 3, percent: 37.5 }
    expect(charts.platformDoughnut([{ platform: 'WEB', userCount: 3 }]).series[0].label.formatter(p)).toBe(
      'WEB\n3 (37.50%)',
    )
    expect(charts.channelDoughnut([{ channel: 'WEB', count: 3 }]).series[0].label.formatter(p)).toBe('WEB: 37.50%')
    expect(charts.durationDoughnut([{ range: 'WEB', count: 3 }]).series[0].label.formatter(p)).toBe('WEB: 3人 (37.50%)')
    expect(charts.platformDoughnut([{ userCount: 1 }]).series[0].data[0].name).toBe('未知')
    expect(charts.moduleShareDoughnut([{ module: 'habit', userCount: 2 }]).series[0].data[0].name).toBe('习惯记录')
  })

  it('the funnel: three rates from 0 to 100, zeros without an answer', () => {
    const funnel = charts.retentionFunnel(null).series[0]
    expect(funnel).toMatchObject({ type: 'funnel', min: 0, max: 100, sort: 'descending', gap: 2 })
    expect(funnel.data.map((d) => [d.name, d.value])).toEqual([
      ['次日留存率', 0],
      ['7日留存率', 0],
      ['30日留存率', 0],
    ])
    expect(funnel.label.formatter({ name: '次日留存率', value: 45 })).toBe('次日留存率\n45.00%')
  })

  it('a share the service answered without a figure is "-", never "0.00%"', () => {
    // no cohort 30 days old yet: the funnel answers day30 null
    const funnel = charts.retentionFunnel({ day1: 75, day7: 12.5, day30: null })
    const [series] = funnel.series
    const labels = series.data.map((d) => series.label.formatter({ name: d.name, value: d.value, data: d }))
    expect(labels).toEqual(['次日留存率\n75.00%', '7日留存率\n12.50%', '30日留存率\n-'])
    expect(funnel.tooltip.formatter({ name: '30日留存率', value: 0, data: series.data[2] })).toBe('30日留存率: -')

    // a module whose users are not yet 7 or 30 days on
    const bars = charts.moduleRetentionBars([
      { module: 'habit', retentionDay1: 50, retentionDay7: null, retentionDay30: null },
    ])
    const shown = bars.series.map((s) => s.label.formatter({ value: s.data[0].value, data: s.data[0] }))
    expect(shown).toEqual(['50%', '-', '-'])
    const tip = bars.tooltip.formatter(
      bars.series.map((s) => ({ seriesName: s.name, name: '习惯记录', value: s.data[0].value, data: s.data[0] })),
    )
    expect(tip).toBe('习惯记录<br/>次日留存率: 50.00%<br/>7日留存率: -<br/>30日留存率: -')
  })

  it('platform comparison averages per platform before drawing', () => {
    const option = charts.platformRetentionBars([
      { platform: 'WEB', day1: 10 },
      { platform: 'WEB', day1: 20 },
      { day1: 5 },
    ])
    expect(option.xAxis.data).toEqual(['WEB', '未知'])
    expect(option.series[0].data).toEqual([15, 5])
  })

  it('the heat map scale runs from 0 to the largest count over the five colours', () => {
    const heat = charts.weekdayHeatmap([{ hour: 1, dayOfWeek: 2, count: 9 }])
    expect(heat.visualMap).toMatchObject({ min: 0, max: 9, orient: 'horizontal' })
    expect(heat.visualMap.inRange.color).toEqual(['#e0f3ff', '#abd9e9', '#74add1', '#4575b4', '#313695'])
    expect(heat.yAxis.data[0]).toBe('周一')
    expect(heat.xAxis.data[23]).toBe('23:00')
  })

  it('module retention rounds to two decimals; the stacked bars sort dates and fill gaps with 0', () => {
    expect(charts.moduleRetentionBars([{ module: 'habit', retentionDay1: 33.3333 }]).series[0].data).toEqual([
      { value: 33.33 },
    ])
    const stack = charts.moduleStackBars([
      { date: '2025-06-02', module: 'habit', count: 2 },
      { date: '2025-06-01', module: 'tasklog', count: 5 },
    ])
    expect(stack.xAxis.data).toEqual(['2025-06-01', '2025-06-02'])
    expect(stack.series.map((s) => [s.name, s.data])).toEqual([
      ['习惯记录', [0, 2]],
      ['时间日志', [5, 0]],
    ])
  })

  it('a retention day without a figure is a gap in both retention charts, not 0', () => {
    const rows = [
      { date: '2025-06-12', day1: null, day7: null, day30: null },
      { date: '2025-06-13', day1: 50, day7: null, day30: '' },
    ]
    for (const name of ['dashboardRetentionLines', 'retentionTrendLines']) {
      const option = charts[name](rows)
      expect(
        option.series.map((s) => s.data),
        name,
      ).toEqual([
        [null, 50],
        [null, null],
        [null, null],
      ])
    }
  })

  it('every module chart names modules alike', () => {
    const rows = [
      { module: 'review', userCount: 3 },
      { module: 'statistic', userCount: 1 },
    ]
    const named = ['复盘', '统计']
    for (const name of ['moduleUserBars', 'moduleWeekBars', 'moduleRetentionBars'])
      expect(charts[name](rows).xAxis.data, name).toEqual(named)
    for (const name of ['moduleDoughnut', 'moduleShareDoughnut'])
      expect(
        charts[name](rows).series[0].data.map((d) => d.name),
        name,
      ).toEqual(named)
  })
})
