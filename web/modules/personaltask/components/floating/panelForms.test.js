import { describe, expect, test } from 'vitest'
import {
  failureText,
  fetchedTask,
  recurrenceEndFormOf,
  recurrenceEndSave,
  recurrenceFormOf,
  recurrenceSave,
} from './panelForms.js'

describe('recurrence panel forms', () => {
  test('a bare task gets the defaults, the end type loaded as NEVER', () => {
    expect(recurrenceFormOf({ id: 't1' })).toEqual({
      startTime: '',
      recurringFlag: 'NO',
      recurrenceRule: '',
      recurrenceWeekdays: '',
      recurrenceMonthWeek: null,
      recurrenceEndType: 'NEVER',
      recurrenceEndDate: '',
      recurrenceEndCount: 1,
      recurrenceExecuteCount: 0,
    })
  })

  test.each([
    [{ recurringFlag: true }, 'YES', 'YES'],
    [{ recurringFlag: 'YES' }, 'YES', 'YES'],
    [{ recurringFlag: 'NO' }, 'NO', 'NO'],
    [{ recurringFlag: false }, 'NO', 'NO'],
    [{}, 'NO', 'YES'],
  ])('flag of %j: rule panel %s, end panel %s', (task, rule, end) => {
    expect(recurrenceFormOf(task).recurringFlag).toBe(rule)
    expect(recurrenceEndFormOf(task).recurringFlag).toBe(end)
    expect(recurrenceEndFormOf(task)).not.toHaveProperty('recurrenceExecuteCount')
  })
})

describe('what the panels send', () => {
  const fetched = {
    id: 't1',
    name: '晨跑',
    startTime: '2026-12-14 07:00:00',
    recurrenceEndType: '',
    recurrenceEndDate: null,
    recurrenceEndCount: 1,
    remark: 'x',
  }
  const form = {
    ...recurrenceFormOf(fetched),
    recurringFlag: 'YES',
    recurrenceRule: 'WEEKLY_CUSTOM',
    recurrenceWeekdays: '1,3',
    recurrenceMonthWeek: '',
    recurrenceExecuteCount: '',
  }

  test('the rule panel lays the five rule fields over the fetched record, and sends NEVER when the record has no end type', () => {
    const { body, fields } = recurrenceSave(fetched, form)
    expect(fields).toEqual({
      recurringFlag: 'YES',
      recurrenceRule: 'WEEKLY_CUSTOM',
      recurrenceWeekdays: '1,3',
      recurrenceMonthWeek: null,
      recurrenceExecuteCount: null,
      recurrenceEndType: 'NEVER',
    })
    expect(body).toEqual({ ...fetched, ...fields })
  })

  test('an end type the record has is kept and not reported', () => {
    const { body, fields } = recurrenceSave({ ...fetched, recurrenceEndType: 'COUNT', recurrenceEndCount: 5 }, form)
    expect(body.recurrenceEndType).toBe('COUNT')
    expect(body.recurrenceEndCount).toBe(5)
    expect(fields).not.toHaveProperty('recurrenceEndType')
  })

  test.each([
    [
      { recurrenceEndType: 'DATE', recurrenceEndDate: '2027-01-31 00:00:00', recurrenceEndCount: 1 },
      { recurrenceEndType: 'DATE', recurrenceEndDate: '2027-01-31 00:00:00', recurrenceEndCount: 1 },
    ],
    [
      { recurrenceEndType: 'NEVER', recurrenceEndDate: '', recurrenceEndCount: '' },
      { recurrenceEndType: 'NEVER', recurrenceEndDate: null, recurrenceEndCount: null },
    ],
  ])('the end panel sends %j as %j over the record', (change, fields) => {
    const out = recurrenceEndSave(fetched, { ...recurrenceEndFormOf(fetched), ...change })
    expect(out.fields).toEqual(fields)
    expect(out.body).toEqual({ ...fetched, ...fields })
  })

  test.each([
    [{ data: { id: 't1' } }, { id: 't1' }],
    [{ data: {} }, null],
    [{ data: null }, null],
    [{ id: 't2' }, { id: 't2' }],
    [undefined, null],
  ])('fetched record of %j', (answer, record) => {
    expect(fetchedTask(answer)).toEqual(record)
  })

  test('failure text: the service message, else the fixed text', () => {
    expect(failureText({ response: { data: { message: '任务不能作为自己的上级任务' } } }, 'x')).toBe(
      '任务不能作为自己的上级任务',
    )
    expect(failureText(new Error('boom'), '保存关联任务失败，请重试')).toBe('保存关联任务失败，请重试')
  })
})
