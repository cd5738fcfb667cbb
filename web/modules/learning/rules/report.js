// Weekly report figures: the card colours, the chart colours and the request queue that keeps one
// load running and only the newest one waiting.
import { QUALITY_COLORS, QUALITY_LABELS, qualityMeta } from './quality.js'

export const LEARNING_CHART_COLORS = Object.freeze({
  reviews: '#1890ff',
  quality: '#389e0d',
  interval: '#d48806',
  qualities: QUALITY_COLORS,
  qualityLabels: QUALITY_LABELS,
})

export const MIN_WEEK_OFFSET = -12

/** Average quality card: value, sub-line and colour. */
export function avgQualityCard(avgQuality) {
  const avg = Number(avgQuality) || 0
  const rounded = Math.round(avg)
  const sub = rounded >= 1 && rounded <= 5 ? qualityMeta(rounded).label : '暂无数据'
  let color = 'red'
  if (avg === 0) color = 'grey'
  else if (avg >= 4) color = 'green'
  else if (avg >= 3) color = 'blue'
  else if (avg >= 2) color = 'orange'
  return { value: avg === 0 ? '--' : avg.toFixed(1), sub, color }
}

/** Completion card colour. */
export function completionColor(rate, dueCount) {
  const value = Number(rate) || 0
  if (value === 0 && !(Number(dueCount) > 0)) return 'grey'
  if (value >= 80) return 'green'
  if (value >= 60) return 'blue'
  if (value >= 40) return 'orange'
  return 'red'
}

/** Whether a list of counts holds something besides zeros. */
export const hasCounts = (counts) => Array.isArray(counts) && counts.some((c) => Number(c) !== 0)

/**
 * A loader that runs one request at a time: a request made while one runs waits, and a newer one
 * replaces the waiting one. `run(arg)` resolves when that request ran or was replaced.
 */
export function createLatestQueue(load) {
  let running = null
  let pending = null
  async function drain(arg) {
    running = (async () => {
      try {
        await load(arg)
      } catch {
        // the caller's loader reports its own failures
      }
    })()
    await running
    running = null
    if (pending) {
      const next = pending
      pending = null
      await drain(next.arg)
      next.done()
    }
  }
  return {
    run(arg) {
      if (!running) return drain(arg)
      if (pending) pending.done()
      return new Promise((done) => {
        pending = { arg, done }
      })
    },
    get busy() {
      return running !== null
    },
  }
}
