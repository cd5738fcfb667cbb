import { describe, expect, it } from 'vitest'
import {
  formatHoursShort,
  formatLogTimeRange,
  plainTextSummary,
  richTextToPlain,
  taskStatusLabel,
  taskStatusTone,
  toDisplayText,
} from './taskStatusText.js'

describe('formatLogTimeRange', () => {
  it.each([
    [null, null, false, '-'],
    ['2024-05-01 09:00:00', '2024-05-01 10:30:00', false, '2024-05-01 09:00 - 10:30'],
    ['2024-05-01T23:00', '2024-05-02T01:00', false, '2024-05-01 23:00 ~ 2024-05-02 01:00'],
    ['2024-05-01 09:00:00', null, false, '2024-05-01 09:00'],
    [null, '2024-05-01 18:00:00', false, '2024-05-01 18:00'],
    // an all-day task stored with an exclusive midnight end is one day, not two
    ['2024-05-01 00:00:00', '2024-05-02 00:00:00', false, '2024-05-01 全天'],
    ['2024-05-01 00:00:00', '2024-05-04 00:00:00', true, '2024-05-01 ~ 2024-05-03 全天'],
    ['2024-05-01 00:00:00', '2024-05-01 00:00:00', false, '2024-05-01 全天'],
    ['2024-05-01 00:00:00', '2024-05-01 23:59:59', true, '2024-05-01 全天'],
    ['2024-05-01 00:00:00', '2024-05-03 23:59:59', true, '2024-05-01 ~ 2024-05-03 全天'],
    [new Date(2024, 4, 1, 8, 5), new Date(2024, 4, 1, 9, 0), false, '2024-05-01 08:05 - 09:00'],
    ['soon', 'later', false, '-'],
  ])('%s .. %s (all day %s)', (start, end, allDay, expected) => {
    expect(formatLogTimeRange(start, end, allDay)).toBe(expected)
  })
})

describe('small texts', () => {
  it.each([
    [1.5, '1.5h'],
    [2, '2h'],
    ['0.25', '0.25h'],
    [1.005, '1h'],
    [0, '0h'],
    [-1, '-'],
    ['', '-'],
    [null, '-'],
    ['abc', '-'],
  ])('formatHoursShort(%j) is %s', (value, expected) => {
    expect(formatHoursShort(value)).toBe(expected)
  })

  it.each([
    ['COMPLETED', undefined, '已完成', 'success'],
    ['EXPIRED', '  ', '已过期', 'warning'],
    ['TO_DO', ' 排队中 ', '排队中', 'muted'],
    ['UNKNOWN', null, '-', 'muted'],
    ['', '', '-', 'muted'],
  ])('status %s named %j', (status, name, label, tone) => {
    expect(taskStatusLabel(status, name)).toBe(label)
    expect(taskStatusTone(status)).toBe(tone)
  })

  it('toDisplayText keeps trimmed text and finite numbers only', () => {
    expect([toDisplayText(' a '), toDisplayText(3), toDisplayText(NaN), toDisplayText(null), toDisplayText({})]).toEqual([
      'a',
      '3',
      '',
      '',
      '',
    ])
  })

  it('richTextToPlain keeps line breaks of blocks and drops other tags', () => {
    expect(richTextToPlain('<p>第一段 <b>粗</b></p><p></p><p></p><div>二&nbsp;</div>a<br>b\r\nc')).toBe(
      '第一段 粗\n\n二&nbsp;\na\nb\nc',
    )
    expect(richTextToPlain('<img src=x onerror=alert(1)>x')).toBe('x')
    expect(richTextToPlain(null)).toBe('')
  })

  it('plainTextSummary cuts long texts with an ellipsis', () => {
    expect(plainTextSummary('<p>abc   def</p>', 5)).toBe('abc d…')
    expect(plainTextSummary('short')).toBe('short')
  })
})
