import { describe, it, expect } from 'vitest'
import {
  targetMaxMinutes,
  normalizeTargetMinutes,
  targetMinutesToHours,
  targetHoursToMinutes,
  resolveTargetHoursFromConfig,
  buildTargetPayload,
  pickEffectiveDailyTargetMinutes,
} from './targets.js'
import { normalizeEntryStyle } from './entry-style.js'
import { collectExtraInfoLabels, buildExtraInfoSummary } from './extra-info.js'

describe('time targets', () => {
  it.each([
    [29, 'daily', 0],
    [30, 'daily', 30],
    [1439.6, 'daily', 1440],
    [1440.4, 'daily', 0],
    [10080, 'weekly', 10080],
    [10080, 'daily', 0],
    ['120', 'daily', 120],
    ['', 'daily', 0],
    [null, 'daily', 0],
    [Infinity, 'weekly', 0],
    [true, 'daily', 0],
  ])('normalizeTargetMinutes(%j, %s) is %d', (value, kind, expected) => {
    expect(normalizeTargetMinutes(value, kind)).toBe(expected)
  })

  it('uses the daily kind by default', () => {
    expect(normalizeTargetMinutes(2000)).toBe(0)
    expect([targetMaxMinutes('weekly'), targetMaxMinutes()]).toEqual([10080, 1440])
  })

  it.each([
    [100, 1.67],
    [0, 0],
    [-5, 0],
    ['abc', 0],
  ])('%j minutes are %d hours', (minutes, hours) => expect(targetMinutesToHours(minutes)).toBe(hours))

  it.each([
    [8, 480],
    [0.4, 24],
    [0, 0],
    [-1, 0],
    ['x', 0],
  ])('%j hours are %d minutes', (hours, minutes) => expect(targetHoursToMinutes(hours)).toBe(minutes))

  it('builds the payload from the settings form', () => {
    expect(buildTargetPayload({ workday: 8, holiday: 0.4, weekly: 200 })).toEqual({
      dailyTargetMinutes: 480,
      workdayDailyTargetMinutes: 480,
      holidayDailyTargetMinutes: 0,
      weeklyTargetMinutes: 0,
    })
  })

  it.each([
    [{ dailyTargetMinutes: 480 }, { daily: 8, workday: 8, holiday: 8, weekly: 0 }],
    [
      {
        dailyTargetMinutes: 480,
        workdayDailyTargetMinutes: 600,
        holidayDailyTargetMinutes: 0,
        weeklyTargetMinutes: 2400,
      },
      { daily: 8, workday: 10, holiday: 0, weekly: 40 },
    ],
    [
      { dailyTargetMinutes: {}, weeklyTargetMinutes: '600' },
      { daily: 0, workday: 0, holiday: 0, weekly: 10 },
    ],
    [null, { daily: 0, workday: 0, holiday: 0, weekly: 0 }],
  ])('hours of %j', (config, hours) => expect(resolveTargetHoursFromConfig(config)).toEqual(hours))

  it.each([
    [{ effectiveDailyTargetMinutes: 300, dailyTargetMinutes: 480 }, 300],
    [{ effectiveDailyTargetMinutes: null, dailyTargetMinutes: 480 }, 480],
    [{ effectiveDailyTargetMinutes: 10, dailyTargetMinutes: 480 }, 0],
    [{ effectiveDailyTargetMinutes: '90.4' }, 90],
    [null, 0],
  ])('effective daily target of %j is %d', (config, minutes) => {
    expect(pickEffectiveDailyTargetMinutes(config)).toBe(minutes)
  })
})

describe('entry style', () => {
  it.each([
    [' light ', 'LIGHT'],
    ['LIGHT', 'LIGHT'],
    ['full', 'FULL'],
    ['lite', 'FULL'],
    [null, 'FULL'],
    [1, 'FULL'],
  ])('%j is %s', (value, style) => expect(normalizeEntryStyle(value)).toBe(style))
})

describe('light form summary', () => {
  it('names what the task holds in a fixed order', () => {
    const task = {
      status: 'IN_PROGRESS',
      parentId: 'p',
      goalId: 'g',
      attachmentCount: 2,
      remindFlag: 'YES',
      recurringFlag: 'YES',
      actualDuration: 1,
      plannedDuration: 2,
      remark: '备注文字',
    }
    expect(collectExtraInfoLabels(task)).toEqual([
      '备注',
      '计划时长',
      '实际时长',
      '重复规则',
      '提醒',
      '附件',
      '归属目标',
      '上级任务',
      '任务状态',
    ])
    expect(buildExtraInfoSummary({ remark: 'x', remindFlag: 'YES' })).toBe(
      '这条任务还有备注、提醒等信息，展开后可查看与修改',
    )
  })

  it.each([
    [{ status: 'PENDING', recurringFlag: 'NO', attachmentCount: 0, remark: '' }],
    [{ attachmentCount: '3' }],
    // 0 and "" count as not set, like null: a zero duration or an empty goal shows nothing
    [{ plannedDuration: 0, actualDuration: 0, goalId: '', parentId: 0, remark: null }],
    [{ parentId: '0', goalId: null, status: 'PENDING' }],
    [null],
    ['task'],
  ])('says nothing for %j', (task) => {
    expect(collectExtraInfoLabels(task)).toEqual([])
    expect(buildExtraInfoSummary(task)).toBe('')
  })
})
