import { describe, expect, it } from 'vitest'
import {
  boardColumns,
  changedPlannedRows,
  chartCategories,
  firstRowsOf,
  priorityOnDrop,
  quadrantOf,
  rowInvestment,
  weekPlanRangeText,
  weekTotals,
} from './planningRules.js'

const NOW = new Date('2026-10-07T09:00:00')

describe('week plan figures', () => {
  it.each([
    [
      { plannedTotal: 0, actualTotal: 3 },
      { planned: '0.00', actual: '3.00', rate: '0.00' },
    ],
    [
      { plannedTotal: 8, actualTotal: 6 },
      { planned: '8.00', actual: '6.00', rate: '75.00' },
    ],
    [
      { plannedTotal: 3.333, actualTotal: 1 },
      { planned: '3.33', actual: '1.00', rate: '30.03' },
    ],
    [{}, { planned: '0.00', actual: '0.00', rate: '0.00' }],
  ])('totals of %j', (summary, expected) => {
    expect(weekTotals(summary)).toEqual(expected)
  })

  it.each([
    [
      { plannedDuration: 2, weekActualDuration: 3 },
      { rate: 150, fill: 100, label: '150%', color: 'var(--color-success)' },
    ],
    [
      { plannedDuration: 10, weekActualDuration: 6 },
      { rate: 60, fill: 60, label: '60%', color: 'var(--color-warning)' },
    ],
    [
      { plannedDuration: 10, weekActualDuration: 5.94 },
      { rate: 59, fill: 59, label: '59%', color: 'var(--color-chart-1)' },
    ],
    [
      { plannedDuration: null, weekActualDuration: 3 },
      { rate: 0, fill: 0, label: '0%', color: 'var(--color-chart-1)' },
    ],
  ])('row %j', (row, expected) => {
    expect(rowInvestment(row)).toEqual(expected)
  })

  it('collects only the rows whose planned hours changed', () => {
    const rows = [
      { id: 'a', plannedDuration: 2 },
      { id: 'b', plannedDuration: null },
      { id: 'c', plannedDuration: 1 },
    ]
    expect(changedPlannedRows(rows, { a: 2, b: 0, c: 1.5 })).toEqual([{ id: 'c', value: 1.5 }])
    expect(changedPlannedRows(rows, { a: 2, b: 0, c: 1 })).toEqual([])
  })

  it('writes the week without leading zeros and lists chart categories once', () => {
    expect(weekPlanRangeText(new Date(2026, 9, 7))).toBe('2026.10.5 - 2026.10.11')
    expect(weekPlanRangeText(new Date(2026, 0, 1))).toBe('2025.12.29 - 2026.1.4')
    expect(chartCategories({ categoryPlanned: { 工作: 1, 学习: 2 }, categoryActual: { 学习: 1, 生活: 1 } })).toEqual([
      '工作',
      '学习',
      '生活',
    ])
  })
})

describe('quadrants', () => {
  it.each([
    ['HIGH ending in 23 hours', { priority: 'HIGH', endTime: '2026-10-08 08:00:00' }, 'q1'],
    ['HIGH ending in 25 hours', { priority: 'HIGH', endTime: '2026-10-08 10:00:00' }, 'q2'],
    ['MEDIUM starting in an hour without end', { priority: 'MEDIUM', startTime: '2026-10-07 10:00:00' }, 'q1'],
    ['MEDIUM long overdue', { priority: 'MEDIUM', endTime: '2026-09-01 10:00:00' }, 'q1'],
    ['EXPIRED LOW without times', { priority: 'LOW', status: 'EXPIRED' }, 'q3'],
    ['no priority, no times', { priority: '' }, 'q4'],
    ['LOW far away', { priority: 'LOW', endTime: '2026-12-01 10:00:00' }, 'q4'],
  ])('%s', (_name, task, key) => {
    expect(quadrantOf(task, NOW)).toBe(key)
  })

  it('keeps a dropped task where it was dropped and sends a priority only when it changes', () => {
    const urgentMedium = { id: 'm', priority: 'MEDIUM', endTime: '2026-10-07 12:00:00' }
    expect(priorityOnDrop(urgentMedium, 'q2')).toBeNull()
    expect(quadrantOf(urgentMedium, NOW)).toBe('q1')
    expect(priorityOnDrop({ priority: 'MEDIUM' }, 'q4')).toBe('LOW')
    expect(priorityOnDrop({ priority: 'LOW' }, 'q1')).toBe('HIGH')
    expect(quadrantOf({ id: 'x', priority: 'LOW' }, NOW, { x: 'q1' })).toBe('q1')
  })
})

describe('status board', () => {
  it('puts tasks in the column of their status and leaves unknown statuses out', () => {
    const columns = boardColumns(
      [
        { code: 'TO_DO', label: '未开始' },
        { code: 'COMPLETED', name: '已完成' },
      ],
      [
        { id: 1, status: 'TO_DO' },
        { id: 2, status: 'COMPLETED' },
        { id: 3, status: 'ODD' },
      ],
    )
    expect(columns.map((c) => [c.code, c.label, c.tasks.map((t) => t.id)])).toEqual([
      ['TO_DO', '未开始', [1]],
      ['COMPLETED', '已完成', [2]],
    ])
  })
})

describe('the rows a week table shows first', () => {
  const rows = [
    { id: 'a', name: 'y', plannedDuration: 2 },
    { id: 'b', name: 'x', plannedDuration: 1 },
    { id: 'c', name: 'z', plannedDuration: 2 },
    { id: 'd', name: 'x', plannedDuration: 3 },
  ]
  it.each([
    ['no sort: as given', null, 3, ['a', 'b', 'c']],
    ['a sort cleared', { prop: 'name', order: null }, 2, ['a', 'b']],
    ['ascending, equal values in their order', { prop: 'plannedDuration', order: 'ascending' }, 3, ['b', 'a', 'c']],
    ['descending, equal values reversed', { prop: 'plannedDuration', order: 'descending' }, 3, ['d', 'c', 'a']],
    ['more asked than there are', { prop: 'name', order: 'ascending' }, 9, ['b', 'd', 'a', 'c']],
  ])('%s', (_, sort, count, ids) => {
    expect(firstRowsOf(rows, sort, count).map((row) => row.id)).toEqual(ids)
  })
})
