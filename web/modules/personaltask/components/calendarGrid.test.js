import { describe, expect, it } from 'vitest'
import { parseDayKey as dateOfDayKey, dayKeyOfText } from '@/core/utils/date.js'
import { WEEKDAY_HEADERS, buildMonthGrid } from './calendarGrid.js'

describe('calendarGrid', () => {
  it('builds six weeks from the Sunday on or before the 1st', () => {
    const cells = buildMonthGrid(2024, 4, { today: new Date(2024, 4, 8), selected: '2024-05-03' }) // May 2024 starts on a Wednesday
    expect(cells).toHaveLength(42)
    expect(WEEKDAY_HEADERS[0]).toBe('日')
    expect(cells[0]).toEqual({
      key: '2024-04-28',
      day: 28,
      inMonth: false,
      isToday: false,
      isSelected: false,
      label: '2024年4月28日',
    })
    expect(cells.find((c) => c.isToday).key).toBe('2024-05-08')
    expect(cells.find((c) => c.isSelected).label).toBe('2024年5月3日')
    expect(cells.at(-1).key).toBe('2024-06-08')
    expect(buildMonthGrid(2023, 9)[0].key).toBe('2023-10-01') // a month starting on Sunday begins with its 1st
  })

  it.each([
    ['2024-05-01 09:00:00', '2024-05-01'],
    ['2024-05-01T09:00', '2024-05-01'],
    ['2024-02-30 09:00:00', ''],
    ['5/1/2024', ''],
    ['', ''],
    [null, ''],
  ])('day key of %s', (text, key) => {
    expect(dayKeyOfText(text)).toBe(key)
  })

  it('turns a day key into local midnight, refusing impossible days', () => {
    expect(dateOfDayKey('2024-05-01')?.getTime()).toBe(new Date(2024, 4, 1).getTime())
    expect([dateOfDayKey('2024-13-01'), dateOfDayKey('2024-5-1'), dateOfDayKey(undefined)]).toEqual([null, null, null])
  })
})
