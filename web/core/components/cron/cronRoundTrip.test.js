// The cron editor against an outside reader of timetables: opened on an expression and confirmed
// untouched, it gives back one that fires at the same times; and what its controls show of a part
// (names read as numbers, in the week numbering it shows; a step, list items beside a range) builds
// a part that fires as written once the user touched them and set them back.
import { describe, expect, it } from 'vitest'
import { Cron } from 'croner'
import { buildParts, joinExpression, readExpression, readPart, touch, TYPE } from './cronParts.js'

// Seven parts, seconds first, an optional year, "?" for the day or week left open, and the
// weekday counted 1 = Sunday … 7 = Saturday (a range that ends before it starts wraps the week).
const ORACLE = { alternativeWeekdays: true, mode: '6-or-7-parts', sloppyRanges: true }
const FROM = new Date(2026, 11, 14, 9, 0, 0) // a Monday
const HOUR = 3600 * 1000
/**
 * When a timetable fires: its next hundred runs, and the first run after each hour of a fortnight
 * (enough to tell every weekday from every other one, and a step over the hours from none).
 */
const fireTimes = (text) => {
  const cron = new Cron(text, ORACLE)
  const hourly = Array.from({ length: 14 * 24 }, (_, i) => cron.nextRun(new Date(FROM.getTime() + i * HOUR - 1000)))
  return [...cron.nextRuns(100, FROM), ...hourly].map((d) => d?.toISOString() ?? null)
}

const confirmUntouched = (text) => joinExpression(buildParts(readExpression(text)))
/**
 * What "确定" writes once the user touched every part and set its controls back as they were read
 * (chose another option and this one again): each part is built from its controls.
 */
const touchedAndSetBack = (text) => {
  const states = readExpression(text)
  for (const state of Object.values(states)) {
    const type = state.type
    touch(state).type = TYPE.EVERY
    state.type = type
  }
  return joinExpression(buildParts(states))
}

// Forms the options show exactly: rebuilt from them, the part fires as written.
const SHOWN = [
  // the editor's own examples
  '* * * ? * *',
  '0 0 8 ? * 2-6',
  '0 0 12 ? * 6#2',
  '0 0 0 ? * 1L',
  '0 0 0 ? * 2/3',
  '0 0,15,30,45 * ? * *',
  '0 0/15 8-18 ? * 2-6 2027',
  // names of weekdays and months, any case, alone, in lists, ranges, loops, "#" and "L"
  '0 0 8 ? * MON-FRI',
  '0 0 8 ? * mon-fri',
  '0 0 12 1 JAN,JUL ?',
  '0 0 9 ? * MON,WED,FRI',
  '0 0 9 ? * Sat,Sun',
  '0 0 9 ? * SAT-SUN',
  '0 0 9 ? * SUN',
  '0 0 9 1 jan-mar ?',
  '0 0 9 1 JAN,apr,Jul,OCT ?',
  '0 0 9 ? FEB/3 MON',
  '0 0 9 ? * TUE/2',
  '0 0 9 ? * MON#2',
  '0 0 9 ? * FRIL',
  // lists, ranges and steps in numbers
  '0 5,35 9,12,18 * * ?',
  '0 0 9-17 10-20 * ?',
  '0 0 8 ? * 7,1',
  '*/5 * * * * ?',
  '0 */10 * * * ?',
  '0 0 */2 ? * *',
  '0 0 0 */5 * ?',
  '0 0 0 ? * */2',
  '0 0 0 1 */3 ?',
  // last day, nearest working day, nth weekday, last weekday
  '0 15 10 L * ?',
  '0 0 1 15W * ?',
  '0 0 1 1W * ?',
  '0 15 10 ? * 6#3',
  '0 15 10 ? * 6L',
  // years
  '0 15 10 ? * 6L 2027-2029',
  '0 0 12 ? * MON 2027-2028',
]

// Ranges with what the "周期" controls hold beyond their two numbers (a step, list items before or
// after), and loops with list items, generated over each part of a plain timetable.
const FORMS = {
  second: ['10-50/20', '1-5,10', '0/15,50'],
  minute: ['10-50/20', '0-30/15,45', '5,20-40/10'],
  hour: ['8-18/2', '1-5,10', '0,12-20/4', '6/8,23'],
  day: ['1-5,10', '10-20/3', '1,7-8', '5/10,28'],
  month: ['JAN-JUN/2', '1,7-8', 'MAR-NOV/4,DEC'],
  week: ['MON-FRI/2', 'MON-FRI,SUN', 'SAT,MON-WED', '2-4,7', 'TUE-SAT/3', '1/2,4'],
}
const PLAIN = ['0', '0', '9', '?', '*', '*']
const FIELD_AT = ['second', 'minute', 'hour', 'day', 'month', 'week']
const generated = () => {
  const out = []
  FIELD_AT.forEach((field, at) =>
    FORMS[field].forEach((form) => {
      const parts = [...PLAIN]
      parts[at] = form
      if (field === 'day') parts[5] = '?'
      out.push(parts.join(' '))
    }),
  )
  // every part at once, the day or the week left open
  for (let i = 0; i < 4; i += 1) {
    const pick = (field) => FORMS[field][i % FORMS[field].length]
    const [s, m, h, d, mo, w] = FIELD_AT.map(pick)
    out.push(`${s} ${m} ${h} ? ${mo} ${w}`, `${s} ${m} ${h} ${d} ${mo} ?`)
  }
  out.push('30 */7 1-5,20 ? JAN,JUL-AUG 2-6,SAT')
  return out
}
const GENERATED = generated()

// Forms the controls cannot show: confirmed untouched they are kept as written.
const NOT_SHOWN = [
  '0 0 9 ? * FRI-MON', // a week range that wraps past Sunday, ending on Monday
  '0 0 0-1 * * ?', // "周期" of the hour ends at 2 at the earliest
  '0 0 0 LW * ?',
  '0 0 0 ? * 2#5', // the fifth Monday: "本月第" stops at 4
  '0 0 0 1 1 ? 2030',
  '0 0 0 1 1 ? 2030,2032',
  '0 0 0 1 1 ? 2028/4',
  '0 0 0 1,15,L * ?',
]

describe('opened and confirmed untouched, a timetable fires as before', () => {
  it.each([...SHOWN, ...GENERATED, ...NOT_SHOWN, '0  0 8 ? * MON-FRI'])('%j', (text) => {
    const before = fireTimes(text)
    expect(before.filter(Boolean).length).toBeGreaterThan(0)
    const { value, error } = confirmUntouched(text)
    expect(error).toBeUndefined()
    expect(fireTimes(value)).toEqual(before)
  })
})

describe('the controls read a part as it fires', () => {
  it.each([...SHOWN, ...GENERATED])('%j touched and set back fires as before', (text) => {
    const { value, error } = touchedAndSetBack(text)
    expect(error).toBeUndefined()
    expect(fireTimes(value)).toEqual(fireTimes(text))
  })

  it('a fortnight tells a step over the weekdays from none', () => {
    expect(fireTimes('0 0 8 ? * MON-FRI/2')).not.toEqual(fireTimes('0 0 8 ? * MON-FRI'))
  })

  it.each([
    ['week', 'MON-FRI', { type: TYPE.CYCLE, cycle: [1, 5] }],
    ['week', 'sat-SUN', { type: TYPE.CYCLE, cycle: [6, 7] }],
    ['week', 'SUN,Mon', { type: TYPE.PICK, picked: [7, 1] }],
    ['week', 'TUE/2', { type: TYPE.LOOP, loop: [2, 2] }],
    ['week', 'FRI#3', { type: TYPE.NTH_WEEK, nth: { weekday: 5, week: 3 } }],
    ['week', 'FRIL', { type: TYPE.LAST, last: 5 }],
    ['month', 'JAN,JUL', { type: TYPE.PICK, picked: [1, 7] }],
    ['month', 'mar-Nov', { type: TYPE.CYCLE, cycle: [3, 11] }],
    ['month', 'FEB/3', { type: TYPE.LOOP, loop: [2, 3] }],
  ])('%s %j shows %j', (field, text, shown) => {
    expect(readPart(field, text)).toMatchObject(shown)
  })

  it('a part changed in the editor is built from its options again', () => {
    const states = readExpression('0 0 8 ? * MON-FRI')
    touch(states.week).cycle = [1, 4] // Monday to Thursday
    const { value } = joinExpression(buildParts(states))
    expect(value).toBe('0 0 8 ? * 2-5')
    const weekdays = new Cron(value, ORACLE).nextRuns(20, FROM).map((d) => d.getDay())
    expect(new Set(weekdays)).toEqual(new Set([1, 2, 3, 4]))
  })
})
