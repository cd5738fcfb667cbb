import { describe, expect, it } from 'vitest'
import {
  bringForwardTime,
  defaultInterval,
  delayTime,
  durationBetween,
  startBefore,
  steppedDuration,
  validateLog,
} from './logTime.js'

const D = '2024-05-01'

describe('log interval arithmetic', () => {
  it.each([
    ['10:00:00', '10:20:00', 0.33],
    ['10:00:00', '11:30:00', 1.5],
    ['10:00:00', '10:00:00', 0],
    ['11:00:00', '10:00:00', 0], // an end before the start is held at 0
    ['23:30:00', null, null],
  ])('duration %s → %s = %s', (start, end, hours) => {
    expect(durationBetween(`${D} ${start}`, end && `${D} ${end}`)).toBe(hours)
  })

  it('moves only the start when a duration is typed, and nothing for 0', () => {
    expect(startBefore(`${D} 12:00:00`, 1.25)).toBe(`${D} 10:45:00`)
    expect(startBefore(`${D} 00:10:00`, 0.5)).toBe('2024-04-30 23:40:00')
    expect(startBefore(`${D} 12:00:00`, 0)).toBeNull()
    expect(startBefore('', 1)).toBeNull()
  })

  it.each([
    [0.5, -0.5, 0],
    [0, -0.5, 0],
    [0.33, 0.5, 0.83],
    [undefined, 0.5, 0.5],
  ])('steps %s by %s to %s', (duration, step, next) => {
    expect(steppedDuration(duration, step)).toBe(next)
  })

  it.each([
    ['10:17:45', '10:00:00', '10:30:00'],
    ['10:45:10', '10:30:00', '11:00:00'],
    ['10:30:15', '10:30:00', '11:00:00'],
    ['10:30:00', '10:00:00', '11:00:00'],
    ['10:00:00', '09:30:00', '10:30:00'],
  ])('%s: forward %s, delay %s', (time, forward, later) => {
    expect(bringForwardTime(`${D} ${time}`)).toBe(`${D} ${forward}`)
    expect(delayTime(`${D} ${time}`)).toBe(`${D} ${later}`)
  })

  it('crosses midnight both ways and leaves an empty time alone', () => {
    expect(bringForwardTime(`${D} 00:00:00`)).toBe('2024-04-30 23:30:00')
    expect(delayTime(`${D} 23:45:00`)).toBe('2024-05-02 00:00:00')
    expect(bringForwardTime('')).toBe('')
    expect(delayTime(undefined)).toBeUndefined()
  })
})

describe('defaults of a new log', () => {
  const now = new Date(`${D}T10:00:30`).getTime()
  it.each([
    [{}, `${D} 09:29:30`, `${D} 09:59:30`, 0.5],
    [{ endTime: `${D} 18:00:00` }, `${D} 09:29:30`, `${D} 09:59:30`, 0.5],
    [{ startTime: `${D} 14:00:00` }, `${D} 14:00:00`, `${D} 14:30:00`, 0.5],
    [{ startTime: `${D} 10:00:00`, endTime: `${D} 10:20:00` }, `${D} 10:00:00`, `${D} 10:20:00`, 0.33],
  ])('%o', (given, start, end, hours) => {
    expect(defaultInterval(given, now)).toEqual({ startTime: start, endTime: end, duration: hours })
  })
})

describe('validation before the precheck', () => {
  it.each([
    [{ startTime: `${D} 10:00:00`, endTime: `${D} 09:59:59` }, '结束时间不能早于开始时间'],
    [{ startTime: `${D} 10:00:00`, endTime: `${D} 10:00:00` }, ''],
    [{ createTaskFlag: true, taskName: '   ' }, '请输入任务标题'],
    [{ createTaskFlag: true, taskName: '写周报' }, ''],
    [{ createTaskFlag: false }, ''],
  ])('%o → %s', (log, problem) => {
    expect(validateLog(log)).toBe(problem)
  })
})
