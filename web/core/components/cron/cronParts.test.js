import { describe, expect, it } from 'vitest'
import {
  buildPart,
  buildParts,
  dropExtra,
  ERROR_BOTH_NONE,
  ERROR_NEITHER_NONE,
  initialState,
  joinExpression,
  modSeven,
  readExpression,
  readPart,
  splitExpression,
  toCronWeekday,
  touch,
  TYPE,
} from './cronParts.js'

const state = (field, patch) => ({ ...initialState(field, new Date(2026, 11, 14)), ...patch })

describe('week numbering', () => {
  it.each([
    [1, 2],
    [2, 3],
    [3, 4],
    [4, 5],
    [5, 6],
    [6, 7],
    [7, 1],
  ])('shown %i is written %i and read back', (shown, cron) => {
    expect(toCronWeekday(shown)).toBe(cron)
    expect(modSeven(cron)).toBe(shown)
  })
})

describe('building a part from its option', () => {
  it.each([
    ['second', { type: TYPE.EVERY }, '*'],
    ['minute', { type: TYPE.PICK, picked: [45, 0, 30, 15] }, '0,15,30,45'],
    ['minute', { type: TYPE.CYCLE, cycle: [5, 10] }, '5-10'],
    ['hour', { type: TYPE.LOOP, loop: [2, 3] }, '2/3'],
    ['day', { type: TYPE.NONE }, '?'],
    ['day', { type: TYPE.WORKDAY, workday: 15 }, '15W'],
    ['day', { type: TYPE.LAST }, 'L'],
    ['month', { type: TYPE.PICK, picked: [1, 12] }, '1,12'],
    ['week', { type: TYPE.CYCLE, cycle: [1, 5] }, '2-6'],
    ['week', { type: TYPE.NTH_WEEK, nth: { weekday: 5, week: 2 } }, '6#2'],
    ['week', { type: TYPE.LAST, last: 7 }, '1L'],
    ['week', { type: TYPE.LOOP, loop: [1, 3] }, '2/3'],
    ['week', { type: TYPE.PICK, picked: [7, 1] }, '2,1'],
    ['year', { type: TYPE.NONE }, ''],
    ['year', { type: TYPE.CYCLE, cycle: [2026, 2030] }, '2026-2030'],
  ])('%s %j gives %j', (field, patch, text) => {
    expect(buildPart(field, state(field, patch))).toBe(text)
  })
})

describe('reading a part', () => {
  it.each([
    ['second', '*', { type: TYPE.EVERY }],
    ['day', '?', { type: TYPE.NONE }],
    ['hour', '8-18', { type: TYPE.CYCLE, cycle: [8, 18] }],
    ['week', '2-6', { type: TYPE.CYCLE, cycle: [1, 5] }],
    ['week', '2/3', { type: TYPE.LOOP, loop: [1, 3] }],
    ['minute', '0/15', { type: TYPE.LOOP, loop: [0, 15] }],
    ['day', 'L', { type: TYPE.LAST }],
    ['week', '1L', { type: TYPE.LAST, last: 7 }],
    ['week', '6#2', { type: TYPE.NTH_WEEK, nth: { weekday: 5, week: 2 } }],
    ['day', '15W', { type: TYPE.WORKDAY, workday: 15 }],
    ['minute', '0,15,30,45', { type: TYPE.PICK, picked: [0, 15, 30, 45] }],
    ['week', '2,3', { type: TYPE.PICK, picked: [1, 2] }],
    ['year', '', { type: TYPE.NONE }],
    // a step after "*" has no numeric start: the smallest value stands in for it
    ['minute', '*/5', { type: TYPE.LOOP, loop: [0, 5] }],
  ])('%s %j reads %j', (field, text, expected) => {
    expect(readPart(field, text, state(field))).toMatchObject(expected)
  })

  it('an empty part keeps the current option, except the year', () => {
    expect(readPart('minute', '', state('minute', { type: TYPE.CYCLE })).type).toBe(TYPE.CYCLE)
    expect(readPart('year', '', state('year', { type: TYPE.CYCLE })).type).toBe(TYPE.NONE)
  })

  it.each([
    '*/5',
    '0 0/5 * ? * 2-6 2026-2030',
    '0 0 12 ? * 6#2',
    '0 15 10 L * ?',
    '0 0 1 15W * ?',
    '0 0 0 ? * 1L',
    '0 0,15,30,45 * ? * *',
  ])('%j survives reading and building unchanged (or with a numeric start)', (text) => {
    if (!text.includes(' ')) {
      expect(buildPart('minute', readPart('minute', text))).toBe('0/5')
      return
    }
    const built = joinExpression(buildParts(readExpression(text)))
    expect(built.value).toBe(text)
  })
})

describe('applying', () => {
  it('the default value opens on option 1 everywhere, day not specified, and applies unchanged', () => {
    const states = readExpression('* * * ? * *')
    expect(Object.fromEntries(Object.entries(states).map(([f, s]) => [f, s.type]))).toEqual({
      second: 1,
      minute: 1,
      hour: 1,
      day: 5,
      month: 1,
      week: 1,
      year: 5,
    })
    expect(joinExpression(buildParts(states))).toEqual({ value: '* * * ? * *' })
  })

  it.each([
    ['* * * ? * ?', ERROR_BOTH_NONE],
    ['* * * 1 * 2', ERROR_NEITHER_NONE],
  ])('%j is refused: %s', (text, error) => {
    expect(joinExpression(splitExpression(text))).toEqual({ error })
  })

  it('a year joins as the seventh part', () => {
    expect(joinExpression({ ...splitExpression('0 0 8 ? * 2-6'), year: '2027' })).toEqual({
      value: '0 0 8 ? * 2-6 2027',
    })
  })
})

describe('a range read with more than its two numbers', () => {
  const bare = { head: '', tail: '', step: null, fromLast: false }
  it.each([
    ['hour', '8-18/2', [8, 18], { step: 2 }, '8-18/2'],
    ['minute', '10-50/20', [10, 50], { step: 20 }, '10-50/20'],
    ['week', 'MON-FRI/2', [1, 5], { step: 2 }, '2-6/2'],
    ['day', '1-5,10', [1, 5], { tail: '10' }, '1-5,10'],
    ['week', 'SUN,MON-WED', [1, 3], { head: '1' }, '1,2-4'],
    ['day', 'L-3', [1, 3], { fromLast: true }, 'L-3'],
    ['hour', '0,12-20/4,23', [12, 20], { head: '0', step: 4, tail: '23' }, '0,12-20/4,23'],
  ])('%s %j shows 周期 %j with %j and, touched, writes %j', (field, text, cycle, extra, written) => {
    const state = readPart(field, text)
    expect(state).toMatchObject({ type: TYPE.CYCLE, cycle, extra: { ...bare, ...extra } })
    expect(buildPart(field, touch(state))).toBe(written)
  })

  it('its controls change what it holds: another step, a step of one, or the bare range', () => {
    const hours = touch(readPart('hour', '8-18/2'))
    hours.extra.step = 3
    expect(buildPart('hour', hours)).toBe('8-18/3')
    hours.extra.step = 1
    expect(buildPart('hour', hours)).toBe('8-18')
    expect(buildPart('day', dropExtra(readPart('day', 'L-3,15')))).toBe('1-3')
    // what a range held stays with its option: another option writes without it
    expect(buildPart('day', { ...touch(readPart('day', '1-5,10')), type: TYPE.LOOP })).toBe('1/1')
  })

  it('a loop keeps the list items beside it', () => {
    expect(buildPart('minute', touch(readPart('minute', '5,0/15,50')))).toBe('5,0/15,50')
  })

  it('touched, a part is written from its controls even where they end as it was read', () => {
    // the hour's "周期" ends at 2 at the earliest: its boxes show 0 to 2
    expect(buildPart('hour', readPart('hour', '0-1'))).toBe('0-1')
    expect(buildPart('hour', touch(readPart('hour', '0-1')))).toBe('0-2')
    expect(buildPart('week', touch(readPart('week', 'MON-FRI')))).toBe('2-6')
  })

  it('reading another part clears the ticks of "指定" and what a range held', () => {
    const ticked = readPart('minute', '0,15', state('minute'))
    const next = readPart('minute', '5-10', ticked)
    expect(next.picked).toEqual([])
    expect(buildPart('minute', { ...touch(next), type: TYPE.PICK })).toBe('*')
    const stepped = readPart('hour', '8-18/2', state('hour'))
    const plain = readPart('hour', '9', stepped)
    expect(buildPart('hour', { ...touch(plain), type: TYPE.CYCLE })).toBe('8-18')
  })
})
