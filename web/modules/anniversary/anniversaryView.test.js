import { describe, expect, it } from 'vitest'
import {
  countdownTexts,
  formFromRecord,
  groupAnniversaries,
  leapHint,
  lunarDateText,
  lunarResultHint,
  lunarSaveProblem,
  previewCountdown,
  previewDateText,
  recordFromForm,
  reminderText,
} from './anniversaryView.js'
import { parseDayOfText as parseDateKey } from '@/core/utils/date.js'

describe('groups and texts', () => {
  it('groups by how soon: 今天, 7 天内, 更远, 已过 (expired first), empty groups left out', () => {
    const groups = groupAnniversaries([
      { id: 'a', daysUntil: 30 },
      { id: 'b', daysUntil: 0 },
      { id: 'c', daysUntil: 7 },
      { id: 'd', daysUntil: 0, expired: true },
      { id: 'e', daysUntil: 1 },
    ])
    expect(groups.map((g) => [g.label, g.items.map((i) => i.id)])).toEqual([
      ['今天', ['b']],
      ['7 天内', ['c', 'e']],
      ['更远', ['a']],
      ['已过', ['d']],
    ])
    expect(groupAnniversaries([])).toEqual([])
  })

  it.each([
    [{ expired: true, daysSince: 2 }, '已过', '已过去 2 天'],
    [{ daysUntil: 0, repeatType: 'ONCE' }, '就是今天', '倒数日'],
    [{ daysUntil: 5, repeatType: 'YEARLY', category: 'BIRTHDAY', anniversaryCount: 60 }, '还有 5 天', '60 周岁'],
    [{ daysUntil: 5, repeatType: 'YEARLY', category: 'WEDDING', anniversaryCount: 10 }, '还有 5 天', '第 10 周年'],
    [{ daysUntil: 5, repeatType: 'YEARLY', category: 'MEMORIAL', anniversaryCount: 3 }, '还有 5 天', '第 3 年'],
    // a figure the service could not tell is a dash, never "null" or "NaN"
    [{ daysUntil: null, repeatType: 'YEARLY', category: 'OTHER', anniversaryCount: null }, '还有 — 天', '第 — 年'],
    [{ repeatType: 'YEARLY', category: 'BIRTHDAY' }, '还有 — 天', '— 周岁'],
  ])('countdown of %j', (item, countdown, sub) => {
    expect(countdownTexts(item)).toEqual({ countdown, sub })
  })

  it.each([
    [{ remindFlag: 'NO', remindLeadDays: '1' }, '未开启'],
    [{ remindFlag: 'YES', remindLeadDays: '' }, '当天'],
    [{ remindFlag: 'YES', remindLeadDays: '0,3,7' }, '当天、提前 3 天、提前 7 天'],
  ])('reminder of %j', (item, text) => {
    expect(reminderText(item)).toBe(text)
  })

  it('writes the lunar date, falling back to the target date', () => {
    expect(lunarDateText({ lunarMonth: 6, lunarDay: 1, lunarLeap: 'YES' })).toBe('闰六月初一')
    expect(lunarDateText({ lunarMonth: 12, lunarDay: 30, lunarLeap: 'NO' })).toBe('腊月三十')
    expect(lunarDateText({ lunarMonth: null, targetDate: '2025-10-06' })).toBe('2025-10-06')
  })
})

const lunarForm = (over) => ({
  dateType: 'LUNAR',
  repeatType: 'YEARLY',
  lunarYear: '2025',
  lunarMonth: 6,
  lunarDay: 1,
  lunarLeap: 'NO',
  ...over,
})

describe('the lunar part of the form', () => {
  it.each([
    [lunarForm({ lunarYear: '1899' }), '农历日期仅支持 1900-2100 年'],
    [lunarForm({ lunarDay: null }), '请选择农历月与农历日'],
    [lunarForm({ lunarMonth: 4, lunarLeap: 'YES' }), '2025 年不存在闰四月，请调整农历月或关闭闰月开关'],
    [lunarForm({ lunarMonth: 1, lunarDay: 30 }), ''],
    [lunarForm({ lunarMonth: 12, lunarDay: 30, lunarYear: '2024' }), '农历日期无法换算为公历日期，请检查输入'],
    [lunarForm({ lunarLeap: 'YES' }), ''],
  ])('save check %#', (form, problem) => {
    expect(lunarSaveProblem(form)).toBe(problem)
  })

  it('saves 闰六月初一 of 2025 as 2025-07-25, and lead days ascending', () => {
    const body = recordFromForm({ ...lunarForm({ lunarLeap: 'YES' }), remindFlag: 'YES', leadDays: [7, 0, 3] })
    expect(body).toMatchObject({
      targetDate: '2025-07-25',
      lunarMonth: 6,
      lunarDay: 1,
      lunarLeap: 'YES',
      remindLeadDays: '0,3,7',
    })
    expect(body).not.toHaveProperty('leadDays')
    const solar = recordFromForm({
      dateType: 'SOLAR',
      targetDate: '2025-05-01',
      lunarMonth: 3,
      lunarDay: 4,
      lunarLeap: 'YES',
      remindFlag: 'NO',
      leadDays: [1],
    })
    expect(solar).toMatchObject({
      targetDate: '2025-05-01',
      lunarMonth: null,
      lunarDay: null,
      lunarLeap: 'NO',
      remindLeadDays: '',
    })
  })

  it('hints at the leap month and the conversion', () => {
    expect(leapHint(lunarForm({ lunarMonth: null }))).toBe('选择年份与农历月后判断')
    expect(leapHint(lunarForm())).toBe('有闰六月，开启后按闰月换算')
    expect(leapHint(lunarForm({ lunarMonth: 4 }))).toBe('无闰四月，无需开启')
    expect(lunarResultHint(lunarForm({ lunarMonth: 4, lunarLeap: 'YES' }))).toBe(
      '2025 年不存在闰四月，请调整农历月或关闭闰月开关',
    )
    expect(lunarResultHint(lunarForm())).toBe('保存后按农历月日逐年换算，列表按每年对应日期倒数')
    expect(lunarResultHint(lunarForm({ lunarDay: null }))).toBe('选择基准年份、农历月与农历日后显示换算结果')
  })

  it('previews the date and the countdown', () => {
    const today = parseDateKey('2025-07-20')
    expect(previewDateText(lunarForm({ lunarLeap: 'YES' }))).toBe('农历闰六月初一（2025-07-25）')
    expect(previewDateText(lunarForm({ lunarDay: null }))).toBe('待选择农历月日')
    expect(previewDateText({ dateType: 'SOLAR', targetDate: '' })).toBe('未选择日期')
    expect(previewCountdown(lunarForm({ lunarLeap: 'YES' }), today)).toBe('还有 5 天')
    expect(previewCountdown({ dateType: 'SOLAR', repeatType: 'ONCE', targetDate: '2025-07-18' }, today)).toBe('已过')
    expect(previewCountdown({ dateType: 'SOLAR', repeatType: 'YEARLY', targetDate: '2000-07-20' }, today)).toBe(
      '就是今天',
    )
    expect(previewCountdown({ dateType: 'SOLAR', targetDate: '' }, today)).toBe('待填写日期')
  })

  it('counts a yearly lunar date to its next lunar occurrence, not to the base-year solar day a year on', () => {
    // 农历八月十五 falls on 2026-09-25 and 2027-09-15; 腊月初八 of lunar 2026 on 2027-01-15.
    const cases = [
      [{ lunarYear: 2026, lunarMonth: 8, lunarDay: 15 }, '2026-12-14', '还有 275 天'],
      [{ lunarYear: 1960, lunarMonth: 8, lunarDay: 15 }, '2026-12-14', '还有 275 天'],
      [{ lunarYear: 2026, lunarMonth: 8, lunarDay: 15 }, '2026-09-20', '还有 5 天'],
      [{ lunarYear: 2026, lunarMonth: 8, lunarDay: 15 }, '2026-09-25', '就是今天'],
      [{ lunarYear: 2000, lunarMonth: 12, lunarDay: 8 }, '2026-12-14', '还有 32 天'],
      // days some years lack: 腊月三十 is missing from lunar 2024 to 2028 (next 2030-02-02), 五月三十
      // from 2025 to 2027 (next 2028-06-22)
      [{ lunarYear: 2029, lunarMonth: 12, lunarDay: 30 }, '2025-06-15', '还有 1693 天'],
      [{ lunarYear: 2030, lunarMonth: 5, lunarDay: 30 }, '2025-06-15', '还有 1103 天'],
    ]
    for (const [fields, day, text] of cases) {
      const form = { dateType: 'LUNAR', repeatType: 'YEARLY', lunarLeap: 'NO', ...fields }
      expect([fields, day, previewCountdown(form, parseDateKey(day))]).toEqual([fields, day, text])
    }
  })

  it('keeps the stored lunar year when editing, so saving again does not move the date a year on', () => {
    // A one-off 腊月廿九 of lunar 2025 lies in solar 2026 (2026-02-16).
    const stored = {
      id: 'a',
      dateType: 'LUNAR',
      repeatType: 'ONCE',
      lunarYear: '2025',
      lunarMonth: 12,
      lunarDay: 29,
      lunarLeap: 'NO',
      targetDate: '2026-02-16',
    }
    const form = formFromRecord(stored)
    expect(form.lunarYear).toBe('2025')
    const saved = recordFromForm(form)
    expect(saved.targetDate).toBe('2026-02-16')
    expect(recordFromForm(formFromRecord({ ...stored, ...saved })).targetDate).toBe('2026-02-16')
    // without a stored lunar year the base year comes from the target date, else this year
    expect(formFromRecord({ ...stored, lunarYear: '' }).lunarYear).toBe('2026')
    expect(formFromRecord({ dateType: 'SOLAR' }, parseDateKey('2030-01-01')).lunarYear).toBe('2030')
  })
})
