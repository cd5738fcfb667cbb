import { describe, expect, it } from 'vitest'
import {
  REMINDER_TIME_OPTIONS,
  baseTime,
  buildTargetList,
  dueTimeText,
  initSelection,
  isDuePassed,
  readLeadAmount,
  stampDrafts,
} from './reminderCard.js'

const TIMED = ['2024-05-01 10:00:00', '2024-05-01 11:00:00']
const ALL_DAY = ['2024-05-01 00:00:00', '2024-05-01 23:59:59']

describe('reminder selection and target list', () => {
  it('a timed task shows a one-week lead as a custom one; one day stays a fixed type', () => {
    const sel = initSelection([{ remindType: 'BEFORE_1W' }, { remindType: 'BEFORE_1D' }], ...TIMED)
    expect(sel.selectedTypes).toEqual(['BEFORE_1D'])
    expect(sel.customItems).toEqual([{ value: 1, unit: 'WEEK' }])
    expect(sel.atTime).toBe('09:00')
  })

  it('collapses two equal custom leads and keeps 60 minutes apart from 1 hour', () => {
    const list = [
      { remindType: 'CUSTOM', remindLeadValue: 60, remindLeadUnit: 'MINUTE' },
      { remindType: 'CUSTOM', remindLeadValue: 60, remindLeadUnit: 'MINUTE' },
      { remindType: 'CUSTOM', remindLeadValue: 1, remindLeadUnit: 'HOUR' },
    ]
    expect(initSelection(list, ...TIMED).customItems).toEqual([
      { value: 60, unit: 'MINUTE' },
      { value: 1, unit: 'HOUR' },
    ])
  })

  it('orders fixed types by option, then custom, then types not offered, with the time of day for all-day tasks', () => {
    const target = buildTargetList({
      selectedTypes: ['BEFORE_1D', 'AT_TIME'],
      customItems: [{ value: 2, unit: 'HOUR' }],
      list: [{ remindType: 'BEFORE_5M' }],
      start: ALL_DAY[0],
      end: ALL_DAY[1],
      taskId: 't1',
      atTime: '08:30',
    })
    expect(target.map((r) => [r.remindType, r.remindLeadValue, r.atTime])).toEqual([
      ['AT_TIME', null, '08:30'],
      ['BEFORE_1D', null, '08:30'],
      ['CUSTOM', 2, '08:30'],
      ['BEFORE_5M', null, '08:30'],
    ])
    expect(target.every((r) => r.taskId === 't1')).toBe(true)
  })
})

describe('times', () => {
  it('an all-day task counts back from its day at the time of day (09:00 by default)', () => {
    expect(baseTime(...ALL_DAY, undefined)).toBe('2024-05-01 09:00:00')
    expect(baseTime(...TIMED, '08:00')).toBe('2024-05-01 10:00:00')
    expect(baseTime('', '', '08:00')).toBeNull()
    expect(dueTimeText(baseTime(...ALL_DAY), 'AT_TIME')).toBe('2024-05-01 09:00')
  })

  it('a 30-minute lead of a task starting in ten minutes has passed', () => {
    const now = new Date(2024, 4, 1, 9, 50)
    expect(isDuePassed(TIMED[0], 'BEFORE_30M', null, null, now)).toBe(true)
    expect(isDuePassed(TIMED[0], 'AT_TIME', null, null, now)).toBe(false)
  })

  it('stamps drafts with their due time, else the earlier one', () => {
    const [a, b] = stampDrafts(
      [
        { remindType: 'BEFORE_1H', remindLeadValue: null, atTime: null },
        { remindType: 'CUSTOM', remindLeadValue: 0, remindLeadUnit: 'X' },
      ],
      [{ remindType: 'CUSTOM', remindLeadValue: 0, remindTime: 'old' }],
      ...TIMED,
    )
    expect([a.remindTime, a.remindStatus]).toEqual(['2024-05-01 09:00:00', 'PENDING'])
    expect(b.remindTime).toBe('old')
  })

  it.each([
    [30, 30],
    ['2', 2],
    [0, null],
    [-1, null],
    [1.5, null],
    ['', null],
    [null, null],
  ])('lead amount %j → %j', (v, out) => {
    expect(readLeadAmount(v)).toBe(out)
  })

  it('offers the times of day in half hours', () => {
    expect([REMINDER_TIME_OPTIONS.length, REMINDER_TIME_OPTIONS[0], REMINDER_TIME_OPTIONS[47]]).toEqual([
      48,
      '00:00',
      '23:30',
    ])
  })
})
