// The formatters and figures of the usage analytics pages, as plain functions.
import { formatDateTime, DAY_MS, formatDate, utcDayKeyOf } from '@/core/utils/date.js'

export const COLORS = Object.freeze({
  blue: '#409EFF',
  green: '#67C23A',
  amber: '#E6A23C',
  red: '#F56C6C',
  grey: '#909399',
  purple: '#9C27B0',
  day1: '#ff4d4f',
  day7: '#faad14',
  day30: '#40a9ff',
})

export const UNKNOWN = '未知'
const isEmpty = (value) => value === undefined || value === null || value === ''
const toNumber = (value) => {
  const n = typeof value === 'number' ? value : Number(value)
  return Number.isFinite(n) ? n : 0
}

/** "u_123456" → "u_****56", "abc" → "a****", "abcdef" → "ab****ef"; "-" when empty. */
export function maskUserId(id) {
  if (isEmpty(id)) return '-'
  const text = String(id)
  if (text.length <= 4) return `${text[0]}****`
  const cut = text.lastIndexOf('_')
  const head = cut >= 1 ? text.slice(0, cut + 1) : text.slice(0, 2)
  return `${head}****${text.slice(-2)}`
}

/** A date, epoch milliseconds or a local time text, written with the pattern; "-" when empty. */
export function formatOpsTime(value, pattern = 'YYYY-MM-DD HH:mm') {
  if (isEmpty(value)) return '-'
  const input = typeof value === 'string' ? value.replace(' ', 'T') : value
  return formatDateTime(input, pattern) || String(value)
}

/** 3725 → "1小时2分": seconds only when there are no hours; "0秒" for nothing. */
export function formatOpsDuration(seconds) {
  const total = Math.floor(toNumber(seconds))
  if (isEmpty(seconds) || total <= 0) return '0秒'
  const h = Math.floor(total / 3600)
  const m = Math.floor((total % 3600) / 60)
  const s = total % 60
  return `${h ? `${h}小时` : ''}${m ? `${m}分` : ''}${s && !h ? `${s}秒` : ''}`
}

/** The sessions tab: 3725 → "1小时2分钟5秒", 125 → "2分钟5秒", 45 → "45秒", 0 → "0秒". */
export function formatSessionDuration(seconds) {
  const total = Math.max(0, Math.floor(toNumber(seconds)))
  if (total < 60) return `${total}秒`
  const h = Math.floor(total / 3600)
  const m = Math.floor((total % 3600) / 60)
  const s = total % 60
  if (!h) return `${m}分钟${s ? `${s}秒` : ''}`
  return `${h}小时${m ? `${m}分钟` : ''}${s ? `${s}秒` : ''}`
}

/** (current − previous) / previous × 100 to one decimal; null when either is missing or previous is 0. */
export function changePercent(current, previous) {
  if (isEmpty(current) || isEmpty(previous)) return null
  const prev = Number(previous)
  const cur = Number(current)
  if (!Number.isFinite(prev) || !Number.isFinite(cur) || prev === 0) return null
  return Math.round(((cur - prev) / prev) * 1000) / 10
}

/** The change line of a metric card: "↑ 20.00% 环比 ", "↓ 0.00% 环比 ", or "-" without a change. */
export function changeText(change) {
  if (change === null || change === undefined) return '-'
  return `${change > 0 ? '↑' : '↓'} ${Math.abs(change).toFixed(2)}% 环比 `
}

/** A percent with two decimals and "%"; "-" when missing. */
export function percentText(value) {
  return isEmpty(value) || !Number.isFinite(Number(value)) ? '-' : `${Number(value).toFixed(2)}%`
}

/** The seven metric cards of the dashboard, in their order. */
export function dashboardCards(summary) {
  const s = summary || {}
  const value = (v) => (isEmpty(v) ? '-' : String(v))
  const card = (key, label, shown, change) => ({
    key,
    label,
    value: shown,
    change: change === undefined ? null : change,
  })
  return [
    card('totalUsers', '累计用户', value(s.totalUsers)),
    card(
      'yesterdayNewUsers',
      '昨日新增',
      value(s.yesterdayNewUsers),
      changePercent(s.todayNewUsers, s.yesterdayNewUsers),
    ),
    card('todayDau', '今日DAU', value(s.todayDau), changePercent(s.todayDau, s.yesterdayDau)),
    card('yesterdayDau', '昨日DAU', value(s.yesterdayDau)),
    card('currentMonthMau', '当月MAU', value(s.currentMonthMau), changePercent(s.currentMonthMau, s.lastMonthMau)),
    card('dauMauRatio', 'DAU/MAU', percentText(s.dauMauRatio)),
    card('retentionDay1', '次日留存率', percentText(s.retentionDay1)),
  ]
}

export const DIMENSIONS = Object.freeze([
  { value: 'day', label: '按日', count: 7 },
  { value: 'week', label: '按周', count: 8 },
  { value: 'month', label: '按月', count: 6 },
  { value: 'year', label: '按年', count: 3 },
])
export const COUNT_CHOICES = Object.freeze([
  { value: 7, label: '近7' },
  { value: 14, label: '近14' },
  { value: 30, label: '近30' },
])

/** The number of periods a dimension shows once chosen. */
export function countForDimension(dimension) {
  return DIMENSIONS.find((d) => d.value === dimension)?.count ?? 7
}

// Every module a menu reaches, by the code the service counts its use under (the lower-case
// first segment of the request path); every analytics chart and table names modules by it.
const MODULE_NAMES = Object.freeze({
  personaltask: '任务管理',
  tasklog: '时间日志',
  habit: '习惯记录',
  learning: '学习复习',
  review: '复盘',
  contentextraction: '内容提取',
  dailynote: '日悟',
  goal: '目标',
  anniversary: '纪念日',
  statistic: '统计',
  tool: '专注',
  mconfig: '个人设置',
  system: '系统管理',
  notification: '消息',
  support: '通告公告',
  entityconfig: '低代码配置',
  scheduler: '调度管理',
  monitor: '运维监控',
  ops: '运营分析',
  voicetask: '语音录入',
  calendar: '日历',
  onboarding: '首启引导',
})

/** A module code by its name (any case); other codes as they are. */
export function moduleName(code) {
  const key = String(code ?? '')
    .trim()
    .toLowerCase()
  return Object.hasOwn(MODULE_NAMES, key) ? MODULE_NAMES[key] : String(code ?? '')
}

/** A list of module codes ("habit, review") by their names, in the same order. */
export function moduleNames(text) {
  const codes = Array.isArray(text) ? text : String(text ?? '').split(/[,，]/)
  return codes
    .map((c) => String(c).trim())
    .filter(Boolean)
    .map(moduleName)
    .join('、')
}

/** Bar colours: red at the maximum, amber above the average, blue otherwise. */
export function barColors(values) {
  const numbers = values.map(toNumber)
  if (!numbers.length) return []
  const max = Math.max(...numbers)
  const average = numbers.reduce((a, b) => a + b, 0) / numbers.length
  return numbers.map((n) => (n === max ? COLORS.red : n > average ? COLORS.amber : COLORS.blue))
}

/** Only the largest bar red, the others blue. */
export function maxRedColors(values) {
  const numbers = values.map(toNumber)
  const max = numbers.length ? Math.max(...numbers) : 0
  return numbers.map((n) => (n === max ? COLORS.red : COLORS.blue))
}

/** How many x labels to skip between two shown ones: n/10 rounded down. */
export const labelInterval = (count) => Math.floor(toNumber(count) / 10)

/** Platform comparison: rows grouped by platform ("未知" when missing) and averaged per platform. */
export function averageRetentionByPlatform(rows) {
  // A row without a figure (a day not reached yet) takes no part in its key's average.
  const KEYS = ['day1', 'day7', 'day30']
  const groups = new Map()
  for (const row of rows || []) {
    const platform = isEmpty(row?.platform) ? UNKNOWN : String(row.platform)
    if (!groups.has(platform))
      groups.set(platform, { platform, sums: { day1: 0, day7: 0, day30: 0 }, counts: { day1: 0, day7: 0, day30: 0 } })
    const g = groups.get(platform)
    for (const key of KEYS) {
      if (isEmpty(row[key])) continue
      g.sums[key] += toNumber(row[key])
      g.counts[key] += 1
    }
  }
  const mean = (g, key) => (g.counts[key] ? Math.round((g.sums[key] / g.counts[key]) * 100) / 100 : 0)
  return [...groups.values()].map((g) => ({
    platform: g.platform,
    day1: mean(g, 'day1'),
    day7: mean(g, 'day7'),
    day30: mean(g, 'day30'),
  }))
}

export const WEEKDAYS = Object.freeze(['周一', '周二', '周三', '周四', '周五', '周六', '周日'])
export const HOURS = Object.freeze(Array.from({ length: 24 }, (_, h) => `${h}:00`))

/** The 24×7 heat map: [hour, weekday row 0 = Monday, count] for every cell, and the scale's top (1 when all are 0). */
export function heatmapMatrix(rows) {
  const counts = Array.from({ length: 7 }, () => Array(24).fill(0))
  for (const row of rows || []) {
    const hour = Number(row?.hour)
    const day = Number(row?.dayOfWeek)
    if (Number.isInteger(hour) && hour >= 0 && hour < 24 && Number.isInteger(day) && day >= 1 && day <= 7) {
      counts[day - 1][hour] += toNumber(row.count)
    }
  }
  const data = []
  let max = 0
  counts.forEach((hours, day) =>
    hours.forEach((count, hour) => {
      data.push([hour, day, count])
      max = Math.max(max, count)
    }),
  )
  return { data, max: max || 1 }
}

/** Active users per hour: 24 bars, missing hours 0. */
export function hourBars(rows) {
  const counts = Array(24).fill(0)
  for (const row of rows || []) {
    const hour = Number(row?.hour)
    if (Number.isInteger(hour) && hour >= 0 && hour < 24) counts[hour] = toNumber(row.count ?? row.userCount)
  }
  return { labels: [...HOURS], values: counts }
}

/** Regions sorted ascending by count ("未知" for a missing province). */
export function regionBars(rows) {
  return (rows || [])
    .map((r) => ({ name: isEmpty(r?.province) ? UNKNOWN : String(r.province), value: toNumber(r?.count) }))
    .sort((a, b) => a.value - b.value)
}

/** Top users by active days, most active first. */
export const sortByActiveDays = (rows) =>
  [...(rows || [])].sort((a, b) => toNumber(b.activeDays) - toNumber(a.activeDays))

/** Daily-note length buckets: bar width as a whole percentage of the largest bucket. */
export function bucketBars(buckets) {
  const list = buckets || []
  const max = Math.max(0, ...list.map((b) => toNumber(b.days)))
  return list.map((b) => ({
    key: b.key,
    label: b.label,
    days: toNumber(b.days),
    width: max > 0 ? Math.round((toNumber(b.days) / max) * 100) : 0,
  }))
}

/** The UTC calendar dates of `daysBack` days before `now` and of `now`. */
export function utcRange(now, daysBack) {
  return { startDate: utcDayKeyOf(new Date(now.getTime() - daysBack * DAY_MS)), endDate: utcDayKeyOf(now) }
}

/** The dashboard export: start = count − 1 days before now, end = now (UTC dates). */
export function exportRange(now, count) {
  return utcRange(now, Math.max(0, toNumber(count) - 1))
}

/** The daily-note usage window: local dates of today − (range − 1) and today; a range not above 1 counts as 1. */
export function dailyNoteRange(now, range) {
  const days = Number.isFinite(Number(range)) && Number(range) > 1 ? Math.floor(Number(range)) : 1
  const start = new Date(now.getFullYear(), now.getMonth(), now.getDate() - (days - 1))
  return { start: formatDate(start), end: formatDate(now) }
}

/** A platform as the service names it; "未知" when missing. */
export const platformName = (platform) => (isEmpty(platform) ? UNKNOWN : String(platform))
