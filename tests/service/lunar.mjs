// Dates of the Chinese lunisolar calendar (农历) for the stand-in's anniversaries. The months come
// from the runtime's own calendar support (ICU's "chinese" calendar, computed from the moon's
// phases) rather than from a year table, so that the service checks the page's table-driven
// conversion instead of repeating it.
//
// ICU's new moons are a few minutes off, which moves a month by a day where the new moon falls
// next to midnight in Beijing, and it places three leap months of the early and late twentieth
// century differently from the published calendar. Those months are set right below.
//
// A lunar year's months are found by walking its months once; the service asks for a handful of
// years, each kept after the first walk.

const FIRST_YEAR = 1900
const LAST_YEAR = 2100
const DAY_MS = 86400000

// ICU's first day of a month -> the published calendar's.
const MONTH_STARTS = new Map(
  [
    ['1906-04-24', '1906-04-23'],
    ['1954-02-04', '1954-02-03'],
    ['1955-02-23', '1955-02-22'],
    ['1999-01-18', '1999-01-17'],
    ['2012-08-18', '2012-08-17'],
    ['2018-11-07', '2018-11-08'],
    ['2027-02-07', '2027-02-06'],
    ['2030-02-02', '2030-02-03'],
    ['2057-09-29', '2057-09-28'],
    ['2070-03-13', '2070-03-12'],
  ].map(([icu, published]) => [Date.parse(icu), Date.parse(published)]),
)
// Lunar years whose leap month the published calendar places elsewhere: year -> its leap month.
const LEAP_MONTHS = new Map([
  [1917, 2],
  [1922, 5],
  [1987, 6],
])

const reader = new Intl.DateTimeFormat('en-u-ca-chinese', {
  timeZone: 'UTC',
  year: 'numeric',
  month: 'numeric',
  day: 'numeric',
})

/** The lunar date of a solar day given as a UTC midnight: {year, month, leap, day}. */
function lunarOfUtc(time) {
  const parts = Object.fromEntries(reader.formatToParts(new Date(time)).map((p) => [p.type, p.value]))
  // a leap month reads "6bis"
  return {
    year: Number(parts.relatedYear),
    month: parseInt(parts.month, 10),
    leap: /bis/.test(parts.month),
    day: Number(parts.day),
  }
}

const years = new Map() // lunar year -> { leapMonth, months: Map("6" or "6+" -> {first, length}) }

function yearOf(year) {
  if (years.has(year)) return years.get(year)
  // Lunar new year falls between 21 January and 20 February: the walk starts in the month before
  // the year's first and ends with the next year's first day. It goes month by month: a month has
  // 29 or 30 days, so the day 29 days after a first day is either the next first day or the 30th
  // (a walk day by day read the calendar some 400 times a year; a heavy account's first answer
  // waited for several such years).
  const starts = []
  let leapMonth = 0
  const start = Date.UTC(year, 0, 15)
  let time = start - (lunarOfUtc(start).day - 1) * DAY_MS
  let lunar = lunarOfUtc(time)
  while (time <= Date.UTC(year + 1, 1, 25)) {
    const isNextNewYear = lunar.year === year + 1 && lunar.month === 1 && !lunar.leap
    if (lunar.year === year || isNextNewYear) {
      if (lunar.year === year && lunar.leap) leapMonth = lunar.month
      starts.push(MONTH_STARTS.get(time) ?? time)
    }
    if (isNextNewYear) break
    time += 29 * DAY_MS
    lunar = lunarOfUtc(time)
    if (lunar.day !== 1) {
      time += DAY_MS
      lunar = lunarOfUtc(time)
    }
  }
  leapMonth = LEAP_MONTHS.get(year) ?? leapMonth
  // Months follow each other 1, 2, … 12, the leap month right after the month of its number.
  const keys = []
  for (let month = 1; month <= 12; month++) keys.push(String(month), ...(month === leapMonth ? [`${month}+`] : []))
  const months = new Map()
  keys.forEach((key, i) => {
    if (starts[i + 1] !== undefined)
      months.set(key, { first: starts[i], length: Math.round((starts[i + 1] - starts[i]) / DAY_MS) })
  })
  const found = { leapMonth, months }
  years.set(year, found)
  return found
}

/** The leap month of a lunar year, 0 when it has none. */
export function leapMonthOf(year) {
  return yearOf(year).leapMonth
}

export const isLunarLeapMonth = (year, month) => Number(month) > 0 && leapMonthOf(year) === Number(month)

/**
 * The solar day {year, month, day} of a lunar date, or null: outside the years 1900 to 2100, a leap
 * month the year does not have, a day past the month's end. The calendar the page converts with
 * ends on the first day of the twelfth month of 2100, and so does this one.
 */
export function lunarToSolar(year, month, day, leap = false) {
  if (![year, month, day].every(Number.isInteger) || year < FIRST_YEAR || year > LAST_YEAR) return null
  if (year === LAST_YEAR && month === 12 && day > 1) return null
  const found = yearOf(year).months.get(`${month}${leap ? '+' : ''}`)
  if (!found || day < 1 || day > found.length) return null
  const date = new Date(found.first + (day - 1) * DAY_MS)
  return { year: date.getUTCFullYear(), month: date.getUTCMonth() + 1, day: date.getUTCDate() }
}
