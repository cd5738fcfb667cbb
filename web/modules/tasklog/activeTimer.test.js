import { beforeEach, describe, expect, it, vi } from 'vitest'
import {
  clearActiveTimer,
  isActiveTimerFresh,
  isOwnRecord,
  readActiveTimer,
  runningTimerOf,
  segmentOf,
  startActiveTimer,
  takeOverActiveTimer,
  touchActiveTimer,
  updateActiveTimer,
} from './activeTimer.js'
import { BEHAVIOR_EVENT, recordBehaviorEvent } from './taskBehaviorMetrics.js'

const KEY = 'active_timer_state'
const T0 = new Date('2026-12-14T09:00:00+08:00').getTime()
const stored = () => JSON.parse(localStorage.getItem(KEY))
const put = (value) => localStorage.setItem(KEY, typeof value === 'string' ? value : JSON.stringify(value))

beforeEach(() => {
  localStorage.clear()
  vi.restoreAllMocks()
})

describe('reading the record', () => {
  it.each([
    ['absent', undefined, null],
    ['not JSON', '{oops', null],
    ['not an object', '42', null],
    ['an array', '[1]', null],
    ['start 0', { kind: 'timer', startTime: 0 }, null],
    ['start not a number', { kind: 'timer', startTime: 'soon' }, null],
    [
      'unknown kind and texts of the wrong type',
      { kind: 'stopwatch', startTime: T0, taskId: 7, category: null, progress: ['x'] },
      { kind: 'timer', startTime: T0, taskId: '', category: '', progress: '', updatedAt: T0, stale: false },
    ],
    [
      'a numeric text start, no updatedAt',
      { kind: 'tomato', startTime: String(T0), progress: 'p' },
      { kind: 'tomato', startTime: T0, taskId: '', category: '', progress: 'p', updatedAt: T0, stale: false },
    ],
  ])('%s', (_, value, expected) => {
    if (value !== undefined) put(value)
    expect(readActiveTimer(T0)).toEqual(expected)
  })

  it.each([
    [300000, false],
    [300001, true],
  ])('a record written %i ms ago is stale: %s', (age, stale) => {
    put({ kind: 'timer', startTime: T0 - 3600000, updatedAt: T0 })
    expect(readActiveTimer(T0 + age).stale).toBe(stale)
    expect(isActiveTimerFresh(T0 + age)).toBe(!stale)
  })

  it.each([
    ['nothing stored', undefined, 'timer', false],
    ['a fresh timer', { kind: 'timer', startTime: T0 - 60000, updatedAt: T0 }, 'timer', true],
    ['a fresh Pomodoro, asked for a timer', { kind: 'tomato', startTime: T0 - 60000, updatedAt: T0 }, 'timer', false],
    ['a fresh Pomodoro', { kind: 'tomato', startTime: T0 - 60000, updatedAt: T0 }, 'tomato', true],
    ['a stale timer', { kind: 'timer', startTime: T0 - 3600000, updatedAt: T0 - 300001 }, 'timer', false],
  ])('a running timer of a kind: %s', (_, value, kind, runs) => {
    if (value !== undefined) put(value)
    const record = runningTimerOf(kind, T0)
    expect(record).toEqual(runs ? readActiveTimer(T0) : null)
  })

  it('unavailable storage reads as nothing and writes are skipped', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied')
    })
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('denied')
    })
    expect(readActiveTimer(T0)).toBeNull()
    expect(startActiveTimer('timer', {}, T0)).toMatchObject({ conflict: false, handover: null })
  })
})

describe('starting and taking over', () => {
  it('a fresh record of either kind blocks a plain start and nothing is written', () => {
    for (const kind of ['timer', 'tomato']) {
      put({ kind, startTime: T0, updatedAt: T0 })
      const before = localStorage.getItem(KEY)
      const result = startActiveTimer('timer', { taskId: 'x' }, T0 + 300000)
      expect(result).toMatchObject({ conflict: true, handover: null, active: { kind, startTime: T0 } })
      expect(localStorage.getItem(KEY)).toBe(before)
    }
  })

  it('a stale record is replaced and handed over from its start to the new start', () => {
    put({ kind: 'tomato', startTime: T0, updatedAt: T0 + 60000, taskId: 't1', category: 'c1', progress: 'done a' })
    const now = T0 + 60000 + 300001
    const result = startActiveTimer('timer', {}, now)
    expect(result.conflict).toBe(false)
    expect(result.handover).toEqual({
      startTime: T0,
      endTime: now,
      minutes: 6,
      taskId: 't1',
      category: 'c1',
      progress: 'done a',
    })
    expect(stored()).toEqual({ kind: 'timer', startTime: now, taskId: '', category: '', progress: '', updatedAt: now })
  })

  it('a take-over replaces a fresh record and hands it over; its fields and kind are normalised', () => {
    put({ kind: 'timer', startTime: T0, updatedAt: T0 })
    const now = T0 + 90000
    const result = takeOverActiveTimer('pomodoro', { taskId: 't', category: 'c', progress: 'p', startTime: 0 }, now)
    expect(result.conflict).toBe(false)
    expect(result.handover).toMatchObject({ startTime: T0, endTime: now, minutes: 2 })
    expect(result.active).toEqual({
      kind: 'timer',
      startTime: now,
      taskId: 't',
      category: 'c',
      progress: 'p',
      updatedAt: now,
    })
    expect(takeOverActiveTimer('tomato', { startTime: T0 + 5 }, now).active.startTime).toBe(T0 + 5)
  })

  it.each([
    [10000, 1],
    [29999, 1],
    [89999, 1],
    [90000, 2],
    [150000, 3],
  ])('a segment of %i ms counts %i minute(s)', (length, minutes) => {
    expect(segmentOf({ startTime: T0 }, T0 + length).minutes).toBe(minutes)
  })
})

describe('updating', () => {
  it('merges only the named fields, even empty ones, and makes a stale record fresh', () => {
    put({ kind: 'tomato', startTime: T0, updatedAt: T0, taskId: 't', category: 'c', progress: 'p' })
    const now = T0 + 400000
    expect(readActiveTimer(now).stale).toBe(true)
    expect(updateActiveTimer({ progress: '', startTime: 'not a time' }, now)).toEqual({
      kind: 'tomato',
      startTime: T0,
      taskId: 't',
      category: 'c',
      progress: '',
      updatedAt: now,
    })
    expect(readActiveTimer(now).stale).toBe(false)
    expect(updateActiveTimer({ startTime: T0 - 1000 }, now).startTime).toBe(T0 - 1000)
    expect(touchActiveTimer(now + 5).updatedAt).toBe(now + 5)
  })

  it('writes nothing without a record', () => {
    expect(updateActiveTimer({ progress: 'x' }, T0)).toBeNull()
    expect(touchActiveTimer(T0)).toBeNull()
    expect(localStorage.getItem(KEY)).toBeNull()
  })

  it('clear removes the record; ownership means the same kind and start', () => {
    put({ kind: 'timer', startTime: T0 })
    const record = readActiveTimer(T0)
    expect(isOwnRecord(record, 'timer', T0)).toBe(true)
    expect(isOwnRecord(record, 'timer', T0 + 1)).toBe(false)
    expect(isOwnRecord(record, 'tomato')).toBe(false)
    expect(isOwnRecord(null, 'timer')).toBe(false)
    clearActiveTimer()
    expect(readActiveTimer(T0)).toBeNull()
  })
})

describe('behaviour log', () => {
  it('keeps the last 200 entries, oldest first', () => {
    vi.useFakeTimers()
    vi.setSystemTime(T0)
    for (let i = 0; i < 201; i += 1) recordBehaviorEvent(BEHAVIOR_EVENT.TIMER_START, { i })
    const log = JSON.parse(localStorage.getItem('task_behavior_metrics'))
    expect(log).toHaveLength(200)
    expect(log[0]).toEqual({ event: 'timer_start', payload: { i: 1 }, at: T0 })
    expect(log[199].payload).toEqual({ i: 200 })
    vi.useRealTimers()
  })

  it('replaces a stored value that is not an array and answers the entry even when storing fails', () => {
    localStorage.setItem('task_behavior_metrics', '{"x":1}')
    recordBehaviorEvent(BEHAVIOR_EVENT.LOG_CREATED, { source: 'tomato' })
    expect(JSON.parse(localStorage.getItem('task_behavior_metrics'))).toMatchObject([
      { event: 'log_created', payload: { source: 'tomato' } },
    ])
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('full')
    })
    expect(recordBehaviorEvent(BEHAVIOR_EVENT.TIMER_END)).toMatchObject({ event: 'timer_end', payload: {} })
  })
})
