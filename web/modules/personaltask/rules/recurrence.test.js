import { describe, expect, it } from 'vitest'
import {
  applyRecurrencePatch,
  buildFirstOccurrenceHint,
  buildRecurrenceEndText,
  buildRecurrenceRuleText,
  buildWeekdaysValidator,
  computeFirstOccurrence,
  normalizeRecurrencePayload,
  normalizeWeekdaysForRule,
  parseWeekdays,
  resolveRecurrenceRuleLabel,
  serializeWeekdays,
  stripRuleHint,
  validateRecurrence,
  RECURRENCE_RULE_EXTRA_OPTIONS,
} from './recurrence.js'

const runValidator = (rule, value) => {
  let result
  buildWeekdaysValidator(rule)(null, value, (err) => {
    result = err ? err.message : 'ok'
  })
  return result
}

describe('weekdays', () => {
  it('parses, dedupes and sorts', () => {
    expect(parseWeekdays('3,1,3,9,x')).toEqual([1, 3])
    expect(serializeWeekdays('3,1,3,9,x')).toBe('1,3')
    expect(parseWeekdays([' 7', 2, '0', '2.5'])).toEqual([2, 7])
    expect(parseWeekdays(null)).toEqual([])
  })

  it.each([
    ['MONTHLY_NTH', '1,3,5', '1'],
    ['MONTHLY_NTH', '', ''],
    ['WEEKLY_CUSTOM', '5,1,3', '1,3,5'],
    ['DAILY', '1,3,5', ''],
  ])('rule %s keeps %s as %s', (rule, days, out) => {
    expect(normalizeWeekdaysForRule(rule, days)).toBe(out)
  })

  it.each([
    ['MONTHLY_NTH', '', '【星期】请选择一个星期'],
    ['MONTHLY_NTH', '1,2', '【星期】只能选择一个星期'],
    ['MONTHLY_NTH', '2', 'ok'],
    ['WEEKLY_CUSTOM', '', '【重复星期】请至少选择一天'],
    ['WEEKLY_CUSTOM', '1,2', 'ok'],
    ['DAILY', '', 'ok'],
  ])('validator of %s with %j: %s', (rule, value, outcome) => {
    expect(runValidator(rule, value)).toBe(outcome)
  })
})

describe('labels and texts', () => {
  it.each([
    ['WEEKDAY_MON_FRI', '服务的名字', '每周工作日'],
    ['HOLIDAY', '', '法定节假日'],
    ['DAILY', '每日', '每日'],
    ['DAILY', '  ', '每天'],
    ['ODD', '', 'ODD'],
    ['', '', '-'],
  ])('rule label of %s / %j is %s', (rule, name, label) => {
    expect(resolveRecurrenceRuleLabel(rule, name)).toBe(label)
  })

  it('offers the extra rules with their hints, which the editor strips', () => {
    expect(RECURRENCE_RULE_EXTRA_OPTIONS.find((o) => o.code === 'WEEKDAY_MON_FRI').label).toBe(
      '每周工作日（周一至周五）',
    )
    expect(stripRuleHint('每周工作日（周一至周五）')).toBe('每周工作日')
    expect(stripRuleHint('每天')).toBe('每天')
  })

  it.each([
    ['', '2024-05-01 09:00:00', '', null, '-'],
    ['DAILY', '', '', null, '每天'],
    ['WEEKEND', '', '', null, '每周末'],
    ['MONTHLY_NTH', '', '3', 2, '每月 (第二个周三)'],
    ['MONTHLY_NTH', '', '', null, '每月第几个星期'],
    ['YEARLY', '2024-05-01 09:00:00', '', null, '每年 (5月1日)'],
    ['YEARLY', '', '', null, '每年'],
    ['WEEKLY', '2024-05-01 09:00:00', '', null, '每周 (周三)'],
    ['MONTHLY', '2024-05-31', '', null, '每月 (31日)'],
    ['WEEKLY_CUSTOM', '', '3,1', null, '每周 (周一、周三)'],
    ['WEEKLY_CUSTOM', '', '', null, '自定义星期'],
  ])('rule text of %s', (rule, start, days, monthWeek, text) => {
    expect(buildRecurrenceRuleText(rule, start, days, monthWeek)).toBe(text)
  })

  it.each([
    ['DATE', '2024-06-30 00:00:00', 1, '直到2024/06/30'],
    ['DATE', '2024-02-30 00:00:00', 1, '一直重复'],
    ['DATE', '', 1, '一直重复'],
    ['COUNT', '', 5, '重复5次后结束'],
    ['COUNT', '', 0, '一直重复'],
    ['COUNT', '', 2.5, '一直重复'],
    ['NEVER', '', 1, '一直重复'],
  ])('end text of %s %s %s', (type, date, count, text) => {
    expect(buildRecurrenceEndText(type, date, count)).toBe(text)
  })
})

describe('checking a repeat setting', () => {
  const base = {
    recurringFlag: 'YES',
    recurrenceRule: 'DAILY',
    recurrenceEndType: 'NEVER',
    startTime: '2024-05-10 09:00:00',
  }
  it.each([
    [{ recurringFlag: 'NO' }, ''],
    [{ recurrenceEndType: '' }, '请完善重复规则与终止类型'],
    [{ recurrenceRule: 'WEEKLY_CUSTOM', recurrenceWeekdays: '' }, '请选择重复星期'],
    [{ recurrenceRule: 'MONTHLY_NTH', recurrenceWeekdays: '2', recurrenceMonthWeek: null }, '请选择每月第几个星期'],
    [{ recurrenceEndType: 'COUNT', recurrenceEndCount: 0 }, '终止次数必须大于 0'],
    [{ recurrenceEndType: 'COUNT', recurrenceEndCount: 3 }, ''],
    // compared by day: an end date on the start's own day passes, whatever its time of day
    [{ recurrenceEndType: 'DATE', recurrenceEndDate: '2024-05-10 00:00:00' }, ''],
    [{ recurrenceEndType: 'DATE', recurrenceEndDate: '2024-05-09 23:59:59' }, '终止日期不能早于开始时间'],
    [{ recurrenceEndType: 'DATE', recurrenceEndDate: '' }, '终止日期不能早于开始时间'],
    [{ recurrenceEndType: 'DATE', recurrenceEndDate: '2024-01-01 00:00:00', startTime: '' }, ''],
  ])('%j → %j', (patch, message) => {
    expect(validateRecurrence({ ...base, ...patch })).toBe(message)
  })
})

describe('patches and payloads', () => {
  it('setting a rule makes the task repeat with an end type', () => {
    const task = { recurringFlag: 'NO', recurrenceEndType: '' }
    expect(applyRecurrencePatch(task, { recurrenceRule: 'WEEKLY' })).toBe(true)
    expect(task).toMatchObject({ recurringFlag: 'YES', recurrenceRule: 'WEEKLY', recurrenceEndType: 'NEVER' })
    task.recurrenceEndType = 'COUNT'
    applyRecurrencePatch(task, { recurrenceRule: 'DAILY' })
    expect(task.recurrenceEndType).toBe('COUNT')
  })

  it('clearing the rule resets every repeat field', () => {
    const task = {
      recurringFlag: 'YES',
      recurrenceRule: 'MONTHLY_NTH',
      recurrenceWeekdays: '3',
      recurrenceMonthWeek: 2,
      recurrenceEndType: 'COUNT',
      recurrenceEndCount: 9,
      recurrenceExecuteCount: 4,
      recurrenceEndDate: 'x',
    }
    applyRecurrencePatch(task, { recurrenceRule: '' })
    expect(task).toEqual({
      recurringFlag: 'NO',
      recurrenceRule: '',
      recurrenceWeekdays: '',
      recurrenceMonthWeek: null,
      recurrenceEndType: '',
      recurrenceEndCount: 1,
      recurrenceExecuteCount: 0,
      recurrenceEndDate: '',
    })
    expect(applyRecurrencePatch(task, { recurrenceEndCount: 3 })).toBe(false)
  })

  it('sends empties as null and never a repeating task without an end type', () => {
    expect(
      normalizeRecurrencePayload({
        recurrenceEndDate: '',
        recurrenceMonthWeek: '',
        recurrenceEndCount: undefined,
        recurrenceExecuteCount: 0,
      }),
    ).toEqual({
      recurrenceEndDate: null,
      recurrenceMonthWeek: null,
      recurrenceEndCount: null,
      recurrenceExecuteCount: 0,
    })
    expect(normalizeRecurrencePayload({ recurringFlag: 'YES', recurrenceEndType: '' }).recurrenceEndType).toBe('NEVER')
    expect(normalizeRecurrencePayload({ recurringFlag: 'NO', recurrenceEndType: '' }).recurrenceEndType).toBe('')
  })
})

describe('first occurrence', () => {
  it.each([
    // Saturday 2024-05-04 with an empty map: Monday
    ['2024-05-04 08:00:00', 'WEEKDAY', '', null, {}, '2024-05-06 08:00:00', true],
    // 2024-05-01 is a statutory day off; the map says the 2nd and 3rd too, the 5th is a working Sunday
    [
      '2024-05-01 08:00:00',
      'WEEKDAY',
      '',
      null,
      { '2024-05-01': false, '2024-05-02': false, '2024-05-03': false, '2024-05-04': false, '2024-05-05': true },
      '2024-05-05 08:00:00',
      true,
    ],
    ['2024-05-01 08:00:00', 'HOLIDAY', '', null, { '2024-05-01': false }, '2024-05-01 08:00:00', false],
    ['2024-05-06 08:00:00', 'HOLIDAY', '', null, {}, '2024-05-11 08:00:00', true],
    ['2024-05-04 08:00:00', 'WEEKDAY_MON_FRI', '', null, {}, '2024-05-06 08:00:00', true],
    ['2024-05-06 08:00:00', 'WEEKEND', '', null, {}, '2024-05-11 08:00:00', true],
    ['2024-05-06 08:00:00', 'WEEKLY_CUSTOM', '3,5', null, {}, '2024-05-08 08:00:00', true],
    ['2024-05-06 08:00:00', 'WEEKLY_CUSTOM', '', null, {}, '2024-05-06 08:00:00', false],
    ['2024-01-30 07:30', 'MONTHLY_NTH', '1', 4, {}, '2024-02-26 07:30:00', true],
    ['2024-01-01 07:30', 'MONTHLY_NTH', '1', 1, {}, '2024-01-01 07:30:00', false],
    ['2024-05-06 08:00:00', 'DAILY', '', null, {}, '2024-05-06 08:00:00', false],
  ])('%s %s %s %s', (start, rule, days, monthWeek, map, date, aligned) => {
    const result = computeFirstOccurrence(start, rule, days, monthWeek, map)
    expect(result.date).toBe(date)
    expect(result.aligned).toBe(aligned)
  })

  it('gives the hint only when it moved, and nothing for an unreadable start', () => {
    const moved = computeFirstOccurrence('2024-01-30 07:30', 'MONTHLY_NTH', '1', 4)
    expect(buildFirstOccurrenceHint(moved)).toBe('首次将从 2月26日（周一）开始')
    expect(buildFirstOccurrenceHint(computeFirstOccurrence('2024-01-30', 'DAILY'))).toBe('')
    expect(computeFirstOccurrence('30/01/2024', 'WEEKDAY')).toEqual({
      aligned: false,
      date: '',
      dateText: '',
      weekdayText: '',
    })
  })
})
