// How a benchmark reports: first the whole round trip a user waits through (from the click to what
// the user sees), judged against its target; then the parts it holds, which say where the time
// goes but are never judged in its place; and with them the load average, since every figure
// follows how busy the machine was.
import { loadavg } from 'node:os'

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]

/** "median 12.3 ms, p90 15.0 ms, max 20.1 ms (runs: 12, 13, …)" over `values` in milliseconds. */
export function spread(values) {
  const sorted = [...values].sort((a, b) => a - b)
  const at = (p) => sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))]
  const runs = values.length <= 12 ? ` (runs: ${values.map((v) => v.toFixed(0)).join(', ')})` : ''
  return `median ${at(50).toFixed(1)} ms, p90 ${at(90).toFixed(1)} ms, max ${sorted.at(-1).toFixed(1)} ms${runs}`
}

export const loadAverage = () =>
  loadavg()
    .map((n) => n.toFixed(2))
    .join(' ')

/**
 * Prints one measure: its whole round trip judged on its median against `targetMs`, then each part
 * (`parts`: label → values) indented under it. Returns whether the target was met, so a benchmark
 * can set its exit code from the wholes alone.
 */
export function reportRoundTrip({ label, whole, targetMs, parts = {} }) {
  // a round trip without a target of its own is printed, never judged
  const met = targetMs === undefined || median(whole) < targetMs
  const verdict = targetMs === undefined ? 'no target' : `target < ${targetMs} ms: ${met ? 'met' : 'MISSED'}`
  console.log(`${label} (whole): ${spread(whole)}; ${verdict}`)
  for (const [part, values] of Object.entries(parts)) console.log(`    of which ${part}: ${spread(values)}`)
  return met
}
