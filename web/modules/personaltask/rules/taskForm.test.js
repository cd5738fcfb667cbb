import { describe, expect, it } from 'vitest'
import {
  applyAddParams,
  applyPrefill,
  buildTaskPayload,
  buildTaskRules,
  featureConfigOf,
  voiceStageText,
} from './taskForm.js'

async function validate(rules, form) {
  const problems = {}
  for (const [field, list] of Object.entries(rules)) {
    for (const rule of list) {
      const value = form[field]
      if (rule.required && (value === '' || value === null || value === undefined)) {
        problems[field] = rule.message
        break
      }
      if (rule.validator) {
        let message = ''
        rule.validator(rule, value, (err) => {
          message = err ? err.message : ''
        })
        if (message) {
          problems[field] = message
          break
        }
      }
    }
  }
  return problems
}

const base = { name: '写周报', status: 'PENDING', recurringFlag: 'NO' }

describe('task form rules', () => {
  it.each([
    [{ name: '' }, { name: '【名称】不能为空' }],
    [{ status: '' }, { status: '【状态】不能为空' }],
    [{ parentId: 'p', goalId: 'g' }, { parentId: '该任务不能同时拥有上级任务与归属目标，请先移出目标或取消上级任务' }],
    [
      { recurringFlag: 'YES', recurrenceRule: '', recurrenceEndType: '' },
      { recurrenceRule: '【重复规则】不能为空', recurrenceEndType: '【终止类型】不能为空' },
    ],
    [
      {
        recurringFlag: 'YES',
        recurrenceRule: 'MONTHLY_NTH',
        recurrenceEndType: 'NEVER',
        recurrenceWeekdays: '',
        recurrenceMonthWeek: null,
      },
      { recurrenceWeekdays: '【星期】请选择一个星期', recurrenceMonthWeek: '【每月第几个】不能为空' },
    ],
    [
      { recurringFlag: 'YES', recurrenceRule: 'DAILY', recurrenceEndType: 'COUNT', recurrenceEndCount: 0 },
      { recurrenceEndCount: '【终止次数】必须大于 0' },
    ],
    [
      { recurringFlag: 'YES', recurrenceRule: 'DAILY', recurrenceEndType: 'DATE', recurrenceEndDate: '' },
      { recurrenceEndDate: '【终止日期】不能为空' },
    ],
    // by day: the start's own day passes even at midnight, the day before does not
    [
      {
        recurringFlag: 'YES',
        recurrenceRule: 'DAILY',
        recurrenceEndType: 'DATE',
        startTime: '2024-05-10 09:00:00',
        recurrenceEndDate: '2024-05-10 00:00:00',
      },
      {},
    ],
    [
      {
        recurringFlag: 'YES',
        recurrenceRule: 'DAILY',
        recurrenceEndType: 'DATE',
        startTime: '2024-05-10 09:00:00',
        recurrenceEndDate: '2024-05-09 00:00:00',
      },
      { recurrenceEndDate: '【终止日期】不能早于任务开始时间' },
    ],
    [{ recurringFlag: 'NO', recurrenceEndType: 'DATE', recurrenceEndDate: '' }, {}],
  ])('%j', async (patch, problems) => {
    const form = { ...base, ...patch }
    expect(await validate(buildTaskRules(form), form)).toEqual(problems)
  })
})

describe('add parameters and prefill', () => {
  it('makes a subtask, takes times, status and goal, ignores empties', () => {
    expect(applyAddParams({ id: 'n' }, { id: 'p', startTime: 'a', endTime: '', goalId: 'g', status: 'TO_DO' })).toEqual(
      { id: 'n', parentId: 'p', startTime: 'a', goalId: 'g', status: 'TO_DO' },
    )
    expect(applyAddParams({ id: 'n' }, undefined)).toEqual({ id: 'n' })
  })

  it.each([
    [{ intent: null, transcript: '明天开会' }, { name: '明天开会' }, false],
    [{ intent: { reliable: false, name: '' }, transcript: '买菜' }, { name: '买菜' }, false],
    [{ intent: { reliable: false, name: '会议' }, transcript: '买菜' }, { name: '会议' }, false],
    [
      {
        intent: {
          name: '晨跑',
          startTime: '2024-05-02T07:00:00.000',
          endTime: '2024-05-02 08:00:00',
          recurrenceRule: 'DAILY',
          plannedHours: '1',
          remindFlag: 'YES',
          remark: '带水',
        },
        transcript: 'x',
      },
      {
        name: '晨跑',
        startTime: '2024-05-02 07:00:00',
        endTime: '2024-05-02 08:00:00',
        recurringFlag: 'YES',
        recurrenceRule: 'DAILY',
        recurrenceEndType: 'NEVER',
        plannedDuration: 1,
        remark: '带水',
      },
      true,
    ],
    [{ intent: { name: 'a', remindFlag: 'YES' } }, { name: 'a' }, false],
  ])('prefill %j', (result, fields, wantsReminder) => {
    const out = applyPrefill({ id: 'n' }, result)
    expect(out.record).toEqual({ id: 'n', ...fields })
    expect(out.wantsReminder).toBe(wantsReminder)
  })
})

describe('payload and switches', () => {
  it('never sends a repeating task without an end type', () => {
    const payload = buildTaskPayload(
      { recurringFlag: 'YES', recurrenceRule: 'WEEKLY', recurrenceEndType: '', recurrenceEndDate: '' },
      [{ remindType: 'AT_TIME' }],
    )
    expect(payload).toMatchObject({
      recurrenceEndType: 'NEVER',
      recurrenceEndDate: null,
      reminderList: [{ remindType: 'AT_TIME' }],
    })
  })

  it('reads the switches of the settings', () => {
    expect(featureConfigOf({ longTermTaskFlag: 'YES', recurringTaskFlag: 'NO', subTaskFlag: 'YES' })).toEqual({
      enableLongTermTask: true,
      enableRecurringTask: false,
      enableSubTask: true,
      enableAttachment: true,
    })
    expect(featureConfigOf({ taskAttachmentFlag: 'NO' }).enableAttachment).toBe(false)
  })

  it.each([
    ['processing', '正在处理音频…'],
    ['transcribing', '语音识别中…'],
    ['parsing', '模型解析中…'],
    ['idle', '处理中…'],
  ])('stage %s', (stage, text) => {
    expect(voiceStageText(stage)).toBe(text)
  })
})
