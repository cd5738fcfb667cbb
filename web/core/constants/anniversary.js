import { getCssVar } from '../utils/dom.js'

export const ANNIVERSARY_PAGE_PATH = '/anniversary/anniversary'
export const ANNIVERSARY_MENU_COMPONENT_PREFIX = 'anniversary/view/anniversary/'

export const ANNIVERSARY_CATEGORY = Object.freeze({
  BIRTHDAY: 'BIRTHDAY',
  WEDDING: 'WEDDING',
  MEMORIAL: 'MEMORIAL',
  FESTIVAL: 'FESTIVAL',
  OTHER: 'OTHER',
})

export const CATEGORY_OPTIONS = Object.freeze([
  { label: '生日', value: 'BIRTHDAY' },
  { label: '结婚纪念日', value: 'WEDDING' },
  { label: '祭日', value: 'MEMORIAL' },
  { label: '节日', value: 'FESTIVAL' },
  { label: '其他', value: 'OTHER' },
])

/** Icon of each category (names of the component library's icons). */
export const CATEGORY_ICONS = Object.freeze({
  BIRTHDAY: 'Present',
  WEDDING: 'Star',
  MEMORIAL: 'Flag',
  FESTIVAL: 'Sunny',
  OTHER: 'Calendar',
})

export const ANNIVERSARY_ICON_OPTIONS = Object.freeze([
  { label: '跟随类型', value: '', hint: '按类型自动展示图标' },
  { label: '礼物', value: 'Present', hint: '生日 / 礼物' },
  { label: '蛋糕', value: 'IceCream', hint: '生日 / 甜蜜' },
  { label: '甜蜜', value: 'Cherry', hint: '纪念甜蜜时刻' },
  { label: '旗帜', value: 'Flag', hint: '纪念 / 祭日' },
  { label: '提醒', value: 'Bell', hint: '重要日子提醒' },
  { label: '日历', value: 'Calendar', hint: '节日 / 其他' },
])

/** Older icon names still found in stored records. */
export const ANNIVERSARY_ICON_ALIAS = Object.freeze({
  gift: 'Present',
  cake: 'IceCream',
  heart: 'Cherry',
  flag: 'Flag',
  calendar: 'Calendar',
})

export const ANNIVERSARY_COLOR_TOKENS = Object.freeze([
  { label: '蓝', token: '--color-chart-1' },
  { label: '青', token: '--color-chart-2' },
  { label: '橙', token: '--color-chart-3' },
  { label: '紫', token: '--color-chart-4' },
  { label: '粉', token: '--color-chart-5' },
  { label: '绿', token: '--color-chart-6' },
])

export const ANNIVERSARY_REPEAT_TYPE = Object.freeze({ YEARLY: 'YEARLY', ONCE: 'ONCE' })
export const REPEAT_TYPE_OPTIONS = Object.freeze([
  { label: '每年重复', value: 'YEARLY' },
  { label: '一次性', value: 'ONCE' },
])

export const ANNIVERSARY_STATUS = Object.freeze({ ACTIVE: 'ACTIVE', ARCHIVED: 'ARCHIVED' })
export const STATUS_OPTIONS = Object.freeze([
  { label: '启用', value: 'ACTIVE' },
  { label: '归档', value: 'ARCHIVED' },
])
export const STATUS_LABELS = Object.freeze({ ACTIVE: '启用', ARCHIVED: '已归档' })

export const LEAD_DAY_OPTIONS = Object.freeze([
  { label: '当天', value: 0 },
  { label: '提前 1 天', value: 1 },
  { label: '提前 3 天', value: 3 },
  { label: '提前 7 天', value: 7 },
  { label: '提前 15 天', value: 15 },
  { label: '提前 30 天', value: 30 },
])

export const DATE_TYPE = Object.freeze({ SOLAR: 'SOLAR', LUNAR: 'LUNAR' })
export const DATE_TYPE_OPTIONS = Object.freeze([
  { label: '公历', value: 'SOLAR' },
  { label: '农历', value: 'LUNAR' },
])
export const LUNAR_YEAR_RANGE = Object.freeze({ min: 1900, max: 2100 })

export const LUNAR_MONTH_NAMES = Object.freeze([
  '正月',
  '二月',
  '三月',
  '四月',
  '五月',
  '六月',
  '七月',
  '八月',
  '九月',
  '十月',
  '冬月',
  '腊月',
])

const DIGITS = ['一', '二', '三', '四', '五', '六', '七', '八', '九', '十']
export const LUNAR_DAY_NAMES = Object.freeze([
  ...DIGITS.map((d) => `初${d}`),
  ...DIGITS.slice(0, 9).map((d) => `十${d}`),
  '二十',
  ...DIGITS.slice(0, 9).map((d) => `廿${d}`),
  '三十',
])

export const LUNAR_MONTH_OPTIONS = Object.freeze(LUNAR_MONTH_NAMES.map((label, i) => ({ label, value: i + 1 })))
export const LUNAR_DAY_OPTIONS = Object.freeze(LUNAR_DAY_NAMES.map((label, i) => ({ label, value: i + 1 })))

const ICON_VALUES = ANNIVERSARY_ICON_OPTIONS.map((o) => o.value).filter(Boolean)
const optionLabel = (options, code) => options.find((o) => o.value === code)?.label
const isBlank = (text) => text === null || text === undefined || String(text).trim() === ''

/** The chosen icon (aliases mapped), else the category's icon, else "Calendar". */
export function resolveAnniversaryIcon(category, icon) {
  if (typeof icon === 'string') {
    const trimmed = icon.trim()
    const mapped = Object.hasOwn(ANNIVERSARY_ICON_ALIAS, trimmed) ? ANNIVERSARY_ICON_ALIAS[trimmed] : trimmed
    if (ICON_VALUES.includes(mapped)) return mapped
  }
  return Object.hasOwn(CATEGORY_ICONS, category) ? CATEGORY_ICONS[category] : 'Calendar'
}

/** The colours whose CSS variable has a value on the root element. */
export function resolveAnniversaryColors() {
  return ANNIVERSARY_COLOR_TOKENS.map(({ label, token }) => ({ label, token, value: getCssVar(token) })).filter(
    (c) => c.value,
  )
}

export function resolveCategoryLabel(name, code) {
  if (!isBlank(name)) return String(name)
  return optionLabel(CATEGORY_OPTIONS, code) ?? '其他'
}

export function resolveStatusLabel(name, code) {
  if (!isBlank(name)) return String(name)
  return Object.hasOwn(STATUS_LABELS, code) ? STATUS_LABELS[code] : STATUS_LABELS.ACTIVE
}

export function resolveRepeatTypeLabel(name, code) {
  return optionLabel(REPEAT_TYPE_OPTIONS, code) ?? (isBlank(name) ? '每年重复' : String(name))
}

/** "7, 0,abc,-1" gives [7, 0]. */
export function parseLeadDays(text) {
  if (typeof text !== 'string' || text.trim() === '') return []
  return text
    .split(',')
    .map((part) => part.trim())
    .filter((part) => part !== '')
    .map(Number)
    .filter((n) => Number.isFinite(n) && n >= 0)
}

/** [7, 0, 3] gives "0,3,7". */
export function formatLeadDays(list) {
  if (!Array.isArray(list) || list.length === 0) return ''
  return [...list]
    .map(Number)
    .sort((a, b) => a - b)
    .join(',')
}
