import { describe, expect, it } from 'vitest'
import {
  buildCustomTitle,
  buildPeriodTitle,
  computePeriodRange,
  factOpening,
  getPeriodColor,
  isoWeekLabel,
  noteOpening,
} from './period.js'

const at = (text) => new Date(`${text}T10:30:00`)

describe('the window and title of a period', () => {
  it.each([
    ['DAILY', 0, '2025-06-15', '2025-06-15 00:00:00', '2025-06-15 23:59:59', '20250615日复盘'],
    ['DAILY', -1, '2025-03-01', '2025-02-28 00:00:00', '2025-02-28 23:59:59', '20250228日复盘'],
    ['WEEKLY', 0, '2025-06-15', '2025-06-09 00:00:00', '2025-06-15 23:59:59', '202524周复盘'],
    ['WEEKLY', 0, '2025-06-09', '2025-06-09 00:00:00', '2025-06-15 23:59:59', '202524周复盘'],
    ['WEEKLY', -1, '2025-06-15', '2025-06-02 00:00:00', '2025-06-08 23:59:59', '202523周复盘'],
    ['WEEKLY', 0, '2025-01-01', '2024-12-30 00:00:00', '2025-01-05 23:59:59', '202501周复盘'],
    ['WEEKLY', 0, '2021-01-03', '2020-12-28 00:00:00', '2021-01-03 23:59:59', '202053周复盘'],
    ['MONTHLY', 1, '2025-01-31', '2025-02-01 00:00:00', '2025-02-28 23:59:59', '202502月复盘'],
    ['MONTHLY', 1, '2024-01-31', '2024-02-01 00:00:00', '2024-02-29 23:59:59', '202402月复盘'],
    ['MONTHLY', -1, '2025-01-15', '2024-12-01 00:00:00', '2024-12-31 23:59:59', '202412月复盘'],
    ['QUARTERLY', -1, '2025-02-10', '2024-10-01 00:00:00', '2024-12-31 23:59:59', '202404季复盘'],
    ['QUARTERLY', 3, '2025-11-10', '2026-07-01 00:00:00', '2026-09-30 23:59:59', '202603季复盘'],
    ['QUARTERLY', 0, '2025-08-01', '2025-07-01 00:00:00', '2025-09-30 23:59:59', '202503季复盘'],
    ['QUARTERLY', -5, '2025-02-10', '2023-10-01 00:00:00', '2023-12-31 23:59:59', '202304季复盘'],
    ['YEARLY', -1, '2025-06-15', '2024-01-01 00:00:00', '2024-12-31 23:59:59', '2024年复盘'],
  ])('%s offset %i on %s', (type, offset, today, start, end, title) => {
    const range = computePeriodRange(type, offset, at(today))
    expect(range).toEqual({ startTime: start, endTime: end })
    expect(buildPeriodTitle(type, range.startTime)).toBe(title)
  })

  it.each(['CUSTOM', 'FORTNIGHT', '', undefined])('%s has no computed window', (type) => {
    expect(computePeriodRange(type, 0, at('2025-06-15'))).toBeNull()
  })

  it.each([
    ['2025-06-01 00:00:00', '2025-06-20 23:59:59', '20250601~20250620复盘'],
    ['2025-06-01 00:00:00', '', ''],
    ['', '2025-06-20 23:59:59', ''],
  ])('custom %s – %s: %s', (start, end, title) => expect(buildCustomTitle(start, end)).toBe(title))

  it.each([
    ['2024-12-30 00:00:00', '2025-W01'],
    ['2025-06-15 00:00:00', '2025-W24'],
    ['not a time', null],
  ])('ISO week of %s', (value, label) => expect(isoWeekLabel(value)).toBe(label))
})

describe('period colours and openings', () => {
  it.each([
    ['DAILY', '#52c41a', '今天', ''],
    ['WEEKLY', '#1890ff', '本周', '这一周'],
    ['MONTHLY', '#722ed1', '这个月', '这个月'],
    ['QUARTERLY', '#13c2c2', '这个季度', '这个季度'],
    ['YEARLY', '#eb2f96', '这一年', '这一年'],
    ['CUSTOM', '#fa8c16', '这段时间', '这段时间'],
    ['ODD', '#fa8c16', '这段时间', '这段时间'],
  ])('%s', (type, color, fact, note) => {
    expect([getPeriodColor(type), factOpening(type), noteOpening(type)]).toEqual([color, fact, note])
  })
})
