import { describe, expect, it } from 'vitest'
import {
  TIME_OPTIONS,
  applyQuickChoice,
  formFromTask,
  isScheduleValid,
  pickDay,
  placeSchedulePanel,
  placeTimeList,
  rangeMark,
  scheduleChanged,
  scheduleSummary,
  scheduleTimes,
  timeListScrollTop,
} from './schedule.js'

const TODAY = new Date(2024, 4, 8, 10, 0) // Wednesday 8 May 2024
const form = (fields) => ({
  startDate: '2024-05-01',
  endDate: '2024-05-01',
  mode: 'timed',
  startTime: '09:00',
  endTime: '18:00',
  anchor: '',
  ...fields,
})

describe('formFromTask', () => {
  it.each([
    [
      'all day, exclusive end',
      { startTime: '2024-05-01 00:00:00', endTime: '2024-05-04 00:00:00' },
      ['2024-05-01', '2024-05-03', 'allDay', '09:00', '18:00'],
    ],
    [
      'all day, end at 23:59:59',
      { startTime: '2024-05-01 00:00:00', endTime: '2024-05-03 23:59:59' },
      ['2024-05-01', '2024-05-03', 'allDay', '09:00', '18:00'],
    ],
    [
      'all day, start only',
      { startTime: '2024-05-01 00:00:00' },
      ['2024-05-01', '2024-05-01', 'allDay', '09:00', '18:00'],
    ],
    [
      'timed up to 23:59:59',
      { startTime: '2024-05-01 09:00:00', endTime: '2024-05-01 23:59:59' },
      ['2024-05-01', '2024-05-01', 'timed', '09:00', '23:59'],
    ],
    [
      'timed over days, "T"',
      { startTime: '2024-05-01T08:30:00', endTime: '2024-05-02T10:15:00' },
      ['2024-05-01', '2024-05-02', 'timed', '08:30', '10:15'],
    ],
    [
      'midnight to midnight of the same day stays one day',
      { startTime: '2024-05-01 00:00:00', endTime: '2024-05-01 00:00:00' },
      ['2024-05-01', '2024-05-01', 'allDay', '09:00', '18:00'],
    ],
    ['no times: today, timed defaults', {}, ['2024-05-08', '2024-05-08', 'timed', '09:00', '18:00']],
    ['an end only', { endTime: '2024-05-09 17:00:00' }, ['2024-05-08', '2024-05-09', 'timed', '09:00', '17:00']],
    [
      'an unreadable start',
      { startTime: '明天', endTime: '' },
      ['2024-05-08', '2024-05-08', 'timed', '09:00', '18:00'],
    ],
  ])('%s', (_, task, [startDate, endDate, mode, startTime, endTime]) => {
    expect(formFromTask(task, TODAY)).toEqual({ startDate, endDate, mode, startTime, endTime, anchor: '' })
  })
})

describe('picking days', () => {
  it('anchors the first click, closes the range on the second in either order', () => {
    let f = pickDay(form({}), '2024-05-10')
    expect([f.startDate, f.endDate, f.anchor]).toEqual(['2024-05-10', '2024-05-10', '2024-05-10'])
    f = pickDay(f, '2024-05-07')
    expect([f.startDate, f.endDate, f.anchor]).toEqual(['2024-05-07', '2024-05-10', ''])
    f = pickDay(pickDay(f, '2024-05-20'), '2024-05-20')
    expect([f.startDate, f.endDate, f.anchor]).toEqual(['2024-05-20', '2024-05-20', ''])
  })

  it.each([
    ['today', form({ anchor: 'x' }), TODAY, ['2024-05-08', '2024-05-08']],
    ['tomorrow', form({}), TODAY, ['2024-05-09', '2024-05-09']],
    ['weekend on a Wednesday', form({}), TODAY, ['2024-05-11', '2024-05-12']],
    ['weekend on a Saturday', form({}), new Date(2024, 4, 11), ['2024-05-11', '2024-05-12']],
    ['weekend on a Sunday', form({}), new Date(2024, 4, 12), ['2024-05-18', '2024-05-19']],
    [
      'next week keeps three days',
      form({ startDate: '2024-05-01', endDate: '2024-05-03' }),
      TODAY,
      ['2024-05-08', '2024-05-10'],
    ],
    [
      'next month across a month end',
      form({ startDate: '2024-05-31', endDate: '2024-06-01' }),
      TODAY,
      ['2024-06-30', '2024-07-01'],
    ],
    [
      'next week from a broken range',
      form({ startDate: '', endDate: '2024-01-01' }),
      TODAY,
      ['2024-05-15', '2024-05-15'],
    ],
  ])('%s', (name, start, today, [startDate, endDate]) => {
    const key =
      {
        today: 'today',
        tomorrow: 'tomorrow',
        'next week keeps three days': 'nextWeek',
        'next week from a broken range': 'nextWeek',
        'next month across a month end': 'nextMonth',
      }[name] ?? 'weekend'
    const f = applyQuickChoice(start, key, today)
    expect([f.startDate, f.endDate, f.anchor]).toEqual([startDate, endDate, ''])
  })

  it('marks the start, the end and the days between', () => {
    const f = form({ startDate: '2024-05-01', endDate: '2024-05-03' })
    expect(['2024-04-30', '2024-05-01', '2024-05-02', '2024-05-03', '2024-05-04'].map((k) => rangeMark(k, f))).toEqual([
      '',
      'start',
      'between',
      'end',
      '',
    ])
  })
})

describe('what is saved', () => {
  it.each([
    [
      'all day over three days',
      form({ mode: 'allDay', endDate: '2024-05-03' }),
      '2024-05-01 → 2024-05-03 · 全天',
      true,
      ['2024-05-01 00:00:00', '2024-05-04 00:00:00'],
    ],
    [
      'all day across a year end',
      form({ mode: 'allDay', startDate: '2024-12-31', endDate: '2024-12-31' }),
      '2024-12-31 · 全天',
      true,
      ['2024-12-31 00:00:00', '2025-01-01 00:00:00'],
    ],
    ['timed one day', form({}), '2024-05-01 · 09:00 - 18:00', true, ['2024-05-01 09:00:00', '2024-05-01 18:00:00']],
    [
      'timed ending before it starts',
      form({ startTime: '18:00', endTime: '09:00' }),
      '2024-05-01 · 18:00 - 09:00',
      false,
      ['2024-05-01 18:00:00', '2024-05-01 09:00:00'],
    ],
    [
      'the same times over two days',
      form({ endDate: '2024-05-02', startTime: '18:00', endTime: '09:00' }),
      '2024-05-01 → 2024-05-02 · 18:00 - 09:00',
      true,
      ['2024-05-01 18:00:00', '2024-05-02 09:00:00'],
    ],
  ])('%s', (_, f, summary, valid, [startTime, endTime]) => {
    expect(scheduleSummary(f)).toBe(summary)
    expect(isScheduleValid(f)).toBe(valid)
    expect(scheduleTimes(f)).toEqual({ startTime, endTime })
  })

  it('an unchanged schedule round-trips through the form', () => {
    const task = { startTime: '2024-05-01 00:00:00', endTime: '2024-05-04 00:00:00' }
    expect(scheduleChanged(task, scheduleTimes(formFromTask(task, TODAY)))).toBe(false)
    const timed = { startTime: '2024-05-01T09:00:00', endTime: '2024-05-01T10:30:00' }
    expect(scheduleChanged(timed, scheduleTimes(formFromTask(timed, TODAY)))).toBe(false)
    expect(scheduleChanged({}, scheduleTimes(formFromTask({}, TODAY)))).toBe(true)
  })
})

describe('time list', () => {
  it('offers 48 half hours and scrolls the chosen one to the top', () => {
    expect([TIME_OPTIONS.length, TIME_OPTIONS[0], TIME_OPTIONS[1], TIME_OPTIONS[47]]).toEqual([
      48,
      '00:00',
      '00:30',
      '23:30',
    ])
    expect([
      timeListScrollTop('00:00'),
      timeListScrollTop('09:00'),
      timeListScrollTop('10:15'),
      timeListScrollTop(''),
    ]).toEqual([0, 644, 0, 0])
  })

  it.each([
    [
      'below with room',
      { top: 100, bottom: 132, left: 50, width: 120 },
      { width: 1200, height: 800 },
      { below: true, height: 288, width: 180, left: 50, top: 132 },
    ],
    [
      'above near the bottom',
      { top: 700, bottom: 732, left: 50, width: 200 },
      { width: 1200, height: 800 },
      { below: false, height: 288, width: 200, left: 50, top: 412 },
    ],
    [
      'kept inside the right edge',
      { top: 100, bottom: 132, left: 1150, width: 120 },
      { width: 1200, height: 800 },
      { below: true, height: 288, width: 180, left: 1016, top: 132 },
    ],
    [
      'a tiny window',
      { top: 20, bottom: 52, left: 0, width: 300 },
      { width: 150, height: 70 },
      { below: false, height: 62, width: 142, left: 4, top: 4 },
    ],
    [
      'at least 80 px when both sides are tight',
      { top: 60, bottom: 92, left: 10, width: 200 },
      { width: 800, height: 150 },
      { below: false, height: 80, width: 200, left: 10, top: 4 },
    ],
  ])('%s', (_, field, viewport, expected) => {
    expect(placeTimeList(field, viewport)).toEqual(expected)
  })
})

describe('panel placement', () => {
  it.each([
    [
      'right of and below the anchor',
      { left: 100, bottom: 200 },
      520,
      { width: 1280, height: 900 },
      { left: 112, top: 212, width: 360, maxHeight: 876 },
    ],
    [
      'pulled back from the right edge',
      { left: 1100, bottom: 200 },
      520,
      { width: 1280, height: 900 },
      { left: 908, top: 212, width: 360, maxHeight: 876 },
    ],
    [
      'lifted above the bottom margin',
      { left: 100, bottom: 800 },
      520,
      { width: 1280, height: 900 },
      { left: 112, top: 368, width: 360, maxHeight: 876 },
    ],
    [
      'never above the top margin',
      { left: 0, bottom: 300 },
      520,
      { width: 300, height: 400 },
      { left: 12, top: 12, width: 276, maxHeight: 376 },
    ],
  ])('%s', (_, anchor, height, viewport, expected) => {
    expect(placeSchedulePanel(anchor, height, viewport)).toEqual(expected)
  })
})
