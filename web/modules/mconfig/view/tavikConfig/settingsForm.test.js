import { describe, expect, it } from 'vitest'
import { formToRecord, recordToForm } from './settingsForm.js'

describe('settings form', () => {
  it.each([
    ['lower case with spaces reads light', { entryStyle: ' light ' }, 'LIGHT'],
    ['an unknown style reads full', { entryStyle: 'mini' }, 'FULL'],
    ['no style reads full', {}, 'FULL'],
  ])('%s', (_n, record, style) => {
    expect(recordToForm(record).entryStyle).toBe(style)
  })

  it.each([
    ['a workday target of 20 minutes shows 0 hours', { workdayDailyTargetMinutes: 20 }, { workday: 0 }],
    ['only a daily target serves workday and holiday', { dailyTargetMinutes: 120 }, { workday: 2, holiday: 2 }],
    [
      'own fields win over the daily one',
      { dailyTargetMinutes: 120, holidayDailyTargetMinutes: 90 },
      { workday: 2, holiday: 1.5 },
    ],
    ['a weekly target above a week is none', { weeklyTargetMinutes: 10081 }, { weekly: 0 }],
  ])('%s', (_n, record, hours) => {
    expect(recordToForm(record)).toMatchObject(hours)
  })

  it.each([
    [
      '0.4 hours saves 0 (under the half-hour minimum)',
      { workday: 0.4, holiday: 0, weekly: 0 },
      { dailyTargetMinutes: 0, workdayDailyTargetMinutes: 0 },
    ],
    [
      '24 hours saves 1440',
      { workday: 24, holiday: 0, weekly: 0 },
      { dailyTargetMinutes: 1440, workdayDailyTargetMinutes: 1440 },
    ],
    [
      'a weekly 168 hours saves 10080',
      { workday: 0, holiday: 1.5, weekly: 168 },
      { holidayDailyTargetMinutes: 90, weeklyTargetMinutes: 10080 },
    ],
  ])('%s', (_n, targets, minutes) => {
    const form = { ...recordToForm({}), ...targets }
    expect(formToRecord({}, form)).toMatchObject(minutes)
  })

  it('keeps fields it does not edit and the hidden reflection template as stored', () => {
    const record = { id: 'c1', learningReviewPausedFlag: 'YES', reflectionTemplate: 'kpt', startTime: '07:00:00' }
    const saved = formToRecord(record, recordToForm(record))
    expect(saved).toMatchObject({
      id: 'c1',
      learningReviewPausedFlag: 'YES',
      reflectionTemplate: 'KPT',
      startTime: '07:00',
    })
  })
})
