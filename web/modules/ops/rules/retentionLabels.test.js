import { describe, expect, it } from 'vitest'
import * as echarts from 'echarts'
import { moduleRetentionBars } from './charts.js'

// The correlation chart drawn off screen at a card's size: where its bars and its share labels land.
function layout(option, width, height) {
  const chart = echarts.init(null, null, { renderer: 'svg', ssr: true, width, height })
  chart.setOption({ ...option, animation: false })
  const boxOf = (el) => {
    const box = el.getBoundingRect().clone()
    box.applyTransform(el.getComputedTransform())
    // a bar grows upwards: a negative height
    return {
      x: Math.min(box.x, box.x + box.width),
      y: Math.min(box.y, box.y + box.height),
      width: Math.abs(box.width),
      height: Math.abs(box.height),
    }
  }
  const bars = []
  const labels = []
  for (const el of chart.getZr().storage.getDisplayList(true)) {
    if (el.invisible || el.ignore) continue
    // a bar is a rectangle of the data; a share a text of its own ending in "%"
    if (el.type === 'rect' && el.__dataIndex !== undefined && el.shape.height !== 0) bars.push(boxOf(el))
    if (el.type === 'tspan' && /^[\d.]+%$/.test(el.style.text)) labels.push({ text: el.style.text, box: boxOf(el) })
  }
  chart.dispose()
  return { bars, labels }
}
const overlap = (a, b) =>
  Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x) > 0.5 &&
  Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y) > 0.5

describe('the retention correlation shares', () => {
  const rows = ['task', 'tasklog', 'habit', 'learning', 'review', 'extract', 'dailyNote'].map((module, i) => ({
    module,
    retentionDay1: [58.33, 45.45, 66.67, 63.64, 54.55, 50, 45.45][i],
    retentionDay7: [72.73, 33.33, 60, 60, 45.45, 27.27, 45.45][i],
    retentionDay30: [50, 50, 66.67, 75, 50, 66.67, 100][i],
  }))
  it.each([
    ['a half-width card at 1200 px', 420, 300],
    ['a wide card', 900, 300],
  ])('cover neither each other nor the bars in %s', (_, width, height) => {
    const { bars, labels } = layout(moduleRetentionBars(rows), width, height)
    expect(bars).toHaveLength(21)
    // every share is shown: none left out to keep clear of the others
    const shares = rows.flatMap((r) => [r.retentionDay1, r.retentionDay7, r.retentionDay30].map((v) => `${v}%`))
    expect(labels.map((l) => l.text).sort()).toEqual(shares.sort())
    const found = []
    labels.forEach((label, i) => {
      for (const bar of bars) if (overlap(label.box, bar)) found.push(`${label.text} over a bar`)
      for (const other of labels.slice(i + 1))
        if (overlap(label.box, other.box)) found.push(`${label.text} over ${other.text}`)
      if (label.box.y < 0) found.push(`${label.text} above the chart`)
    })
    expect(found).toEqual([])
  })
})
