import { describe, expect, it } from 'vitest'
import { minutesSecondsText as clockText } from '@/core/utils/date.js'
import {
  buildFocusRows,
  circleFraction,
  clampMinutes,
  computeTimeLeft,
  correctStartTime,
  dailyTargetText,
  displaySeconds,
  formatHours,
  parseSettings,
  phaseEndNotice,
  taskStatusTag,
  traySnapshot,
} from './tomatoClockUtils.js'

const T0 = new Date('2026-12-14T09:00:00+08:00').getTime()

describe('lengths', () => {
  it.each([
    [25, 'WORK', 25],
    [90, 'WORK', 60],
    [0, 'WORK', 1],
    ['abc', 'WORK', 1],
    [undefined, 'WORK', 1],
    [null, 'BREAK', 1],
    ['7.9', 'BREAK', 7],
    [45, 'BREAK', 30],
  ])('clampMinutes(%j, %s) = %i', (value, limit, expected) => {
    expect(clampMinutes(value, limit)).toBe(expected)
  })

  it('a stored object keeps its other keys; a missing key reads as 1 minute', () => {
    expect(parseSettings('{"workMinutes":45,"theme":"dark"}')).toEqual({
      workMinutes: 45,
      breakMinutes: 1,
      theme: 'dark',
    })
    expect(parseSettings('[]')).toBeNull()
    expect(parseSettings(null)).toBeNull()
    expect(() => parseSettings('{oops')).toThrow()
  })
})

describe('timer maths', () => {
  it.each([
    [1500, 0, { timeLeft: 1500, isCompleted: false, extraTime: 0 }],
    [1500, 1499, { timeLeft: 1, isCompleted: false, extraTime: 0 }],
    [1500, 1500, { timeLeft: 0, isCompleted: true, extraTime: 0 }],
    [1500, 1800, { timeLeft: 0, isCompleted: true, extraTime: 300 }],
    [1500, -3, { timeLeft: 1500, isCompleted: false, extraTime: 0 }],
  ])('computeTimeLeft(%i, %i)', (total, elapsed, expected) => {
    expect(computeTimeLeft(total, elapsed)).toEqual(expected)
  })

  it.each([
    [1500, '25:00'],
    [59, '00:59'],
    [3661, '61:01'],
    [0, '00:00'],
  ])('clock of %i s reads %s', (seconds, text) => {
    expect(clockText(seconds)).toBe(text)
  })

  it('once completed the clock counts up from the phase length', () => {
    const state = { isCompleted: true, timeLeft: 0, startTime: new Date(T0), nowTick: T0 + 1505000 }
    expect(clockText(displaySeconds(state))).toBe('25:05')
    expect(displaySeconds({ ...state, isCompleted: false, timeLeft: 12 })).toBe(12)
  })

  it.each([
    [{ totalDuration: 0, isCompleted: false, timeLeft: 0 }, 0],
    [{ totalDuration: 1500, isCompleted: false, timeLeft: 1500 }, 0],
    [{ totalDuration: 1500, isCompleted: false, timeLeft: 375 }, 0.75],
    [{ totalDuration: 1500, isCompleted: true, timeLeft: 0, startTime: T0, nowTick: T0 + 3000000 }, 1],
    [{ totalDuration: 1500, isCompleted: true, timeLeft: 0, startTime: T0, nowTick: T0 + 750000 }, 0.5],
  ])('circle fraction of %j', (state, fraction) => {
    expect(circleFraction(state)).toBeCloseTo(fraction)
  })

  it.each([
    ['', null],
    [T0 + 1001, { refused: true }],
    [T0 + 1000, { refused: false, startTime: T0 + 1000, timeLeft: 1500, isCompleted: false, extraTime: 0 }],
    [
      '2026-12-14 08:30:00',
      { refused: false, startTime: T0 - 1800000, timeLeft: 0, isCompleted: true, extraTime: 300 },
    ],
    [
      '2026-12-14 08:50:00',
      { refused: false, startTime: T0 - 600000, timeLeft: 900, isCompleted: false, extraTime: 0 },
    ],
  ])('start corrected to %j at 09:00 during 25 minutes', (value, expected) => {
    expect(correctStartTime(value, 1500, T0)).toEqual(expected)
  })
})

describe('tray snapshot and notice', () => {
  const base = {
    isWorkMode: true,
    isRunning: false,
    isCompleted: false,
    startTime: null,
    totalDuration: 1500,
    submitting: false,
  }
  it.each([
    [base, { mode: 'work', status: 'idle', endsAtMs: null, startedAtMs: null, submitting: false }],
    [
      { ...base, isRunning: true, startTime: new Date(T0) },
      { mode: 'work', status: 'running', endsAtMs: T0 + 1500000, startedAtMs: T0, submitting: false },
    ],
    [
      {
        ...base,
        isWorkMode: false,
        isRunning: true,
        isCompleted: true,
        startTime: new Date(T0),
        totalDuration: 300,
        submitting: true,
      },
      { mode: 'rest', status: 'completed', endsAtMs: T0 + 300000, startedAtMs: T0, submitting: true },
    ],
    [
      { ...base, startTime: new Date(T0) },
      { mode: 'work', status: 'idle', endsAtMs: null, startedAtMs: null, submitting: false },
    ],
  ])('snapshot of %j', (state, expected) => {
    expect(traySnapshot(state)).toEqual(expected)
  })

  it('phase-end notices by mode', () => {
    expect(phaseEndNotice(true)).toEqual({
      title: '工作时间结束',
      body: '点击"结束"按钮完成当前阶段',
      notificationType: 'tomato-work',
    })
    expect(phaseEndNotice(false)).toEqual({
      title: '休息时间结束',
      body: '点击"结束"按钮完成当前阶段',
      notificationType: 'tomato-rest',
    })
  })
})

describe('focus panel', () => {
  it.each([
    [undefined, '0小时'],
    ['x', '0小时'],
    [0, '0分钟'],
    [1.999, '2小时'],
    [1.5, '1小时30分钟'],
    [0.25, '15分钟'],
    [3, '3小时'],
  ])('hours %j read %s', (value, text) => {
    expect(formatHours(value)).toBe(text)
  })

  it.each([
    ['PENDING', '待安排', 'tag--pending'],
    ['TO_DO', '未开始', 'tag--pending'],
    ['IN_PROGRESS', '进行中', 'tag--active'],
    ['EXPIRED', '已过期', 'tag--expired'],
    ['PAUSED', '已挂起', 'tag--done'],
    ['CANCELED', '已取消', 'tag--done'],
    ['COMPLETED', '已完成', 'tag--done'],
    ['toString', '未知', 'tag--active'],
    [undefined, '未知', 'tag--active'],
  ])('status %s shows %s (%s)', (status, text, style) => {
    expect(taskStatusTag(status)).toEqual({ text, style })
  })

  it('groups by task and category, names the empty groups, sorts and drops empty categories', () => {
    const { todayTasks, categoryChartData } = buildFocusRows([
      {
        taskId: 't1',
        taskIdName: '写报告',
        taskStatus: 'IN_PROGRESS',
        category: 'c1',
        categoryName: '工作',
        sumDuration: 0.5,
      },
      {
        taskId: 't1',
        taskIdName: '写报告',
        taskStatus: 'IN_PROGRESS',
        category: 'c1',
        categoryName: '工作',
        sumDuration: '0.255',
      },
      { taskId: null, category: null, sumDuration: 1.2 },
      {
        taskId: 't2',
        taskIdName: '读书',
        taskStatus: 'TO_DO',
        category: 'c2',
        categoryName: '学习',
        sumDuration: 'n/a',
      },
    ])
    expect(todayTasks).toEqual([
      { taskId: '', taskName: '未关联任务', taskStatus: 'COMPLETED', categoryName: '未分类', totalDuration: 1.2 },
      { taskId: 't1', taskName: '写报告', taskStatus: 'IN_PROGRESS', categoryName: '工作', totalDuration: 0.76 },
      { taskId: 't2', taskName: '读书', taskStatus: 'TO_DO', categoryName: '学习', totalDuration: 0 },
    ])
    expect(categoryChartData).toEqual([
      { name: '未分类', value: 1.2 },
      { name: '工作', value: 0.76 },
    ])
  })

  it('daily target text', () => {
    expect(dailyTargetText({ effectiveDailyTargetMinutes: 90, dailyTargetMinutes: 120 })).toBe('今日目标 1小时30分钟')
    expect(dailyTargetText({ effectiveDailyTargetMinutes: null, dailyTargetMinutes: 120 })).toBe('今日目标 2小时')
    expect(dailyTargetText({ dailyTargetMinutes: 10 })).toBe('')
    expect(dailyTargetText(null)).toBe('')
  })
})
