// What the anniversary page shows for its records: groups, countdown texts, reminder texts and
// the form's checks and preview. Pure functions over the service's records.
import {
  LUNAR_DAY_NAMES,
  LUNAR_MONTH_NAMES,
  LUNAR_YEAR_RANGE,
  formatLeadDays,
  parseLeadDays,
} from '@/core/constants/anniversary.js'
import { isLunarLeapMonth, lunarToSolar } from '@/core/utils/lunar/lunarCalendar.js'
import { daysUntilNext, isExpiredOnce, lunarDateInYear } from './anniversaryDates.js'
import { dayKeyOf, daysBetween, parseDayOfText, dayKeyOfText } from '@/core/utils/date.js'

/** Groups of the active list in page order, only the non-empty ones. */
export function groupAnniversaries(list) {
  const groups = [
    { key: 'today', label: '今天', items: [] },
    { key: 'week', label: '7 天内', items: [] },
    { key: 'later', label: '更远', items: [] },
    { key: 'expired', label: '已过', items: [] },
  ]
  const [today, week, later, expired] = groups
  for (const item of Array.isArray(list) ? list : []) {
    if (item.expired) expired.items.push(item)
    else if (item.daysUntil === 0) today.items.push(item)
    else if (item.daysUntil >= 1 && item.daysUntil <= 7) week.items.push(item)
    else later.items.push(item)
  }
  return groups.filter((group) => group.items.length > 0)
}

// A figure the service left out (no next occurrence it could tell) is shown as a dash, never as
// "null" or "NaN".
const figure = (value) => (value !== null && value !== '' && Number.isFinite(Number(value)) ? Number(value) : '—')

/** The countdown and the line under it, as on the cards and the detail pane. */
export function countdownTexts(item) {
  if (item.expired) return { countdown: '已过', sub: `已过去 ${Math.abs(Number(item.daysSince) || 0)} 天` }
  const count = figure(item.anniversaryCount)
  const countdown = item.daysUntil === 0 ? '就是今天' : `还有 ${figure(item.daysUntil)} 天`
  let sub
  if (item.repeatType === 'ONCE') sub = '倒数日'
  else if (item.category === 'BIRTHDAY') sub = `${count} 周岁`
  else if (item.category === 'WEDDING') sub = `第 ${count} 周年`
  else sub = `第 ${count} 年`
  return { countdown, sub }
}

/** "未开启", "当天", or "当天、提前 3 天" … */
export function reminderText(item) {
  if (item.remindFlag !== 'YES') return '未开启'
  const days = parseLeadDays(item.remindLeadDays ?? '')
  if (days.length === 0) return '当天'
  return days.map((n) => (n === 0 ? '当天' : `提前 ${n} 天`)).join('、')
}

/** "闰六月初一"; the target date when month or day is missing. */
export function lunarDateText(item) {
  const month = Number(item.lunarMonth)
  const day = Number(item.lunarDay)
  if (!(month >= 1 && month <= 12 && day >= 1 && day <= 30)) return item.targetDate || '—'
  return `${item.lunarLeap === 'YES' ? '闰' : ''}${LUNAR_MONTH_NAMES[month - 1]}${LUNAR_DAY_NAMES[day - 1]}`
}

/** The solar date of the form's lunar fields in its base year, as "YYYY-MM-DD", or "". */
export function formLunarSolarDate(form) {
  const year = Number(form.lunarYear)
  const month = Number(form.lunarMonth)
  const day = Number(form.lunarDay)
  if (!year || !month || !day) return ''
  const solar = lunarToSolar(year, month, day, form.lunarLeap === 'YES')
  return solar ? dayKeyOf(new Date(solar.year, solar.month - 1, solar.day)) : ''
}

const leapName = (month) => `闰${LUNAR_MONTH_NAMES[month - 1]}`

/** The first lunar problem of the form on saving, or "". */
export function lunarSaveProblem(form) {
  const year = Number(form.lunarYear)
  if (!Number.isInteger(year) || year < LUNAR_YEAR_RANGE.min || year > LUNAR_YEAR_RANGE.max)
    return '农历日期仅支持 1900-2100 年'
  const month = Number(form.lunarMonth)
  if (!month || !Number(form.lunarDay)) return '请选择农历月与农历日'
  if (form.lunarLeap === 'YES' && !isLunarLeapMonth(year, month)) {
    return `${year} 年不存在${leapName(month)}，请调整农历月或关闭闰月开关`
  }
  if (!formLunarSolarDate(form)) return '农历日期无法换算为公历日期，请检查输入'
  return ''
}

/** The hint beside the leap switch. */
export function leapHint(form) {
  const year = Number(form.lunarYear)
  const month = Number(form.lunarMonth)
  if (!year || !month) return '选择年份与农历月后判断'
  return isLunarLeapMonth(year, month) ? `有${leapName(month)}，开启后按闰月换算` : `无${leapName(month)}，无需开启`
}

/** The line under the lunar fields. */
export function lunarResultHint(form) {
  const year = Number(form.lunarYear)
  const month = Number(form.lunarMonth)
  if (form.lunarLeap === 'YES' && year && month && !isLunarLeapMonth(year, month)) {
    return `${year} 年不存在${leapName(month)}，请调整农历月或关闭闰月开关`
  }
  return formLunarSolarDate(form)
    ? '保存后按农历月日逐年换算，列表按每年对应日期倒数'
    : '选择基准年份、农历月与农历日后显示换算结果'
}

/** The solar date the form stands for: the target date, or the lunar date's base-year date. */
export function formSolarDate(form) {
  return form.dateType === 'LUNAR' ? formLunarSolarDate(form) : dayKeyOfText(String(form.targetDate || ''))
}

/** "农历闰六月初一（2025-07-25）", "公历 2025-10-06", … */
export function previewDateText(form) {
  if (form.dateType === 'LUNAR') {
    if (!Number(form.lunarMonth) || !Number(form.lunarDay)) return '待选择农历月日'
    const solar = formLunarSolarDate(form)
    const text = `农历${form.lunarLeap === 'YES' ? '闰' : ''}${LUNAR_MONTH_NAMES[Number(form.lunarMonth) - 1]}${LUNAR_DAY_NAMES[Number(form.lunarDay) - 1]}`
    return solar ? `${text}（${solar}）` : text
  }
  return form.targetDate ? `公历 ${dayKeyOfText(String(form.targetDate))}` : '未选择日期'
}

// A yearly lunar date recurs on its lunar month and day, which fall on another solar day each year:
// the next one is the first conversion from the lunar year before today's on that is not yet past
// (a day some years lack, such as the 30th of a month that is short that year, comes years later).
function daysUntilNextLunar(form, today) {
  const year = today.getFullYear()
  for (let lunarYear = year - 1; lunarYear <= LUNAR_YEAR_RANGE.max; lunarYear++) {
    const date = lunarDateInYear(form, lunarYear)
    const days = date ? daysBetween(today, date) : -1
    if (days >= 0) return days
  }
  return null
}

/** The preview's countdown from the form's solar date, its repeat type and today. */
export function previewCountdown(form, today = new Date()) {
  const date = parseDayOfText(formSolarDate(form))
  if (!date) return '待填写日期'
  if (isExpiredOnce(date, form.repeatType, today)) return '已过'
  const lunarYearly = form.dateType === 'LUNAR' && form.repeatType !== 'ONCE'
  const days = (lunarYearly ? daysUntilNextLunar(form, today) : null) ?? daysUntilNext(date, form.repeatType, today)
  return days === 0 ? '就是今天' : `还有 ${days} 天`
}

/**
 * The form as an edit starts from a record. The base year is the stored lunar year when there is
 * one: the target date of a yearly record may lie in another year, and a one-off lunar date
 * would move a year on with every save if the year were read from it.
 */
export function formFromRecord(record, today = new Date()) {
  const storedYear = Number(record.lunarYear)
  const targetYear = /^\d{4}/.test(String(record.targetDate || ''))
    ? Number(String(record.targetDate).slice(0, 4))
    : NaN
  const baseYear = storedYear >= 1 ? storedYear : Number.isFinite(targetYear) ? targetYear : today.getFullYear()
  return {
    id: record.id,
    name: record.name ?? '',
    category: record.category || 'BIRTHDAY',
    dateType: record.dateType || 'SOLAR',
    targetDate: dayKeyOfText(String(record.targetDate || '')),
    lunarYear: String(baseYear),
    lunarMonth: record.lunarMonth ?? null,
    lunarDay: record.lunarDay ?? null,
    lunarLeap: record.lunarLeap === 'YES' ? 'YES' : 'NO',
    repeatType: record.repeatType || 'YEARLY',
    icon: record.icon ?? '',
    color: record.color ?? '',
    remark: record.remark ?? '',
    remindFlag: record.remindFlag === 'YES' ? 'YES' : 'NO',
    leadDays: parseLeadDays(record.remindLeadDays ?? ''),
    status: record.status || 'ACTIVE',
  }
}

/** The body the form saves. */
export function recordFromForm(form) {
  const lunar = form.dateType === 'LUNAR'
  const { leadDays, ...rest } = form
  return {
    ...rest,
    targetDate: formSolarDate(form),
    lunarMonth: lunar ? Number(form.lunarMonth) : null,
    lunarDay: lunar ? Number(form.lunarDay) : null,
    lunarLeap: lunar ? form.lunarLeap : 'NO',
    remindLeadDays: form.remindFlag === 'YES' ? formatLeadDays(leadDays) : '',
  }
}
