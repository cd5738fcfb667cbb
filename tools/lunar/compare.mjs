// Compares computed tables with the tables in lunarData.js, year by year, and prints each
// difference with the event behind it (a new moon or a solar term) and its civil time, so every
// difference can be judged: an event within minutes of midnight is a question of precision,
// anything else a fault.
import { fileURLToPath, pathToFileURL } from 'node:url'
import { computeTables, FIRST_YEAR, LAST_YEAR } from './calendar.mjs'
import { formatCivil } from './time.mjs'

const DAY = 86400
const isoDay = (day) => new Date(day * DAY * 1000).toISOString().slice(0, 10)

/** Month starts per lunar year `[{ number, leap, start }]` read back from LUNAR_INFO words. */
export function decodeMonthStarts(words, firstStart) {
  const out = []
  let start = firstStart
  words.forEach((word, index) => {
    const leapMonth = word & 0xf
    for (let m = 1; m <= 12; m++) {
      out.push({ year: FIRST_YEAR + index, number: m, leap: false, start })
      start += word & (0x10000 >> m) ? 30 : 29
      if (leapMonth === m) {
        out.push({ year: FIRST_YEAR + index, number: m, leap: true, start })
        start += word & 0x10000 ? 30 : 29
      }
    }
  })
  return out
}

/** Days of month of the 24 terms from one S_TERM_INFO text. */
export function decodeTermDays(text) {
  const days = []
  for (let g = 0; g < 6; g++) {
    const digits = String(parseInt(text.slice(g * 5, g * 5 + 5), 16))
    days.push(+digits.slice(0, 1), +digits.slice(1, 3), +digits.slice(3, 4), +digits.slice(4, 6))
  }
  return days
}

const minutesFromMidnight = ({ seconds }) => Math.min(seconds, DAY - seconds) / 60

/** Every difference between computed tables and reference tables, as report lines. */
export function differences(computed, reference) {
  const lines = []
  const firstStart = computed.months[0].start
  const theirs = decodeMonthStarts(reference.lunarInfo, firstStart)
  const key = (m) => `${m.year}-${m.leap ? 'leap' : ''}${m.number}`
  const theirStart = new Map(theirs.map((m) => [key(m), m.start]))
  const ourKeys = new Set(computed.months.map(key))
  for (const m of computed.months) {
    const other = theirStart.get(key(m))
    if (other === m.start) continue
    const name = `${m.leap ? 'leap ' : ''}month ${m.number} of lunar year ${m.year}`
    const near = minutesFromMidnight(m.moon.civil).toFixed(1)
    const moon = `new moon ${formatCivil(m.moon.civil)}, ${near} min from midnight`
    if (other === undefined) lines.push(`${name}: not in the reference table (${moon})`)
    else lines.push(`${name}: starts ${isoDay(m.start)}, reference ${isoDay(other)}; ${moon}`)
  }
  for (const m of theirs) {
    if (ourKeys.has(key(m))) continue
    lines.push(`${m.leap ? 'leap ' : ''}month ${m.number} of lunar year ${m.year}: only in the reference table`)
  }
  for (let y = FIRST_YEAR; y <= LAST_YEAR; y++) {
    const i = y - FIRST_YEAR
    if (computed.termInfo[i] === reference.termInfo[i]) continue
    const other = decodeTermDays(reference.termInfo[i])
    for (const t of computed.terms[i]) {
      const day = new Date(t.civil.day * DAY * 1000).getUTCDate()
      if (day === other[t.n - 1]) continue
      const near = minutesFromMidnight(t.civil).toFixed(1)
      const at = `at ${formatCivil(t.civil)}, ${near} min from midnight`
      lines.push(`term ${t.n} of ${y}: day ${day}, reference day ${other[t.n - 1]}; ${at}`)
    }
  }
  return lines
}

async function main([file]) {
  if (!file) {
    console.error('usage: node tools/lunar/compare.mjs <lunarData.js to compare with>')
    process.exitCode = 2
    return
  }
  const { LUNAR_INFO, S_TERM_INFO } = await import(pathToFileURL(file).href)
  const lines = differences(computeTables(), { lunarInfo: LUNAR_INFO, termInfo: S_TERM_INFO })
  console.log(lines.length ? lines.join('\n') : 'no differences')
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) await main(process.argv.slice(2))
