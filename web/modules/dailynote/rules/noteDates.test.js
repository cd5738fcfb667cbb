import { describe, expect, it } from 'vitest'
import { dateLabel, isFutureDate, isValidDate, normaliseDate, routeDate } from './noteDates.js'

const TODAY = '2025-06-15'

describe('day texts', () => {
  it.each([
    ['2025-06-15', '2025-06-15', true],
    ['2025-06-15 08:00:00', '2025-06-15', false],
    ['2025-02-30', '2025-02-30', false],
    ['2024-02-29', '2024-02-29', true],
    ['2025-13-01', '2025-13-01', false],
    ['15/06/2025', '', false],
    [undefined, '', false],
  ])('%j normalises to %j, valid as is: %s', (value, normalised, valid) => {
    expect(normaliseDate(value)).toBe(normalised)
    expect(isValidDate(value)).toBe(valid)
  })

  it.each([
    ['2025-06-15', false],
    ['2025-06-16', true],
    ['2024-12-31', false],
  ])('%s is in the future: %s', (date, future) => expect(isFutureDate(date, TODAY)).toBe(future))
})

describe('the day a route opens', () => {
  it.each([
    ['2025-06-01', '2025-06-01'],
    ['2025-06-15', '2025-06-15'],
    ['2099-01-01', TODAY],
    ['2025-06-16', TODAY],
    ['2025-02-30', TODAY],
    ['garbage', TODAY],
    [undefined, TODAY],
    [['2025-06-02', '2025-06-03'], '2025-06-02'],
  ])('?date=%j selects %s', (query, date) => expect(routeDate(query, TODAY)).toBe(date))
})

describe('the editor title', () => {
  it.each([
    ['2025-06-15', '今天 · 6月15日 周日'],
    ['2025-06-14', '昨天 · 6月14日 周六'],
    ['2025-06-09', '2025-06-09 周一'],
    ['2025-01-01', '2025-01-01 周三'],
    ['', ''],
  ])('%j reads %j', (date, label) => expect(dateLabel(date, TODAY)).toBe(label))

  it('yesterday across a month border', () => expect(dateLabel('2025-05-31', '2025-06-01')).toBe('昨天 · 5月31日 周六'))
})
