// @vitest-environment node
import { readFileSync } from 'node:fs'
import { describe, expect, it } from 'vitest'
import { generateLunarData, OUTPUT } from '../../../../tools/lunar/generate.mjs'
import { newMoon } from '../../../../tools/lunar/moon.mjs'
import { earthLongitude, solarTerm } from '../../../../tools/lunar/sun.mjs'
import { civilTime } from '../../../../tools/lunar/time.mjs'
import { EARTH_L_FINE } from '../../../../tools/lunar/vsop87EarthFine.mjs'
import { getTerm, leapMonth, lunarToSolar, solarToLunar } from './lunarCalendar.js'

const ARCSEC = Math.PI / 180 / 3600

describe('generated lunar tables', () => {
  it('are exactly what tools/lunar/generate.mjs writes', () => {
    expect(readFileSync(OUTPUT, 'utf8')).toBe(generateLunarData())
  })

  it.each([
    // 春节 (lunar 1-1) across the range
    ['春节 1900', () => lunarToSolar(1900, 1, 1), { year: 1900, month: 1, day: 31 }],
    ['春节 1912', () => lunarToSolar(1912, 1, 1), { year: 1912, month: 2, day: 18 }],
    ['春节 1949', () => lunarToSolar(1949, 1, 1), { year: 1949, month: 1, day: 29 }],
    ['春节 1976', () => lunarToSolar(1976, 1, 1), { year: 1976, month: 1, day: 31 }],
    ['春节 1985', () => lunarToSolar(1985, 1, 1), { year: 1985, month: 2, day: 20 }],
    ['春节 2000', () => lunarToSolar(2000, 1, 1), { year: 2000, month: 2, day: 5 }],
    ['春节 2008', () => lunarToSolar(2008, 1, 1), { year: 2008, month: 2, day: 7 }],
    ['春节 2020', () => lunarToSolar(2020, 1, 1), { year: 2020, month: 1, day: 25 }],
    ['春节 2023', () => lunarToSolar(2023, 1, 1), { year: 2023, month: 1, day: 22 }],
    ['春节 2024', () => lunarToSolar(2024, 1, 1), { year: 2024, month: 2, day: 10 }],
    ['春节 2026', () => lunarToSolar(2026, 1, 1), { year: 2026, month: 2, day: 17 }],
    ['春节 2030', () => lunarToSolar(2030, 1, 1), { year: 2030, month: 2, day: 3 }],
    ['中秋节 2023', () => lunarToSolar(2023, 8, 15), { year: 2023, month: 9, day: 29 }],
    ['中秋节 2024', () => lunarToSolar(2024, 8, 15), { year: 2024, month: 9, day: 17 }],
    ['除夕 2024 is 腊月廿九', () => solarToLunar(2025, 1, 28), expect.objectContaining({ month: 12, day: 29 })],
    ['闰二月初一 2023', () => lunarToSolar(2023, 2, 1, true), { year: 2023, month: 3, day: 22 }],
  ])('%s', (_, run, expected) => {
    expect(run()).toEqual(expected)
  })

  it('place the leap months where the calendar has them', () => {
    const leaps = { 1984: 10, 1995: 8, 2001: 4, 2004: 2, 2006: 7, 2009: 5, 2012: 4, 2014: 9, 2017: 6 }
    Object.assign(leaps, { 2020: 4, 2022: 0, 2023: 2, 2024: 0, 2025: 6, 2028: 5, 2033: 11 })
    const found = Object.fromEntries(Object.keys(leaps).map((y) => [y, leapMonth(Number(y))]))
    expect(found).toEqual(leaps)
  })

  it.each([
    [2019, 24, 22],
    [2020, 24, 21],
    // 冬至 2021 came at 23:59 on the 21st
    [2021, 24, 21],
    [2023, 24, 22],
    [2019, 7, 5],
    [2023, 7, 5],
    [2024, 7, 4],
    [2025, 7, 4],
  ])('%i term %i (冬至 24, 清明 7) falls on day %i', (year, n, day) => {
    expect(getTerm(year, n)).toBe(day)
  })
})

describe('the astronomy behind them', () => {
  it.each([
    // The VSOP87 authors' check values for the Earth (version D): heliocentric longitude, rad.
    [2451545.0, 1.7519238681],
    [2415020.0, 1.7391225563],
  ])('reproduces the VSOP87 check value at JD %d', (jde, longitude) => {
    expect(Math.abs(earthLongitude(jde) - longitude) / ARCSEC).toBeLessThan(1)
    expect(Math.abs(earthLongitude(jde, EARTH_L_FINE) - longitude) / ARCSEC).toBeLessThan(0.01)
  })

  it('finds the new moon of 1977 February 18 at the textbook example time', () => {
    expect(Math.abs(newMoon(-283) - 2443192.65118) * 86400).toBeLessThan(1)
  })

  it.each([
    // Published moments at UTC+8: 冬至 2021, 秋分 2020, and 秋分 1896 (at UTC+8, 14 min 20 s
    // after Beijing local mean time).
    [2021, 24, '2021-12-21T23:59:09+08:00'],
    [2020, 18, '2020-09-22T21:31:00+08:00'],
    [1896, 18, '1896-09-22T21:03:00+08:00'],
  ])('%i term %i comes at %s within a minute', (year, n, published) => {
    const { day, seconds, zone } = civilTime(solarTerm(year, n))
    const computed = (day * 86400 + seconds - zone) * 1000
    expect(Math.abs(computed - Date.parse(published))).toBeLessThan(60000)
  })
})
