// Anniversaries with the figures the service computes: days until the next occurrence, days
// since a passed one-off date, which year the next occurrence is, and the "soon" flag.
import { randomUUID } from 'node:crypto'
import { isLunarLeapMonth, lunarToSolar } from '../lunar.mjs'
import { keptPerUser } from '../kept.mjs'

const BASE = '/anniversary/anniversary/'
const DAY_MS = 86400000
const CATEGORY_NAMES = { BIRTHDAY: '生日', WEDDING: '结婚纪念日', MEMORIAL: '祭日', FESTIVAL: '节日', OTHER: '其他' }
const REPEAT_NAMES = { YEARLY: '每年重复', ONCE: '一次性' }
const STATUS_NAMES = { ACTIVE: '启用', ARCHIVED: '已归档' }

function readDay(text) {
  const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(String(text ?? ''))
  if (!m) return null
  const [y, mo, d] = [Number(m[1]), Number(m[2]), Number(m[3])]
  const date = new Date(y, mo - 1, d)
  return date.getFullYear() === y && date.getMonth() === mo - 1 && date.getDate() === d ? date : null
}

const between = (a, b) => Math.round((b.getTime() - a.getTime()) / DAY_MS)
const clampDay = (date, year) =>
  new Date(year, date.getMonth(), Math.min(date.getDate(), new Date(year, date.getMonth() + 1, 0).getDate()))

function lunarIn(record, year) {
  const month = Number(record.lunarMonth)
  const leap = record.lunarLeap === 'YES' && isLunarLeapMonth(year, month)
  const solar = lunarToSolar(year, month, Number(record.lunarDay), leap)
  return solar ? new Date(solar.year, solar.month - 1, solar.day) : null
}

const isLunar = (record) =>
  record.dateType === 'LUNAR' && Number(record.lunarMonth) >= 1 && Number(record.lunarDay) >= 1

// The lunar tables end with this year: no later occurrence can be told.
const LAST_LUNAR_YEAR = 2100

/**
 * The next date on or after today, or null. A lunar day some years lack (the 30th of a month
 * that has 29 days that year) comes in the next year that has it, however many years on.
 */
function nextOf(record, today) {
  const target = readDay(record.targetDate)
  if (!target) return null
  if (record.repeatType === 'ONCE') return { date: target, year: Number(record.lunarYear) || target.getFullYear() }
  const last = isLunar(record) ? LAST_LUNAR_YEAR : today.getFullYear() + 1
  for (let year = today.getFullYear() - 1; year <= last; year++) {
    const date = isLunar(record) ? lunarIn(record, year) : clampDay(target, year)
    if (date && date >= today) return { date, year }
  }
  return null
}

function problemOf(record) {
  const name = String(record?.name ?? '')
  if (name.trim().length < 1 || name.length > 20) return '名称长度应在 1-20 之间'
  if (!Object.hasOwn(CATEGORY_NAMES, record.category)) return '类型不合法'
  if (!['SOLAR', 'LUNAR'].includes(record.dateType)) return '日历类型不合法'
  if (!Object.hasOwn(REPEAT_NAMES, record.repeatType)) return '重复方式不合法'
  if (!readDay(record.targetDate)) return '日期不合法'
  if (record.dateType === 'LUNAR' && !(Number(record.lunarMonth) >= 1 && Number(record.lunarDay) >= 1))
    return '农历月日不合法'
  if (record.remark && String(record.remark).length > 100) return '备注不能超过 100 个字符'
  if (record.color && !/^#(?:[0-9a-fA-F]{3}|[0-9a-fA-F]{6})$/.test(record.color)) return '颜色不合法'
  return ''
}

// Records without an owner (seeded by a test) belong to the demo account.
const DEFAULT_OWNER = 'u-demo'
const ownerOf = (record) => record.ownerId || DEFAULT_OWNER

export default function register(service) {
  // The signed-in user's records only.
  const mine = (user) => service.store.all(BASE).filter((r) => ownerOf(r) === user?.id)
  const getMine = (id, user) => {
    const record = service.store.get(BASE, id)
    return record && ownerOf(record) === user?.id ? record : null
  }
  // The service's today follows the tests' clock when there is one.
  const today = () => {
    const now = new Date(service.clock.now())
    return new Date(now.getFullYear(), now.getMonth(), now.getDate())
  }

  function shown(record, day = today()) {
    const out = {
      ...record,
      categoryName: CATEGORY_NAMES[record.category] ?? '',
      repeatTypeName: REPEAT_NAMES[record.repeatType] ?? '',
      statusName: STATUS_NAMES[record.status] ?? '',
      expired: false,
      daysUntil: null,
      daysSince: null,
      nearFlag: false,
      anniversaryCount: null,
    }
    const found = nextOf(record, day)
    const next = found?.date
    if (record.repeatType === 'ONCE' && next && next < day) {
      out.expired = true
      out.daysSince = between(next, day)
      out.daysUntil = -out.daysSince
      return out
    }
    if (!next) return out
    out.daysUntil = between(day, next)
    // counted in the calendar's own years: a lunar 腊月 date falls in the next solar year
    const baseYear = Number(record.lunarYear) || readDay(record.targetDate).getFullYear()
    out.anniversaryCount = isLunar(record)
      ? found.year - baseYear
      : next.getFullYear() - readDay(record.targetDate).getFullYear()
    const leads = String(record.remindLeadDays ?? '')
      .split(',')
      .map(Number)
      .filter((n) => Number.isFinite(n) && n >= 0)
    out.nearFlag = record.remindFlag === 'YES' && leads.length > 0 && out.daysUntil <= Math.max(...leads)
    return out
  }

  function normalized(body, id) {
    const record = {
      category: 'BIRTHDAY',
      dateType: 'SOLAR',
      repeatType: 'YEARLY',
      status: 'ACTIVE',
      icon: '',
      color: '',
      remark: '',
      remindFlag: 'NO',
      remindLeadDays: '',
      lunarLeap: 'NO',
      ...body,
      id,
    }
    for (const key of [
      'ownerId',
      'categoryName',
      'repeatTypeName',
      'statusName',
      'daysUntil',
      'daysSince',
      'expired',
      'nearFlag',
      'anniversaryCount',
    ]) {
      delete record[key]
    }
    if (record.dateType === 'SOLAR') Object.assign(record, { lunarMonth: null, lunarDay: null, lunarLeap: 'NO' })
    record.targetDate = String(record.targetDate ?? '').slice(0, 10)
    return record
  }

  const byCountdown = (a, b) => a.expired - b.expired || (a.daysUntil ?? 1e9) - (b.daysUntil ?? 1e9)

  service.route('GET', `/pro${BASE}init`, () => ({ data: normalized({ name: '' }, undefined) }))
  // Every anniversary with its countdown, in countdown order, and the coming ones apart, kept per
  // user while the anniversaries and the day stay as they are: a heavy user's page asks for the
  // coming and the archived ones at every open (and after every change of its own), and each answer
  // worked out the countdowns of all of them again.
  const shownByDay = keptPerUser(service, BASE, () => new Map())
  const shownOf = (user) => {
    const byDay = shownByDay.get(user)
    const day = today()
    if (!byDay.has(day.getTime())) {
      const all = mine(user)
        .map((record) => shown(record, day))
        .sort(byCountdown)
      byDay.clear()
      byDay.set(day.getTime(), { all, upcoming: all.filter((r) => r.status !== 'ARCHIVED') })
    }
    return byDay.get(day.getTime())
  }
  service.route('GET', `/pro${BASE}listUpcoming`, ({ user }) => ({ data: shownOf(user).upcoming }))
  service.route('GET', `/pro${BASE}list`, ({ query, user }) => {
    const { all } = shownOf(user)
    return { data: query.status ? all.filter((r) => r.status === query.status) : all }
  })
  service.route('GET', `/pro${BASE}:id`, ({ params, user }) => {
    const record = getMine(params.id, user)
    return record ? { data: shown(record) } : { status: 404, message: '纪念日不存在' }
  })
  service.route('POST', `/pro${BASE}`, ({ body, user }) => {
    const record = { ...normalized(body || {}, randomUUID()), ownerId: user.id }
    const problem = problemOf(record)
    if (problem) return { status: 400, message: problem }
    service.store.put(BASE, record)
    return { data: shown(record), message: '' }
  })
  service.route('PUT', `/pro${BASE}`, ({ body, user }) => {
    const current = body?.id ? getMine(body.id, user) : null
    if (!current) return { status: 404, message: '纪念日不存在' }
    const record = { ...normalized({ ...current, ...body }, current.id), ownerId: ownerOf(current) }
    const problem = problemOf(record)
    if (problem) return { status: 400, message: problem }
    service.store.put(BASE, record)
    return { data: shown(record), message: '' }
  })
  service.route('DELETE', `/pro${BASE}:ids`, ({ params, user }) => {
    const ids = String(params.ids).split(',').filter(Boolean)
    // Someone else's id is as missing as one that never was: nothing is removed.
    if (!ids.length || !ids.every((id) => getMine(id, user))) return { status: 404, message: '纪念日不存在' }
    for (const id of ids) service.store.delete(BASE, id)
    return { message: '' }
  })
  service.route('PUT', `/pro${BASE}:id/changeStatus`, ({ params, query, user }) => {
    const current = getMine(params.id, user)
    if (!current) return { status: 404, message: '纪念日不存在' }
    if (!Object.hasOwn(STATUS_NAMES, query.status)) return { status: 400, message: '状态不合法' }
    service.store.put(BASE, { ...current, status: query.status })
    return { message: '' }
  })
  service.route('PUT', `/pro${BASE}batchUpdateOrder`, () => ({ message: '' }))
}
