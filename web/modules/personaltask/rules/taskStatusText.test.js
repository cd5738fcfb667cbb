import { describe, expect, it } from 'vitest'
import {
  formatHoursShort,
  formatLogTimeRange,
  richTextToPlain,
  taskStatusLabel,
  toDisplayText,
} from './taskStatusText.js'

describe('texts of tasks and logs', () => {
  it.each([
    [null, null, false, '-'],
    ['2026-12-14 09:00:00', '2026-12-14 10:30:00', false, '2026-12-14 09:00 - 10:30'],
    ['2026-12-14T09:00', '2026-12-15T10:30', false, '2026-12-14 09:00 ~ 2026-12-15 10:30'],
    ['2026-12-14 00:00:00', '2026-12-14 00:00:00', false, '2026-12-14 全天'],
    ['2026-12-14 09:00:00', '2026-12-16 18:00:00', true, '2026-12-14 ~ 2026-12-16 全天'],
    ['2026-12-14 09:05:00', '', false, '2026-12-14 09:05'],
    [undefined, new Date(2026, 11, 14, 7, 3), false, '2026-12-14 07:03'],
    ['garbage', '2026-12-14', false, '2026-12-14 00:00'],
    // whole days end at the midnight after their last day
    ['2026-12-14 00:00:00', '2026-12-15 00:00:00', false, '2026-12-14 全天'],
    ['2026-12-14 00:00:00', '2026-12-17 00:00:00', true, '2026-12-14 ~ 2026-12-16 全天'],
    ['2026-12-31 00:00:00', '2027-01-01 00:00:00', true, '2026-12-31 全天'],
    ['2026-12-14 00:00:00', '2026-12-15 23:59:59', true, '2026-12-14 ~ 2026-12-15 全天'],
  ])('range %s .. %s (all day %s) reads %s', (start, end, allDay, text) => {
    expect(formatLogTimeRange(start, end, allDay)).toBe(text)
  })

  it.each([
    [null, '-'],
    ['', '-'],
    ['abc', '-'],
    [-1, '-'],
    [0, '0h'],
    [1.5, '1.5h'],
    ['2.50', '2.5h'],
    [1.256, '1.26h'],
    [3, '3h'],
  ])('hours %j read %s', (value, text) => {
    expect(formatHoursShort(value)).toBe(text)
  })

  it.each([
    ['  a  ', 'a'],
    ['   ', ''],
    [12, '12'],
    [NaN, ''],
    [null, ''],
    [{}, ''],
  ])('display text of %j', (value, text) => {
    expect(toDisplayText(value)).toBe(text)
  })

  it.each([
    ['PENDING', undefined, '待安排'],
    ['TO_DO', '', '未开始'],
    ['IN_PROGRESS', null, '进行中'],
    ['EXPIRED', '  ', '已过期'],
    ['PAUSED', undefined, '已挂起'],
    ['CANCELED', undefined, '已取消'],
    ['COMPLETED', undefined, '已完成'],
    ['WHATEVER', undefined, '-'],
    ['', undefined, '-'],
    ['TO_DO', ' 服务名 ', '服务名'],
  ])('status %s with name %j reads %s', (status, name, text) => {
    expect(taskStatusLabel(status, name)).toBe(text)
  })

  it('turns rich text into plain lines', () => {
    expect(richTextToPlain(null)).toBe('')
    expect(richTextToPlain('<p>第一行</p><p>第二 <b>行</b></p>')).toBe('第一行\n\n第二 行')
    expect(richTextToPlain('a<br>b<br/>c\r\nd')).toBe('a\nb\nc\nd')
    expect(richTextToPlain('x\u00a0\u00a0 \t y <div class="q">z</div>\n\n\n\nw')).toBe('x y\nz\n\nw')
    expect(richTextToPlain('<script>alert(1)</script>ok')).toBe('alert(1)ok')
  })
})
