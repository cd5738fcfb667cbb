import { describe, expect, it } from 'vitest'
import { needsCompletion, parseQuickAddText, readChineseNumber, splitLines } from './parseQuickAddText.js'
import { QUICK_ADD_LINES, QUICK_ADD_NOW, previewOf } from '../../../../tests/e2e/quickadd-fixtures.mjs'

// Wednesday 16 December 2026, 10:00 local time (Asia/Shanghai)
const NOW = new Date(2026, 11, 16, 10, 0, 0)
const read = (text) => parseQuickAddText(text, NOW)

describe('dates, times, periods, durations and repetition', () => {
  // [line, timeLabel, name, durationLabel]
  it.each([
    ['明天下午3点开会', '12月17日 15:00', '开会', null],
    ['大后天交稿', '12月19日 全天', '交稿', null],
    ['后天体检', '12月18日 全天', '体检', null],
    ['明日复盘', '12月17日 全天', '复盘', null],
    ['今天跑步', '12月16日 全天', '跑步', null],
    ['今日阅读', '12月16日 全天', '阅读', null],
    // "今晚" is a day word, and the evening of that day for an hour after it
    ['今晚8点看电影', '12月16日 20:00', '看电影', null],
    // an hour before the word is not read in the evening
    ['8点今晚看电影', '12月16日 08:00', '看电影', null],
    ['昨天补记账', '12月15日 全天', '补记账', null],
    ['昨日总结', '12月15日 全天', '总结', null],
    ['前天的事', '12月14日 全天', '的事', null],
    ['下周三交报告', '12月23日 全天', '交报告', null],
    ['周三交报告', '12月16日 全天', '交报告', null],
    // "本周一" is this week's Monday even when it has passed
    ['本周一例会', '12月14日 全天', '例会', null],
    ['这周五聚餐', '12月18日 全天', '聚餐', null],
    ['星期天爬山', '12月20日 全天', '爬山', null],
    ['周日大扫除', '12月20日 全天', '大扫除', null],
    ['2027年3月5日续费', '3月5日 全天', '续费', null],
    ['下个月5号交房租', '1月5日 全天', '交房租', null],
    ['下月10日体检', '1月10日 全天', '体检', null],
    ['3月1日体检', '3月1日 全天', '体检', null],
    ['12月20号聚会', '12月20日 全天', '聚会', null],
    // a day before today is next year's: 29 February of 2027 does not exist and rolls to 1 March
    ['2月29日纪念', '3月1日 全天', '纪念', null],
    ['明天凌晨12点发布', '12月17日 00:00', '发布', null],
    ['明天凌晨出发', '12月17日 05:00', '出发', null],
    ['明天早上跑步', '12月17日 08:00', '跑步', null],
    ['明天早晨跑步', '12月17日 08:00', '跑步', null],
    ['明天清晨跑步', '12月17日 08:00', '跑步', null],
    ['明天上午开会', '12月17日 09:00', '开会', null],
    ['明天中午吃饭', '12月17日 12:00', '吃饭', null],
    ['明天中午1点吃饭', '12月17日 13:00', '吃饭', null],
    ['明天中午11点吃饭', '12月17日 11:00', '吃饭', null],
    ['明天下午开会', '12月17日 14:00', '开会', null],
    ['明天傍晚散步', '12月17日 18:00', '散步', null],
    ['明天傍晚6点散步', '12月17日 18:00', '散步', null],
    ['明天晚上开会', '12月17日 19:00', '开会', null],
    ['明天晚上8点开会', '12月17日 20:00', '开会', null],
    ['明天夜里值班', '12月17日 19:00', '值班', null],
    ['明天夜晚观星', '12月17日 19:00', '观星', null],
    ['明天三点半开会', '12月17日 03:30', '开会', null],
    ['明天下午两点一刻开会', '12月17日 14:15', '开会', null],
    ['明天十二点吃饭', '12月17日 12:00', '吃饭', null],
    ['明天二十三点睡觉', '12月17日 23:00', '睡觉', null],
    ['明天九点20分出发', '12月17日 09:20', '出发', null],
    ['明天8时出发', '12月17日 08:00', '出发', null],
    ['明天8時出发', '12月17日 08:00', '出发', null],
    ['明天9:05站会', '12月17日 09:05', '站会', null],
    // "24:30" is half an hour past the midnight that ends the day
    ['明天24:30上线', '12月18日 00:30', '上线', null],
    ['明天１５：３０开会', '12月17日 15:30', '开会', null],
    ['每天晨跑30分钟', '每天', '晨跑', '0.5 小时'],
    ['每日打卡', '每天', '打卡', null],
    ['每周例会', '每周', '例会', null],
    ['每周一晨跑', '12月21日 全天', '晨跑', null],
    ['每月15号还款', '每月', '还款', null],
    ['每年体检', '每年', '体检', null],
    ['开会1.5小时', null, '开会', '1.5 小时'],
    ['开会两个小时', null, '开会', '2 小时'],
    ['开会一个半小时', null, '开会', '1.5 小时'],
    ['开会3个半小时', null, '开会', '3.5 小时'],
    ['开会半小时', null, '开会', '0.5 小时'],
    ['一刻钟冥想', null, '冥想', '0.25 小时'],
    ['开会20分钟', null, '开会', '0.33 小时'],
    ['明天下午3点开会两小时', '12月17日 15:00', '开会', '2 小时'],
  ])('%s → %j, name %j, duration %j', (line, timeLabel, name, durationLabel) => {
    const p = read(line)
    expect({
      timeLabel: p.timeLabel,
      name: p.name,
      durationLabel: p.durationLabel,
      hasTimeHint: p.hasTimeHint,
      confident: p.confident,
    }).toEqual({
      timeLabel,
      name,
      durationLabel,
      hasTimeHint: true,
      confident: timeLabel !== null,
    })
  })

  it.each([
    ['每天晨跑30分钟', 'DAILY'],
    ['每日打卡', 'DAILY'],
    ['每周五复盘', 'WEEKLY'],
    ['每月1日交房租', 'MONTHLY'],
    ['每年生日', 'YEARLY'],
    ['明天开会', null],
  ])('%s repeats %s', (line, recurrence) => {
    expect(read(line).recurrence).toBe(recurrence)
  })

  it.each([
    ['明天开会', true],
    ['明天下午3点开会', false],
    ['每天晨跑', false],
  ])('%s is day-precise: %s', (line, dayPrecision) => {
    expect(read(line).dayPrecision).toBe(dayPrecision)
  })
})

// The same lines the stand-in's own reading is held to (tests/e2e/quickadd-service.test.mjs).
describe('the lines both readings share', () => {
  const now = new Date(QUICK_ADD_NOW.replace(' ', 'T'))
  it.each(QUICK_ADD_LINES)('%s', (...entry) => {
    const p = parseQuickAddText(entry[0], now)
    expect({
      name: p.name,
      timeLabel: p.timeLabel,
      durationLabel: p.durationLabel,
      recurrence: p.recurrence,
      reminder: p.reminder,
    }).toEqual(previewOf(entry))
  })
})

describe('vague words, reminders and lines without a time', () => {
  it.each(['下周', '本周', '这周', '下个月', '这个月', '月底', '月初', '今年', '明年', '周末'])(
    '%s alone is a time hint without a label',
    (word) => {
      const p = read(`${word}整理书架`)
      expect(p).toMatchObject({ hasTimeHint: true, timeLabel: null, confident: false })
      // vague words stay in the name
      expect(p.name).toContain(word)
    },
  )

  // "明早" and "明晚" are days with a part of the day, not vague words
  it.each([
    ['明早整理书架', '12月17日 08:00'],
    ['明晚整理书架', '12月17日 19:00'],
    ['明早9点整理书架', '12月17日 09:00'],
    ['明晚9点整理书架', '12月17日 21:00'],
  ])('%s is dated %s', (line, timeLabel) => {
    expect(read(line)).toMatchObject({ timeLabel, name: '整理书架', confident: true })
  })

  it.each([
    ['明天记得买牛奶', '买牛奶'],
    ['提醒我明天交费', '交费'],
    ['别忘了今天浇花', '浇花'],
    ['别忘记后天取件', '取件'],
  ])('%s finds a reminder phrase; the name is %s', (line, name) => {
    expect(read(line)).toMatchObject({ reminder: true, name })
  })

  it.each([
    ['记得买牛奶', '记得买牛奶'],
    ['整理书架', '整理书架'],
    ['  ', ''],
    ['', ''],
  ])('%j has no time hint and keeps its text as name', (line, name) => {
    expect(read(line)).toEqual({
      name,
      timeLabel: null,
      durationLabel: null,
      recurrence: null,
      reminder: false,
      hasTimeHint: false,
      confident: false,
      dayPrecision: false,
    })
  })

  it('a time without a date has no label; punctuation and blanks around the name go', () => {
    expect(read('8点开会')).toMatchObject({ hasTimeHint: true, timeLabel: null, name: '开会' })
    expect(read('明天，  写  周报。')).toMatchObject({ name: '写 周报' })
  })
})

describe('batch rows', () => {
  it.each([
    ['明天下午3点开会', false],
    ['明天记得买牛奶', true],
    ['8点开会', true],
    ['整理书架', false],
    ['每天晨跑', false],
  ])('%s needs completion: %s', (line, flagged) => {
    expect(needsCompletion(read(line))).toBe(flagged)
  })

  it('lines are split, trimmed and empty ones dropped', () => {
    expect(splitLines(' a \r\n\n b\n  \nc ')).toEqual(['a', 'b', 'c'])
  })
})

describe('Chinese numerals', () => {
  it.each([
    ['两', 2],
    ['十', 10],
    ['十二', 12],
    ['二十', 20],
    ['二十三', 23],
    ['九', 9],
    ['一百', NaN],
    ['十十', NaN],
    ['12', 12],
  ])('%s reads %s', (text, n) => {
    expect(readChineseNumber(text)).toBe(n)
  })
})
