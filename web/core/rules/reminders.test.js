import { describe, it, expect, afterEach } from 'vitest'
import dayjs from 'dayjs'
import {
  isWholeDayStartTime,
  isAllDayTask,
  buildReminderTypeOptions,
  getReminderTypeValues,
  buildReminderLeadUnitOptions,
  buildReminderTypeText,
  buildReminderKey,
  computeRemindTime,
  normalizeReminderForStartTime,
  normalizeRemindersForStartTime,
} from './reminders.js'

const ZONE = process.env.TZ
afterEach(() => {
  process.env.TZ = ZONE
})

const fmt = (date) => (date ? dayjs(date).format('YYYY-MM-DD HH:mm:ss') : date)

describe('all-day test', () => {
  it.each([
    ['2024-05-01 00:00:00', true],
    ['2024-05-01 09:00:00', false],
    [new Date(2024, 4, 1), true],
    [new Date(2024, 4, 1, 0, 0, 1), false],
    ['2024-05-01', true],
    ['garbage', false],
    ['', false],
    [null, false],
  ])('start %j is whole-day: %s', (value, expected) => expect(isWholeDayStartTime(value)).toBe(expected))

  it.each([
    ['2024-05-01 00:00:00', '2024-05-01 23:59:59', true],
    ['2024-05-01 00:00:00', '2024-05-02 00:00:00', true],
    ['2024-05-01 00:00:00', '2024-05-01 10:00:00', false],
    ['2024-05-01 00:00:00', null, true],
    ['2024-05-01 00:00:00', 'garbage', true],
    ['2024-05-01 00:00:00', new Date(2024, 4, 1, 23, 59, 59), true],
    ['2024-05-01 00:00:00', new Date(2024, 4, 1, 12), false],
    ['2024-05-01 08:00:00', '2024-05-01 23:59:59', false],
  ])('%j to %j is all-day: %s', (start, end, expected) => expect(isAllDayTask(start, end)).toBe(expected))
})

describe('offered types', () => {
  it('offers day leads with "当天" for an all-day task', () => {
    expect(buildReminderTypeOptions('2024-05-01 00:00:00', null)).toEqual([
      { value: 'AT_TIME', label: '当天' },
      { value: 'BEFORE_1D', label: '提前1天' },
      { value: 'BEFORE_2D', label: '提前2天' },
      { value: 'BEFORE_3D', label: '提前3天' },
      { value: 'BEFORE_1W', label: '提前1周' },
      { value: 'CUSTOM', label: '自定义' },
    ])
  })

  it('offers minute and hour leads for a timed task', () => {
    expect(getReminderTypeValues('2024-05-01 09:00:00', '2024-05-01 10:00:00')).toEqual([
      'AT_TIME',
      'BEFORE_3M',
      'BEFORE_5M',
      'BEFORE_10M',
      'BEFORE_15M',
      'BEFORE_30M',
      'BEFORE_1H',
      'BEFORE_2H',
      'BEFORE_1D',
      'CUSTOM',
    ])
    expect(buildReminderTypeOptions('2024-05-01 09:00:00')[0]).toEqual({ value: 'AT_TIME', label: '准时' })
  })

  it('labels the lead units', () => {
    expect(buildReminderLeadUnitOptions().map((o) => o.label)).toEqual([
      '按分钟提前',
      '按小时提前',
      '按天提前',
      '按周提前',
    ])
  })
})

describe('reminder texts and keys', () => {
  it.each([
    [null, '-', ''],
    [{ remindType: 'BEFORE_5M', remindTypeName: '服务端文字' }, '服务端文字', 'BEFORE_5M'],
    [{ remindType: 'CUSTOM', remindLeadValue: 2, remindLeadUnit: 'HOUR' }, '提前2小时', 'CUSTOM:2:HOUR'],
    [{ remindType: 'CUSTOM', remindLeadValue: 2, remindLeadUnit: 'FORTNIGHT' }, '提前2FORTNIGHT', 'CUSTOM:2:FORTNIGHT'],
    [{ remindType: 'CUSTOM' }, '提前', 'CUSTOM::'],
    [{ remindType: 'BEFORE_1H' }, '提前1小时', 'BEFORE_1H'],
    [{ remindType: 'LATER' }, 'LATER', 'LATER'],
    [{}, '-', ''],
  ])('%j reads %j with key %j', (reminder, text, key) => {
    expect(buildReminderTypeText(reminder)).toBe(text)
    expect(buildReminderKey(reminder)).toBe(key)
  })
})

describe('computeRemindTime', () => {
  const START = '2024-05-10 09:00:00'
  it.each([
    ['AT_TIME', null, null, '2024-05-10 09:00:00'],
    ['BEFORE_3M', null, null, '2024-05-10 08:57:00'],
    ['BEFORE_2H', null, null, '2024-05-10 07:00:00'],
    ['BEFORE_1D', null, null, '2024-05-09 09:00:00'],
    ['BEFORE_3D', null, null, '2024-05-07 09:00:00'],
    ['BEFORE_1W', null, null, '2024-05-03 09:00:00'],
    ['CUSTOM', 45, 'MINUTE', '2024-05-10 08:15:00'],
    ['CUSTOM', '2', 'WEEK', '2024-04-26 09:00:00'],
    ['CUSTOM', 0, 'DAY', null],
    ['CUSTOM', -1, 'DAY', null],
    ['CUSTOM', null, 'DAY', null],
    ['CUSTOM', 1, 'YEAR', null],
    ['LATER', null, null, null],
  ])('%s %s %s fires at %s', (type, value, unit, expected) => {
    expect(fmt(computeRemindTime(START, type, value, unit))).toBe(expected)
  })

  it.each([[null], [''], ['garbage']])('answers null without a readable start (%j)', (start) => {
    expect(computeRemindTime(start, 'AT_TIME')).toBeNull()
  })

  it('counts days on the local calendar across a daylight-saving change', () => {
    process.env.TZ = 'America/New_York'
    // Clocks went forward at 02:00 on 2024-03-10.
    const fired = computeRemindTime('2024-03-10 09:00:00', 'BEFORE_1D')
    expect(fmt(fired)).toBe('2024-03-09 09:00:00')
    // 23 hours of real time here, which a fixed 24-hour lead would get wrong.
    expect(new Date('2024-03-10T09:00:00-04:00').getTime() - fired.getTime()).toBe(23 * 3600 * 1000)
  })
})

describe('normalising reminders for a new start', () => {
  const ALL_DAY = ['2024-05-01 00:00:00', '2024-05-01 23:59:59']
  const TIMED = ['2024-05-01 09:00:00', '2024-05-01 10:00:00']

  it.each([
    [
      'a timed BEFORE_30M on an all-day task',
      { remindType: 'BEFORE_30M', atTime: null },
      ALL_DAY,
      { remindType: 'CUSTOM', remindLeadValue: 30, remindLeadUnit: 'MINUTE', atTime: '09:00' },
    ],
    [
      'an all-day BEFORE_3D on a timed task',
      { remindType: 'BEFORE_3D', atTime: '08:00' },
      TIMED,
      { remindType: 'CUSTOM', remindLeadValue: 3, remindLeadUnit: 'DAY', atTime: null },
    ],
    [
      'BEFORE_1D on a timed task',
      { remindType: 'BEFORE_1D', atTime: '08:00' },
      TIMED,
      { remindType: 'BEFORE_1D', atTime: null },
    ],
    [
      'AT_TIME on an all-day task keeps its time of day',
      { remindType: 'AT_TIME', atTime: '07:30' },
      ALL_DAY,
      { remindType: 'AT_TIME', atTime: '07:30' },
    ],
    [
      'CUSTOM without a time of day on an all-day task',
      { remindType: 'CUSTOM', remindLeadValue: 2, remindLeadUnit: 'HOUR' },
      ALL_DAY,
      { remindType: 'CUSTOM', remindLeadValue: 2, remindLeadUnit: 'HOUR', atTime: '09:00' },
    ],
    ['an unknown type', { remindType: 'LATER', atTime: 'x' }, TIMED, { remindType: 'LATER', atTime: 'x' }],
  ])('%s', (_, reminder, [start, end], expected) => {
    expect(normalizeReminderForStartTime(reminder, start, end)).toEqual(expected)
  })

  it('answers the same object when nothing changes, and leaves the input alone', () => {
    const reminder = { remindType: 'BEFORE_5M', atTime: null }
    expect(normalizeReminderForStartTime(reminder, ...TIMED)).toBe(reminder)
    const timed = { remindType: 'BEFORE_30M', atTime: null }
    normalizeReminderForStartTime(timed, ...ALL_DAY)
    expect(timed).toEqual({ remindType: 'BEFORE_30M', atTime: null })
    expect(normalizeReminderForStartTime(timed, null)).toBe(timed)
  })

  it('drops duplicates that normalise to one key, keeping the first', () => {
    const list = [
      { id: 'a', remindType: 'BEFORE_10M' },
      { id: 'b', remindType: 'CUSTOM', remindLeadValue: 10, remindLeadUnit: 'MINUTE', atTime: '09:00' },
      null,
      { id: 'c', remindType: 'BEFORE_1D' },
    ]
    const result = normalizeRemindersForStartTime(list, ...ALL_DAY)
    expect(result.map((r) => r.id)).toEqual(['a', 'c'])
    expect(buildReminderKey(result[0])).toBe('CUSTOM:10:MINUTE')
  })

  it.each([
    ['not a list', 'x', '2024-05-01 00:00:00', []],
    [
      'no start',
      [{ remindType: 'AT_TIME' }, { remindType: 'AT_TIME' }],
      null,
      [{ remindType: 'AT_TIME' }, { remindType: 'AT_TIME' }],
    ],
  ])('%s', (_, list, start, expected) => {
    expect(normalizeRemindersForStartTime(list, start)).toEqual(expected)
  })
})
