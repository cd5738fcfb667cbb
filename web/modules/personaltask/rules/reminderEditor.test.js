import { describe, expect, test } from 'vitest'
import {
  addCustomLead,
  customLeads,
  customPreviewText,
  removeCustomLead,
  toggleFixedType,
  withTimeOfDay,
} from './reminderEditor.js'

const at = (type, extra = {}) => ({
  remindType: type,
  remindLeadValue: null,
  remindLeadUnit: null,
  atTime: null,
  ...extra,
})
const custom = (value, unit, extra = {}) => at('CUSTOM', { remindLeadValue: value, remindLeadUnit: unit, ...extra })

describe('inline reminder edits', () => {
  test.each([
    [
      'an unticked type is appended without a lead',
      [at('AT_TIME')],
      'BEFORE_30M',
      null,
      [at('AT_TIME'), at('BEFORE_30M')],
    ],
    ['an all-day entry takes the time of day', [], 'BEFORE_1D', '08:30', [at('BEFORE_1D', { atTime: '08:30' })]],
    [
      'a ticked type loses every entry of it',
      [at('AT_TIME'), at('BEFORE_1D'), at('AT_TIME', { id: 'r9' })],
      'AT_TIME',
      null,
      [at('BEFORE_1D')],
    ],
  ])('toggle: %s', (_name, list, type, time, expected) => {
    expect(toggleFixedType(list, type, time)).toEqual(expected)
  })

  test('custom leads: listed once, 60 minutes and 1 hour stay two, a same lead is not added twice', () => {
    const list = [custom(60, 'MINUTE'), custom(60, 'MINUTE', { id: 'dup' }), custom(1, 'HOUR'), at('AT_TIME')]
    expect(customLeads(list)).toEqual([
      { value: 60, unit: 'MINUTE' },
      { value: 1, unit: 'HOUR' },
    ])
    expect(addCustomLead(list, 60, 'MINUTE', null)).toBe(list)
    expect(addCustomLead([], 2, 'DAY', '09:00')).toEqual([custom(2, 'DAY', { atTime: '09:00' })])
    expect(removeCustomLead(list, 60, 'MINUTE')).toEqual([custom(1, 'HOUR'), at('AT_TIME')])
  })

  test('a new time of day moves every entry', () => {
    expect(withTimeOfDay([at('AT_TIME', { atTime: '09:00' }), custom(1, 'DAY')], '07:30').map((r) => r.atTime)).toEqual(
      ['07:30', '07:30'],
    )
  })

  test.each([
    ['2026-12-14 09:00:00', 30, 'MINUTE', '2026年12月14日，08:30 提醒'],
    ['2026-12-14 09:00:00', 1, 'WEEK', '2026年12月7日，09:00 提醒'],
    ['', 30, 'MINUTE', ''],
  ])('preview from %s, %s %s', (base, value, unit, text) => {
    expect(customPreviewText(base, value, unit)).toBe(text)
  })
})
