import { describe, expect, it, vi } from 'vitest'
import { USER_COLUMNS, USER_ID_COLUMN, WIDE, chartCard } from './chartCards.js'

describe('chartCard', () => {
  it("builds the chart only once the rows have come, keeping its part's state and the layout", () => {
    const build = vi.fn((rows) => ({ series: rows }))
    expect(chartCard('趋势', null, build, { loading: true, failed: false })).toEqual({
      title: '趋势',
      options: null,
      loading: true,
      failed: false,
    })
    expect(chartCard('趋势', null, build, { loading: false, failed: true })).toMatchObject({
      options: null,
      failed: true,
    })
    expect(build).not.toHaveBeenCalled()
    // an empty answer still draws its (empty) chart: only a missing one waits
    expect(chartCard('趋势', [], build, { loading: false, failed: false }, WIDE)).toEqual({
      title: '趋势',
      options: { series: [] },
      loading: false,
      failed: false,
      wide: true,
      height: '400px',
    })
  })

  it('describes a user by masked id, platform, register time to the minute and active days', () => {
    const cellsOf = (row) => [USER_ID_COLUMN, ...USER_COLUMNS].map((c) => (c.text ? c.text(row) : row[c.prop]))
    expect(
      cellsOf({ userId: 'u_123456', platform: 'iOS', registerTime: '2026-12-01 08:30:00', activeDays: 5 }),
    ).toEqual(['u_****56', 'iOS', '2026-12-01 08:30', 5])
    expect(cellsOf({ userId: '', platform: '', registerTime: null, activeDays: 0 })).toEqual(['-', '未知', '-', 0])
  })
})
