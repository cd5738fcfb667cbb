import { describe, expect, it } from 'vitest'
import {
  emptyMonitorState,
  formatBytes,
  formatPercent,
  formatRunningTime,
  gaugeValue,
  memorySlices,
  mergeMonitorInfo,
  pieOption,
  runtimeSlices,
  textOrDash,
} from './format.js'

describe('byte sizes', () => {
  it.each([
    [1536, '1.50 KB'],
    [1023, '1023.00 B'],
    [1024, '1.00 KB'],
    [16 * 1024 ** 3, '16.00 GB'],
    [1.5 * 1024 ** 3, '1.50 GB'],
    [3 * 1024 ** 5, '3072.00 TB'], // no unit past TB
    [0, '-'],
    [undefined, '-'],
    [null, '-'],
    ['2048', '-'],
    [Number.NaN, '-'],
  ])('%s bytes show as %s', (value, text) => {
    expect(formatBytes(value)).toBe(text)
  })
})

describe('running time', () => {
  const DAY = 86400000
  it.each([
    [DAY + 3600000 + 60000 + 1000, '1d 1h 1m'],
    [3 * DAY + 4 * 3600000 + 12 * 60000 + 59999, '3d 4h 12m'],
    [59999, '0d 0h 0m'],
    [0, '0d 0h 0m'],
    [undefined, '-'],
    [null, '-'],
  ])('%s ms is %s', (ms, text) => {
    expect(formatRunningTime(ms)).toBe(text)
  })
})

describe('percent and gauge values', () => {
  it.each([
    [37.25, '37.3%'],
    [0, '0.0%'],
    [100, '100.0%'],
    [undefined, '0.0%'],
  ])('%s → %s', (value, text) => {
    expect(formatPercent(value)).toBe(text)
  })
  it.each([
    [42.456, 42.46],
    [-3, 0],
    [130, 100],
    [undefined, 0],
  ])('gauge of %s is %s', (value, shown) => {
    expect(gaugeValue(value)).toBe(shown)
  })
  it('missing text fields show a dash, zero stays', () => {
    expect([undefined, null, '', 0, 'Linux'].map(textOrDash)).toEqual(['-', '-', '-', '0', 'Linux'])
  })
})

describe('state and slices', () => {
  it('an answer is laid over the state; what it leaves out keeps the last values', () => {
    const state = emptyMonitorState()
    mergeMonitorInfo(state, { osInfo: { name: 'Linux', hostName: 'h1' }, memoryInfo: { total: 8, used: 3 } })
    mergeMonitorInfo(state, { memoryInfo: { used: 5 }, cpuInfo: null })
    expect(state.osInfo).toEqual({ name: 'Linux', hostName: 'h1' })
    expect(state.memoryInfo).toEqual({ total: 8, used: 5 })
    expect(state.cpuInfo).toEqual({ coreUsages: [] })
    expect(mergeMonitorInfo(state, undefined)).toBe(state)
  })

  it('the pies: zeros before an answer, free heap never below zero', () => {
    expect(memorySlices({}).map((s) => s.value)).toEqual([0, 0])
    expect(memorySlices({ used: 6, available: 10 })).toEqual([
      { name: '已用内存', value: 6 },
      { name: '可用内存', value: 10 },
    ])
    expect(
      runtimeSlices({ maxHeapMemory: 100, usedHeapMemory: 30, usedNonHeapMemory: 7 }).map((s) => [s.name, s.value]),
    ).toEqual([
      ['已用堆内存', 30],
      ['可用堆内存', 70],
      ['已用非堆内存', 7],
    ])
    expect(runtimeSlices({ maxHeapMemory: 10, usedHeapMemory: 30 })[1].value).toBe(0)
  })

  it('a pie carries its title, series, tooltip and the resolved theme colours', () => {
    const option = pieOption('内存使用情况', '内存使用', memorySlices({}), { title: '#111', legend: '#222' })
    expect(option.title).toMatchObject({
      text: '内存使用情况',
      left: 'center',
      textStyle: { fontSize: 14, fontWeight: 600, color: '#111' },
    })
    expect(option.legend).toMatchObject({ orient: 'vertical', left: 'left', textStyle: { color: '#222' } })
    expect(option.tooltip.formatter).toBe('{b}: {c} ({d}%)')
    expect(option.series[0]).toMatchObject({ name: '内存使用', type: 'pie', radius: '50%' })
    expect(option.series[0].emphasis.itemStyle).toMatchObject({ shadowBlur: 10, shadowColor: 'rgba(0, 0, 0, 0.5)' })
  })
})
