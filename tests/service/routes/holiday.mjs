// The holiday calendar: entered rest days and make-up working days, the weekday rule for the
// days nobody entered, and the batch import.
import { randomUUID } from 'node:crypto'
import { keptPerUser } from '../kept.mjs'

const BASE = '/system/holiday/'
const TYPE_NAMES = { HOLIDAY: '休息日', WORKDAY: '补班工作日' }
const WEEKDAYS = ['星期日', '星期一', '星期二', '星期三', '星期四', '星期五', '星期六']
const DAY_MS = 86400000
const MAX_CALENDAR_DAYS = 62

const pad2 = (n) => String(n).padStart(2, '0')
const keyOf = (date) => `${date.getUTCFullYear()}-${pad2(date.getUTCMonth() + 1)}-${pad2(date.getUTCDate())}`

/** A "YYYY-MM-DD" text naming a real day, as a UTC midnight; null otherwise. */
function readDay(text) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(String(text ?? ''))
  if (!m) return null
  const date = new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3])))
  return keyOf(date) === m[0] ? date : null
}

const bad = (message) => ({ status: 400, message })

function problemOf(entry) {
  if (!readDay(entry?.holidayDate)) return '日期格式不合法'
  if (!Object.hasOwn(TYPE_NAMES, entry?.dayType)) return '属性不合法'
  if (entry.name !== undefined && entry.name !== null && String(entry.name).length > 64) return '名称不能超过 64 个字符'
  if (entry.remark !== undefined && entry.remark !== null && String(entry.remark).length > 200)
    return '备注不能超过 200 个字符'
  return ''
}

export default function register(service) {
  const all = () => service.store.all(BASE)
  // the days entered, by date: read once while the calendar stays as it is (a calendar of six
  // weeks asks for 42 days)
  const entered = keptPerUser(service, BASE, () => {
    const map = new Map()
    for (const row of all()) if (!map.has(row.holidayDate)) map.set(row.holidayDate, row)
    return map
  })
  const byDate = (date) => entered.get(null).get(date)

  function shown(row) {
    return {
      ...row,
      dayTypeName: TYPE_NAMES[row.dayType],
      weekdayName: WEEKDAYS[readDay(row.holidayDate).getUTCDay()],
    }
  }

  function dayOf(date) {
    const key = keyOf(date)
    const row = byDate(key)
    if (row)
      return {
        date: key,
        workday: row.dayType === 'WORKDAY',
        dayType: row.dayType,
        fallback: false,
        name: row.name || '',
      }
    const weekend = date.getUTCDay() === 0 || date.getUTCDay() === 6
    return { date: key, workday: !weekend, dayType: weekend ? 'HOLIDAY' : 'WORKDAY', fallback: true, name: '' }
  }

  function store(entry) {
    const record = {
      id: entry.id || randomUUID(),
      holidayDate: entry.holidayDate,
      dayType: entry.dayType,
      name: String(entry.name ?? ''),
      remark: String(entry.remark ?? ''),
    }
    service.store.put(BASE, record)
    return record
  }

  service.route('GET', `/pro${BASE}list`, ({ query }) => {
    const year = String(query.year ?? '')
    if (!/^\d{4}$/.test(year)) return bad('年份不合法')
    const list = all()
      .filter((row) => row.holidayDate.startsWith(`${year}-`))
      .sort((a, b) => a.holidayDate.localeCompare(b.holidayDate))
      .map(shown)
    return { data: { list, maintained: list.length > 0 } }
  })

  service.route(
    'GET',
    `/pro${BASE}day`,
    ({ query }) => {
      const date = readDay(query.date)
      return date ? { data: dayOf(date) } : bad('日期格式不合法')
    },
    { access: 'everyone' },
  )

  service.route(
    'GET',
    `/pro${BASE}calendar`,
    ({ query }) => {
      const start = readDay(query.start)
      const end = readDay(query.end)
      if (!start || !end || end < start) return bad('日期范围不合法')
      const count = (end - start) / DAY_MS + 1
      if (count > MAX_CALENDAR_DAYS) return bad(`日期范围不能超过 ${MAX_CALENDAR_DAYS} 天`)
      const days = []
      for (let i = 0; i < count; i++) days.push(dayOf(new Date(start.getTime() + i * DAY_MS)))
      return { data: { days } }
    },
    { access: 'everyone' },
  )

  service.route(
    'GET',
    `/pro${BASE}years`,
    () => ({
      data: [...new Set(all().map((row) => Number(row.holidayDate.slice(0, 4))))].sort((a, b) => a - b),
    }),
    { access: 'everyone' },
  )

  service.route('GET', `/pro${BASE}init`, () => ({
    data: { holidayDate: '', dayType: 'HOLIDAY', name: '', remark: '' },
  }))

  service.route('POST', `/pro${BASE}`, ({ body }) => {
    const problem = problemOf(body)
    if (problem) return bad(problem)
    if (byDate(body.holidayDate)) return bad(`${body.holidayDate} 已有记录`)
    return { data: shown(store({ ...body, id: undefined })), message: '' }
  })

  service.route('PUT', `/pro${BASE}`, ({ body }) => {
    const current = body?.id ? service.store.get(BASE, body.id) : null
    if (!current) return { status: 404, message: '记录不存在' }
    const problem = problemOf(body)
    if (problem) return bad(problem)
    const other = byDate(body.holidayDate)
    if (other && other.id !== current.id) return bad(`${body.holidayDate} 已有记录`)
    return { data: shown(store({ ...current, ...body, id: current.id })), message: '' }
  })

  service.route('DELETE', `/pro${BASE}:id`, ({ params }) => {
    if (!service.store.delete(BASE, params.id)) return { status: 404, message: '记录不存在' }
    return { message: '' }
  })

  // Duplicate dates (already entered, or twice in one import) are reported back as failures.
  service.route('POST', `/pro${BASE}batchImport`, ({ body }) => {
    if (!Array.isArray(body)) return bad('导入内容不合法')
    let successCount = 0
    const failures = []
    for (const item of body) {
      const entry = { holidayDate: item?.date, dayType: item?.dayType, name: item?.name ?? '', remark: '' }
      const problem = problemOf(entry) || (byDate(entry.holidayDate) ? `${entry.holidayDate} 已有记录` : '')
      if (problem) {
        failures.push({ lineNo: item?.lineNo ?? null, date: item?.date ?? '', reason: problem })
        continue
      }
      store(entry)
      successCount += 1
    }
    return { data: { successCount, failures } }
  })
}
