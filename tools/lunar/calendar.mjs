// The rules of the Chinese lunisolar calendar applied to computed new moons and solar terms, and
// the two tables lunarCalendar.js reads, encoded the way it decodes them.
import { lunationsBetween, newMoon } from './moon.mjs'
import { solarTerm } from './sun.mjs'
import { civilTime, julianDay } from './time.mjs'
import { EARTH_L_FINE } from './vsop87EarthFine.mjs'

export const FIRST_YEAR = 1900
export const LAST_YEAR = 2100
const WINTER_SOLSTICE = 24 // 冬至; the principal terms (中气) are the even-numbered ones
const DAY_S = 86400
// The textbook series places a term within about 30 s; one found this close to a midnight is
// computed again with the finer series (about 1 s), which then decides its day.
export const SETTLE_WINDOW_S = 180

/** Seconds between a civil time and the nearest midnight. */
export const fromMidnight = ({ seconds }) => Math.min(seconds, DAY_S - seconds)

/** JDE of solar term n of `year`, settled by the finer series when it falls near a midnight. */
export function settledSolarTerm(year, n) {
  const jde = solarTerm(year, n)
  return fromMidnight(civilTime(jde)) < SETTLE_WINDOW_S ? solarTerm(year, n, EARTH_L_FINE) : jde
}

/** Every new moon from the start of `fromYear` to the end of `toYear`, with its civil time. */
function newMoons(fromYear, toYear, model) {
  const moons = []
  for (const k of lunationsBetween(julianDay(fromYear, 1, 1), julianDay(toYear + 1, 1, 1))) {
    const jde = model.newMoon(k)
    moons.push({ kind: 'new moon', jde, civil: civilTime(jde) })
  }
  return moons
}

const termCache = new WeakMap()

/** The 24 terms of one Gregorian year: `{ n, jde, civil }`, n = 1 小寒 … 24 冬至. */
function termsOfYear(year, model) {
  if (!termCache.has(model)) termCache.set(model, new Map())
  const cache = termCache.get(model)
  if (!cache.has(year)) {
    const terms = []
    for (let n = 1; n <= 24; n++) {
      const jde = model.solarTerm(year, n)
      terms.push({ kind: 'term', n, year, jde, civil: civilTime(jde) })
    }
    cache.set(year, terms)
  }
  return cache.get(year)
}

/**
 * Lunar months in order, each `{ year, number, leap, start, days, moon }` (start a civil day), for
 * the lunar years FIRST_YEAR-LAST_YEAR, from the rules:
 * - a month begins on the civil day of a new moon and ends the day before the next one;
 * - the month containing 冬至 is month 11;
 * - when 13 months begin from one month 11 to the next, the first of them that contains no
 *   principal term is a leap month and repeats the number of the month before it.
 */
export function lunarMonths(model = defaultModel) {
  const moons = newMoons(FIRST_YEAR - 1, LAST_YEAR + 2, model)
  const terms = []
  for (let y = FIRST_YEAR - 1; y <= LAST_YEAR + 1; y++) terms.push(...termsOfYear(y, model))
  const principal = terms.filter((t) => t.n % 2 === 0).map((t) => t.civil.day)
  const solstices = terms.filter((t) => t.n === WINTER_SOLSTICE)

  // Index of the month (by its new moon) that contains civil day d.
  const monthOf = (d) => {
    let i = moons.length - 1
    while (moons[i].civil.day > d) i--
    return i
  }
  const hasPrincipalTerm = (i) => principal.some((d) => d >= moons[i].civil.day && d < moons[i + 1].civil.day)

  const months = []
  let year = FIRST_YEAR - 1
  for (let s = 0; s + 1 < solstices.length; s++) {
    const from = monthOf(solstices[s].civil.day)
    const to = monthOf(solstices[s + 1].civil.day)
    const count = to - from
    if (count !== 12 && count !== 13) throw new Error(`${count} months between two 冬至 (${solstices[s].year})`)
    let leapIndex = -1
    if (count === 13) {
      for (let i = from + 1; i < to && leapIndex < 0; i++) if (!hasPrincipalTerm(i)) leapIndex = i
      if (leapIndex < 0) throw new Error(`13 months but none without a principal term (${solstices[s].year})`)
    }
    let number = 11
    for (let i = from; i < to; i++) {
      const leap = i === leapIndex
      if (i > from && !leap) number = (number % 12) + 1
      if (number === 1 && !leap) year += 1
      const start = moons[i].civil.day
      months.push({ year, number, leap, start, days: moons[i + 1].civil.day - start, moon: moons[i] })
    }
  }
  return months.filter((m) => m.year >= FIRST_YEAR && m.year <= LAST_YEAR)
}

/**
 * One word per lunar year: bits 0-3 the leap month (0 = none), bit (16 - m) set when month m has
 * 30 days, bit 16 set when the leap month has 30 days.
 */
export function encodeLunarYears(months) {
  const words = []
  for (let y = FIRST_YEAR; y <= LAST_YEAR; y++) {
    const ofYear = months.filter((m) => m.year === y)
    const regular = ofYear.filter((m) => !m.leap)
    const leaps = ofYear.filter((m) => m.leap)
    if (regular.length !== 12 || leaps.length > 1) throw new Error(`lunar year ${y} has ${ofYear.length} months`)
    let word = 0
    for (const m of ofYear) {
      if (m.days !== 29 && m.days !== 30) throw new Error(`a ${m.days}-day month in lunar year ${y}`)
      if (m.leap) word |= m.number | (m.days === 30 ? 0x10000 : 0)
      else if (m.days === 30) word |= 0x10000 >> m.number
    }
    words.push(word)
  }
  return words
}

/**
 * One text of 30 hex digits per Gregorian year: six groups of five digits; each group read in
 * decimal gives four days of month (1, 2, 1 and 2 digits) of the terms 小寒 … 冬至 in order.
 */
export function encodeTermDays(termDays) {
  return termDays.map((days, index) => {
    const year = FIRST_YEAR + index
    let text = ''
    for (let g = 0; g < 6; g++) {
      const [a, b, c, d] = days.slice(g * 4, g * 4 + 4)
      if (a > 9 || c > 9 || b < 10 || d < 10) throw new Error(`term days of ${year} do not fit the encoding`)
      text += Number(`${a}${b}${c}${d}`).toString(16).padStart(5, '0')
    }
    return text
  })
}

/** Days of month of the 24 terms for each Gregorian year FIRST_YEAR-LAST_YEAR, and the terms. */
export function solarTermDays(model = defaultModel) {
  const days = []
  const terms = []
  for (let y = FIRST_YEAR; y <= LAST_YEAR; y++) {
    const ofYear = termsOfYear(y, model)
    days.push(
      ofYear.map((t) => {
        const date = new Date(t.civil.day * 86400000)
        // Term n falls in month ⌈n/2⌉ of its year; anything else means the search went astray.
        if (date.getUTCFullYear() !== y || date.getUTCMonth() + 1 !== Math.ceil(t.n / 2)) {
          throw new Error(`term ${t.n} of ${y} computed on ${date.toISOString()}`)
        }
        return date.getUTCDate()
      }),
    )
    terms.push(ofYear)
  }
  return { days, terms }
}

export const defaultModel = Object.freeze({ newMoon, solarTerm: settledSolarTerm })

/** Both tables, computed with `model` (the new-moon and solar-term functions). */
export function computeTables(model = defaultModel) {
  const months = lunarMonths(model)
  const { days, terms } = solarTermDays(model)
  return { lunarInfo: encodeLunarYears(months), termInfo: encodeTermDays(days), months, terms }
}
