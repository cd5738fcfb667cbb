#!/usr/bin/env node
// Writes web/core/utils/lunar/lunarData.js: the month lengths and leap months of the Chinese
// lunisolar calendar for the lunar years 1900-2100 and the days of the 24 solar terms for the
// Gregorian years 1900-2100, computed here from astronomy. The output is deterministic: a rerun
// writes the same bytes.
//
//   node tools/lunar/generate.mjs            rewrite lunarData.js
//   node tools/lunar/generate.mjs --check    exit 1 when lunarData.js is not what we generate
//   node tools/lunar/compare.mjs <file>      list where another lunarData.js differs, with the
//                                            new moon or term behind each difference
//
// How it computes (modules beside this one):
// - sun.mjs: the Sun's apparent geocentric longitude from the VSOP87 (version D) Earth series as
//   truncated in the textbook tables (about 1″), turned to the FK5 frame, plus nutation in
//   longitude (nutation.mjs, IAU 1980) and annual aberration; solar term n (1 小寒 … 24 冬至) is
//   the moment the longitude reaches 285° + 15°·(n − 1). A term found within 3 minutes of a
//   midnight is computed again with a finer cut of the same series (vsop87EarthFine.mjs, about
//   0.01″, checked against the series' published check values), which decides its day.
// - moon.mjs: true new moons from the mean lunation plus the periodic terms in the anomalies and
//   the argument of latitude and the fourteen planetary terms; seconds from the full theory.
// - time.mjs: TT → UT with the ΔT polynomials fitted to observations up to 2005 and
//   extrapolated to 2150, then civil time. From 1929 the civil day is that of UTC+8. Until the end
//   of 1928 the calendar was reckoned at the local mean time of the Beijing meridian (116°25′ E,
//   UTC+7:45:40), and so are those years' days here.
// - calendar.mjs: the rules. A month begins on the civil day of a new moon; the month holding
//   冬至 is month 11; when 13 months begin from one month 11 to the next, the first of them that
//   holds no principal term (中气, the even-numbered terms) is the leap month and takes the number
//   of the month before it. Then the two tables in the encodings lunarCalendar.js reads.
//
// Against the tables this file replaced, year by year (compare.mjs), all of 1914-2100 agree but
// for two days, and those are events within seconds of a midnight:
// - Lunar 2057, month 9 begins 2057-09-28 here (the former table: 09-29): the new moon comes at
//   23:59:58 UTC+8. Two seconds is far inside the uncertainty of ΔT for 2057 (tens of seconds or
//   more), so no finer computation can settle it today; we keep what we compute.
// - 大寒 1979 falls on January 20 here (former table: 21): computed at 23:59:57 UTC+8 with the
//   finer series (textbook series: 23:59:59). The margin is at the limit of this computation.
// The other differences are all before 1929:
// - Due to the time zone rule (the former tables evidently used UTC+8 throughout): events between
//   23:45:40 and midnight Beijing local mean time fall on the next day at UTC+8. Lunar 1906 month 4
//   begins 04-23 (new moon 23:52:11 local mean time); 大寒 1909 on 01-20 (23:56:45); 立夏 1911 on
//   05-06 (23:46:08); 小寒 1912 on 01-06 (23:53:16); 寒露 1912 on 10-08 (23:52:32).
// - Not a matter of time zone or precision: 小雪 1912 on 11-22 (23:33:55 local mean time, 23:48:15
//   at UTC+8; former table 11-23) and 秋分 1913 on 09-23 (23:38:31, 23:52:51 at UTC+8; former
//   table 09-24). Both times agree within a second between the textbook and the finer series and
//   ΔT then is known to about a second, so the former table is 7-12 minutes off there.
// Events this close to a midnight that agree with the former tables, for whoever revisits them
// (UTC+8): new moons 2018-11-08 00:02:03, 2089-09-04 23:57:36, 2097-08-07 23:59:40; terms
// 1948-03-05 23:57:56, 1950-04-20 23:59:09, 1951-12-23 00:00:05, 1982-01-06 00:02:36,
// 1984-07-22 23:58:14, 2008-05-21 00:00:53, 2014-03-06 00:02:14, 2021-12-21 23:59:15,
// 2051-03-20 23:58:53, 2083-02-03 23:57:59, 2084-03-19 23:59:05, 2084-06-05 00:02:21. The ones
// after 2025 rest on the extrapolated ΔT.
import { readFileSync, writeFileSync } from 'node:fs'
import { fileURLToPath } from 'node:url'
import { computeTables } from './calendar.mjs'
import { renderLunarData } from './render.mjs'

export const OUTPUT = fileURLToPath(new URL('../../web/core/utils/lunar/lunarData.js', import.meta.url))

/** The text lunarData.js must hold. */
export function generateLunarData() {
  return renderLunarData(computeTables())
}

function main(args) {
  const text = generateLunarData()
  if (args.includes('--check')) {
    if (readFileSync(OUTPUT, 'utf8') !== text) {
      console.error(`${OUTPUT} differs from what tools/lunar/generate.mjs computes`)
      process.exitCode = 1
    }
    return
  }
  writeFileSync(OUTPUT, text)
  console.log(`wrote ${OUTPUT}`)
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) main(process.argv.slice(2))
