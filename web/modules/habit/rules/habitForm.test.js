import { describe, expect, it } from 'vitest'
import {
  amountsInUnit,
  applyTemplate,
  cutUnit,
  fillHabitDefaults,
  formatHabitAmount,
  goalText,
  habitProblem,
  normalizeHabitColor,
  statusActions,
  templateProblem,
  unitSettings,
} from './habitForm.js'
import { iconOf, iconTextOf } from './iconChoices.js'

describe('amounts by unit', () => {
  it.each([
    [undefined, '次', '0'],
    [null, '杯', '0'],
    ['abc', '小时', '0'],
    ['', '小时', '0'],
    [2.6, '次', '3'],
    [2.4, '分钟', '2'],
    [0.25, '小时', '0.25'],
    [1.5, '公里', '1.5'],
    [2, '公里', '2'],
    [1.005, '米', '1'],
    [3.456, '', '3.46'],
    ['4.10', '小时', '4.1'],
  ])('%s %s shows %s', (value, unit, text) => {
    expect(formatHabitAmount(value, unit)).toBe(text)
  })

  it.each([
    ['次', { precision: 0, step: 1, min: 1 }],
    ['分钟', { precision: 0, step: 1, min: 1 }],
    ['杯', { precision: 0, step: 1, min: 1 }],
    ['小时', { precision: 2, step: 0.1, min: 0.01 }],
    ['公里每小', { precision: 2, step: 0.1, min: 0.01 }],
  ])('unit %s allows %o', (unit, settings) => {
    expect(unitSettings(unit)).toEqual(settings)
  })

  it.each([
    // switching to a whole-number unit: what the fields draw (3 and 1) is what is kept
    [{ goalTotal: 2.5, goalPerCheckin: 0.5 }, '次', { goalTotal: 3, goalPerCheckin: 1 }],
    [{ goalTotal: 2.4, goalPerCheckin: 0.2 }, '分钟', { goalTotal: 2, goalPerCheckin: 1 }],
    [{ goalTotal: 0.4, goalPerCheckin: 0.4 }, '杯', { goalTotal: 1, goalPerCheckin: 1 }],
    [{ habitDirection: 'NEGATIVE', goalTotal: 0.4, goalPerCheckin: 1 }, '杯', { goalTotal: 0, goalPerCheckin: 1 }],
    // a decimal unit keeps two decimals and its own minimum
    [{ goalTotal: 2.345, goalPerCheckin: 0.001 }, '小时', { goalTotal: 2.35, goalPerCheckin: 0.01 }],
    [{ goalTotal: 3, goalPerCheckin: 1 }, '公里', { goalTotal: 3, goalPerCheckin: 1 }],
    // a field left empty stays for the checks before saving to name
    [{ goalTotal: null, goalPerCheckin: '' }, '次', {}],
  ])('%o in %s holds %o', (record, unit, amounts) => {
    expect(amountsInUnit(record, unit)).toEqual(amounts)
  })

  it.each([
    ['公里每小时', '公里每小', true],
    ['公里每小', '公里每小', false],
    ['km', 'km', false],
    ['🏃🏃🏃🏃🏃', '🏃🏃🏃🏃', true],
    [null, '', false],
  ])('unit %s is kept as %s (cut: %s)', (typed, kept, cut) => {
    expect(cutUnit(typed)).toEqual({ unit: kept, cut })
  })
})

describe('icon colour and text', () => {
  it.each([
    ['', 'var(--color-module-habit)'],
    [undefined, 'var(--color-module-habit)'],
    ['#4CAF50', '#52c41a'],
    ['#4caf50', '#52c41a'],
    ['4CaF50', '#52c41a'],
    ['#FF6B6B', '#FF6B6B'],
    ['#4caf51', '#4caf51'],
  ])('%s shows as %s', (color, shown) => {
    expect(normalizeHabitColor(color)).toBe(shown)
  })

  it.each([
    ['水', '水'],
    ['跑步', '跑'],
    ['🏃x', '🏃'],
    ['', ''],
  ])('text icon %s keeps %s', (typed, kept) => {
    expect(iconTextOf(typed)).toBe(kept)
  })

  it('an empty icon shows the fallback mark', () => {
    expect(iconOf({ icon: '' })).toBe('习')
    expect(iconOf({ icon: '  ' }, '模')).toBe('模')
    expect(iconOf({ icon: '💧' })).toBe('💧')
  })
})

describe('defaults and templates', () => {
  it('a new habit without changes is a daily build habit of one 次', () => {
    expect(fillHabitDefaults({ name: '喝水', goalTotal: null, goalUnit: '' })).toEqual({
      name: '喝水',
      habitDirection: 'POSITIVE',
      goalPeriod: 'DAILY',
      goalUnit: '次',
      goalTotal: 1,
      goalPerCheckin: 1,
    })
  })

  it('keeps values that are there, a limit of 0 included', () => {
    const kept = fillHabitDefaults({ habitDirection: 'NEGATIVE', goalTotal: 0, goalUnit: '杯', goalPeriod: 'WEEKLY' })
    expect(kept).toMatchObject({
      habitDirection: 'NEGATIVE',
      goalTotal: 0,
      goalUnit: '杯',
      goalPeriod: 'WEEKLY',
      goalPerCheckin: 1,
    })
  })

  it('a quit template fills the form and names itself, without a start date', () => {
    const template = {
      id: 't9',
      name: '少喝奶茶',
      description: '每周不超过 2 杯',
      icon: '🧋',
      iconType: 'emoji',
      color: '#FF9800',
      habitDirection: 'NEGATIVE',
      goalPeriod: 'WEEKLY',
      goalUnit: '杯',
      goalTotal: 2,
      goalPerCheckin: 1,
      checkinMode: 'MANUAL',
      reflectionFlag: 'YES',
      category: 'HEALTH',
      orderNo: '03',
    }
    const habit = applyTemplate({ status: 'ACTIVE', startDate: '' }, template)
    expect(habit).toEqual({
      status: 'ACTIVE',
      startDate: '',
      name: '少喝奶茶',
      description: '每周不超过 2 杯',
      icon: '🧋',
      iconType: 'emoji',
      color: '#FF9800',
      habitDirection: 'NEGATIVE',
      goalPeriod: 'WEEKLY',
      goalUnit: '杯',
      goalTotal: 2,
      goalPerCheckin: 1,
      checkinMode: 'MANUAL',
      reflectionFlag: 'YES',
      templateId: 't9',
    })
  })

  it('a template without direction or period gives a daily build habit', () => {
    expect(applyTemplate({}, { id: 't1', name: '冥想' })).toMatchObject({
      habitDirection: 'POSITIVE',
      goalPeriod: 'DAILY',
      templateId: 't1',
    })
  })
})

describe('checks before saving, first failure wins', () => {
  const habit = (over) => ({ name: '跑步', habitDirection: 'POSITIVE', goalTotal: 1, goalPerCheckin: 1, ...over })
  it.each([
    [habit({ name: '  ' }), '请输入习惯名称'],
    [habit({ name: '', goalTotal: 0 }), '请输入习惯名称'],
    [habit({ goalTotal: 0 }), '目标总量至少为 1'],
    [habit({ goalTotal: 'x' }), '目标总量至少为 1'],
    [habit({ goalTotal: null }), '目标总量至少为 1'],
    [habit({ habitDirection: 'NEGATIVE', goalTotal: -1 }), '每日上限不能为负数'],
    [habit({ habitDirection: 'NEGATIVE', goalTotal: 0 }), ''],
    [habit({ goalPerCheckin: 0 }), '每次记录量必须大于 0'],
    [habit({ goalPerCheckin: undefined }), '每次记录量必须大于 0'],
    [habit({ goalTotal: 3, goalPerCheckin: 5 }), '每次记录量不能超过目标总量'],
    [habit({ habitDirection: 'NEGATIVE', goalTotal: 3, goalPerCheckin: 5 }), ''],
    [habit({ goalTotal: 1.5, goalPerCheckin: 0.25 }), ''],
  ])('%o → %s', (record, message) => {
    expect(habitProblem(record)).toBe(message)
  })

  it.each([
    [{ name: '', category: '' }, '请输入模板名称'],
    [{ name: '读书', category: '' }, '请选择分类'],
    [{ name: '读书', category: 'STUDY', goalTotal: 0, goalPerCheckin: 1 }, '目标总量至少为 1'],
    [{ name: '读书', category: 'STUDY', goalTotal: 2, goalPerCheckin: 3 }, '每次记录量不能超过目标总量'],
    [{ name: '读书', category: 'STUDY', goalTotal: 2, goalPerCheckin: 1 }, ''],
  ])('template %o → %s', (record, message) => {
    expect(templateProblem(record)).toBe(message)
  })
})

describe('status buttons and goal text', () => {
  it.each([
    ['ACTIVE', ['PAUSED', 'ENDED']],
    ['PAUSED', ['ACTIVE']],
    ['ENDED', ['ACTIVE']],
    [undefined, []],
  ])('%s offers %o', (status, actions) => {
    expect(statusActions(status)).toEqual(actions)
  })

  it.each([
    [{ goalTotal: 3, goalUnit: '杯' }, '3 杯'],
    [{ goalTotal: 3, goalUnit: '次' }, '3 次'],
    [{ goalTotal: 3, goalUnit: '' }, '3 次'],
    [{ goalTotal: 0, goalUnit: '杯' }, '0 杯'],
    [{ goalUnit: '杯' }, '未设置'],
  ])('%o → %s', (habit, text) => {
    expect(goalText(habit)).toBe(text)
  })
})
