// What the onboarding sets up: the switch map of an identity, a desktop layout built from card
// codes or read from a template, and the first item created through the service.
import dayjs from 'dayjs'
import { normalizePortletCode } from '@/core/features/rules.js'

export const GRID_COLUMNS = 12
export const DEFAULT_CARD_WIDTH = 6
export const DEFAULT_CARD_HEIGHT = 8

const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v)
const trimmed = (v) => (v === null || v === undefined ? '' : String(v).trim())

/** Catalog entries by normalised code; entries without a code are left out. */
export function indexPortletCatalog(catalog) {
  const map = new Map()
  for (const entry of Array.isArray(catalog) ? catalog : []) {
    if (!isObject(entry) || !trimmed(entry.code)) continue
    map.set(normalizePortletCode(entry.code), entry)
  }
  return map
}

/** Every code of `allCodes`: false when disabled, else true. */
export function buildFeatureMapFromDisabled(disabled, allCodes) {
  const off = new Set(Array.isArray(disabled) ? disabled : [])
  return Object.fromEntries((allCodes || []).map((code) => [code, !off.has(code)]))
}

/** A card size: the default unless a positive finite number, then rounded into min..12. */
export function clampSize(value, fallback, min) {
  const n = Number(value)
  if (value === null || value === undefined || value === '' || !Number.isFinite(n) || n <= 0) return fallback
  return Math.min(GRID_COLUMNS, Math.max(min, Math.round(n)))
}
export const clampWidth = (v) => clampSize(v, DEFAULT_CARD_WIDTH, 2)
export const clampHeight = (v) => clampSize(v, DEFAULT_CARD_HEIGHT, 1)

/** Parameters reduced to what a layout keeps. */
export function reduceParams(list) {
  return (Array.isArray(list) ? list : []).filter(isObject).map((p) => ({ name: p.name, code: p.code, value: p.value }))
}

/** A fresh layout id: epoch milliseconds, "-", eight random base-36 characters. */
export function makeLayoutId() {
  let tail = ''
  while (tail.length < 8) tail += Math.random().toString(36).slice(2)
  return `${Date.now()}-${tail.slice(0, 8)}`
}

/** Cards of the codes laid out left to right in rows of 12 columns. */
export function buildLayoutFromPortletCodes(codes, catalog, makeId = makeLayoutId) {
  const index = indexPortletCatalog(catalog)
  const layout = []
  let x = 0
  let y = 0
  let rowHeight = 0
  for (const given of Array.isArray(codes) ? codes : []) {
    const code = normalizePortletCode(given)
    if (!code) continue
    const entry = index.get(code) || {}
    const w = clampWidth(entry.width)
    const h = clampHeight(entry.height)
    if (x + w > GRID_COLUMNS) {
      y += rowHeight
      x = 0
      rowHeight = 0
    }
    layout.push({
      x,
      y,
      w,
      h,
      i: makeId(),
      config: {
        name: entry.name || String(given),
        code: trimmed(entry.code) || code,
        paramList: reduceParams(entry.paramList),
      },
    })
    x += w
    rowHeight = Math.max(rowHeight, h)
  }
  return layout
}

const gridCoord = (v) => {
  const n = Math.round(Number(v))
  return Number.isFinite(n) && n > 0 ? n : 0
}

/** A template's layout text as a layout, or null when nothing usable is in it. */
export function parseTemplateLayout(text) {
  let parsed
  try {
    parsed = typeof text === 'string' ? JSON.parse(text) : text
  } catch {
    return null
  }
  if (!Array.isArray(parsed) || parsed.length === 0) return null
  const seen = new Set()
  const layout = []
  parsed.forEach((item, index) => {
    if (!isObject(item) || !isObject(item.config)) return
    const code = trimmed(item.config.code)
    if (!code) return
    let id = trimmed(item.i) || `tpl-${index}`
    if (seen.has(id)) id = `${id}-${index}`
    seen.add(id)
    layout.push({
      x: gridCoord(item.x),
      y: gridCoord(item.y),
      w: clampWidth(item.w),
      h: clampHeight(item.h),
      i: id,
      config: { name: item.config.name || code, code, paramList: reduceParams(item.config.paramList) },
    })
  })
  return layout.length ? layout : null
}

const INACTIVE = new Set(['DEACTIVATE', 'DISABLED', 'STOP'])

/** The layout of the first active template with that code. */
export function findTemplateLayout(templates, code) {
  const want = trimmed(code)
  const hit = (Array.isArray(templates) ? templates : []).find(
    (t) => isObject(t) && trimmed(t.code) === want && !INACTIVE.has(trimmed(t.status).toUpperCase()),
  )
  return hit ? parseTemplateLayout(hit.config) : null
}

/** The template layout from the service, or null on any failure. */
export async function fetchTemplateLayout(api, code) {
  try {
    const res = typeof api?.page === 'function' ? await api.page({ pageNum: 1, pageSize: 100 }) : await api.list()
    const data = res?.data
    const rows = Array.isArray(data) ? data : data?.records
    return findTemplateLayout(rows, code)
  } catch {
    return null
  }
}

const answerOf = (res) => (isObject(res?.data) ? res.data : {})

async function initDefaults(api) {
  if (typeof api.init !== 'function') return {}
  const res = await api.init()
  return answerOf(res)
}

/** Creates today's task: in progress, half an hour planned, from today 00:00 to tomorrow 00:00. */
export async function createTodayTask(api, name) {
  if (!api || typeof api.add !== 'function') throw new Error('任务接口未就绪')
  const defaults = await initDefaults(api)
  const today = dayjs().startOf('day')
  const res = await api.add({
    ...defaults,
    name,
    status: 'IN_PROGRESS',
    plannedDuration: 0.5,
    startTime: today.format('YYYY-MM-DD HH:mm:ss'),
    endTime: today.add(1, 'day').format('YYYY-MM-DD HH:mm:ss'),
  })
  const answer = answerOf(res)
  const id = answer.id ?? defaults.id
  if (id === undefined || id === null || id === '') throw new Error('task 创建未返回标识')
  return { id, name: answer.name || name }
}

/** Creates the first item of a kind; answers {id, name} or throws with the reason. */
export async function createFirstItem(kind, apis, rawName) {
  const name = trimmed(rawName)
  if (!name) throw new Error('名称为空')
  if (kind === 'task') return createTodayTask(apis?.task, name)
  const api = apis?.[kind]
  if (!api || typeof api.add !== 'function') throw new Error(`${kind} 接口未就绪`)
  const nameKey = kind === 'learning' ? 'title' : 'name'
  const defaults = await initDefaults(api)
  const res = await api.add({ ...defaults, [nameKey]: name })
  const answer = answerOf(res)
  const id = answer.id ?? defaults.id
  if (id === undefined || id === null || id === '') throw new Error(`${kind} 创建未返回标识`)
  return { id, name: answer[nameKey] || name }
}
