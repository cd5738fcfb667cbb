import { describe, expect, it } from 'vitest'
import {
  getTerm,
  isLunarLeapMonth,
  lYearDays,
  leapDays,
  leapMonth,
  lunar2solar,
  lunarDayLabel,
  lunarToSolar,
  monthDays,
  solar2lunar,
  solarToLunar,
} from './lunarCalendar.js'
import { LUNAR_INFO, S_TERM_INFO } from './lunarData.js'

const DAY_MS = 86400000

describe('lunar tables', () => {
  it('cover 1900-2100 and every term group reads as four day numbers', () => {
    expect(LUNAR_INFO).toHaveLength(201)
    expect(S_TERM_INFO).toHaveLength(201)
    for (let y = 1900; y <= 2100; y++) {
      for (let n = 1; n <= 24; n++) {
        const day = getTerm(y, n)
        // Terms fall between the 3rd and the 24th of their month.
        expect(day, `${y} term ${n}`).toBeGreaterThanOrEqual(3)
        expect(day, `${y} term ${n}`).toBeLessThanOrEqual(24)
      }
      expect([353, 354, 355, 383, 384, 385]).toContain(lYearDays(y))
    }
  })
})

describe('round trip over every solar day', () => {
  it('converts each day 1900-01-31..2100-12-31 to lunar and back, one lunar day after another', () => {
    const first = Date.UTC(1900, 0, 31)
    const last = Date.UTC(2100, 11, 31)
    let prev = null
    let count = 0
    for (let t = first; t <= last; t += DAY_MS) {
      const date = new Date(t)
      const y = date.getUTCFullYear()
      const m = date.getUTCMonth() + 1
      const d = date.getUTCDate()
      const l = solar2lunar(y, m, d)
      if (!l) throw new Error(`no lunar date for ${y}-${m}-${d}`)
      const back = lunar2solar(l.lYear, l.lMonth, l.lDay, l.isLeap)
      if (!back || back.cYear !== y || back.cMonth !== m || back.cDay !== d) {
        throw new Error(`${y}-${m}-${d} -> ${JSON.stringify(l)} -> ${JSON.stringify(back)}`)
      }
      if (prev) {
        const sameMonth = prev.lYear === l.lYear && prev.lMonth === l.lMonth && prev.isLeap === l.isLeap
        if (sameMonth ? l.lDay !== prev.lDay + 1 : l.lDay !== 1) {
          throw new Error(`lunar days do not follow each other at ${y}-${m}-${d}`)
        }
      }
      prev = l
      count += 1
    }
    expect(count).toBe((last - first) / DAY_MS + 1)
  })
})

describe('conversion edge cases', () => {
  it.each([
    ['中秋节 2025', () => lunarToSolar(2025, 8, 15, false), { year: 2025, month: 10, day: 6 }],
    ['闰六月初一 2025', () => lunarToSolar(2025, 6, 1, true), { year: 2025, month: 7, day: 25 }],
    ['a leap fourth month of 2025 is refused', () => lunarToSolar(2025, 4, 1, true), null],
    ['1900 正月初一 is the epoch', () => lunarToSolar(1900, 1, 1, false), { year: 1900, month: 1, day: 31 }],
    ['2100 腊月初一 converts', () => lunarToSolar(2100, 12, 1), { year: 2100, month: 12, day: 31 }],
    ['2100 腊月初二 is refused', () => lunarToSolar(2100, 12, 2), null],
    ['a 30th in a 29-day month is refused', () => lunarToSolar(2024, 12, 30), null],
    ['1899 is outside the tables', () => lunarToSolar(1899, 1, 1), null],
    ['2101 is outside the tables', () => lunarToSolar(2101, 1, 1), null],
    ['month 13 is refused', () => lunarToSolar(2025, 13, 1), null],
    ['the day before the epoch has no lunar date', () => solarToLunar(1900, 1, 30), null],
    ['2101 has no lunar date', () => solarToLunar(2101, 1, 1), null],
    ['30 February is not a day', () => solarToLunar(2025, 2, 30), null],
    ['text is not a date', () => solarToLunar('2025', 1, 1), null],
  ])('%s', (_name, run, expected) => {
    expect(run()).toEqual(expected)
  })

  it('reads the leap month and month lengths from the year table', () => {
    expect(leapMonth(2025)).toBe(6)
    expect(leapDays(2025)).toBe(29)
    expect(isLunarLeapMonth(2025, 6)).toBe(true)
    expect(isLunarLeapMonth(2025, 4)).toBe(false)
    expect(leapMonth(2026)).toBe(0)
    expect(leapDays(2026)).toBe(0)
    expect(monthDays(2025, 13)).toBe(-1)
    expect(getTerm(1899, 1)).toBe(-1)
    expect(getTerm(2025, 25)).toBe(-1)
  })

  it('names the lunar date and the solar term of a day', () => {
    expect(solarToLunar(2025, 7, 25)).toEqual({
      year: 2025,
      month: 6,
      day: 1,
      isLeap: true,
      monthCn: '闰六月',
      dayCn: '初一',
      isTerm: false,
      term: null,
    })
    // 2025 立春 on 3 February, 冬至 on 21 December.
    expect(solarToLunar(2025, 2, 3)).toMatchObject({ isTerm: true, term: '立春' })
    expect(solarToLunar(2025, 12, 21)).toMatchObject({ isTerm: true, term: '冬至' })
    expect(solarToLunar(2025, 2, 4)).toMatchObject({ isTerm: false, term: null })
  })
})

describe('lunarDayLabel', () => {
  it.each([
    [[2025, 10, 6], { text: '中秋节', kind: 'festival' }],
    [[2025, 7, 25], { text: '闰六月', kind: 'month' }],
    [[2025, 4, 4], { text: '清明', kind: 'term' }],
    [[2025, 1, 29], { text: '春节', kind: 'festival' }],
    [[2025, 10, 7], { text: '十六', kind: 'day' }],
    // A leap month never carries a festival: 闰六月十五 of 2025 is a plain day.
    [[2025, 8, 8], { text: '十五', kind: 'day' }],
    [[1900, 1, 31], { text: '春节', kind: 'festival' }],
    [[1900, 1, 30], null],
  ])('%j', (date, expected) => {
    expect(lunarDayLabel(...date)).toEqual(expected)
  })

  it('writes 除夕 only on 腊月三十, so a 29-day twelfth month has no 除夕', () => {
    // Lunar 2023 ends with a 30-day 腊月 (eve 2024-02-09); lunar 2024's 腊月 has 29 days.
    const eveWith30 = lunarToSolar(2023, 12, 30)
    expect(monthDays(2023, 12)).toBe(30)
    expect(eveWith30).toEqual({ year: 2024, month: 2, day: 9 })
    expect(lunarDayLabel(eveWith30.year, eveWith30.month, eveWith30.day)).toEqual({ text: '除夕', kind: 'festival' })

    expect(monthDays(2024, 12)).toBe(29)
    expect(lunarToSolar(2024, 12, 30)).toBeNull()
    const last29 = lunarToSolar(2024, 12, 29)
    expect(last29).toEqual({ year: 2025, month: 1, day: 28 })
    expect(lunarDayLabel(last29.year, last29.month, last29.day)).toEqual({ text: '廿九', kind: 'day' })
  })
})
