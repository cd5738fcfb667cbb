// The habit record's constants and the rules of its form: units, amounts, colours, defaults,
// templates and the ordered checks before saving.

/** Units counted in whole numbers. */
export const INTEGER_UNITS = ['次', '个', '杯', '步', '分钟']

/** Unit choices of the form, in their order; the user may type another. */
export const UNIT_CHOICES = ['次', '个', '分钟', '小时', '米', '公里', '步', '杯']

export const UNIT_MAX_LENGTH = 4

export const PERIOD_OPTIONS = [
  { value: 'DAILY', label: '每天' },
  { value: 'WEEKLY', label: '每周' },
  { value: 'MONTHLY', label: '每月' },
]

export const DIRECTION_OPTIONS = [
  { value: 'POSITIVE', label: '养成' },
  { value: 'NEGATIVE', label: '戒除' },
]

export const MODE_OPTIONS = [
  { value: 'AUTO', label: '自动' },
  { value: 'MANUAL', label: '手动' },
]

// The form's status buttons say "暂停"; the management list calls the same state "暂停中".
export const FORM_STATUS_LABEL = { ACTIVE: '进行中', PAUSED: '暂停', ENDED: '已结束' }
export const LIST_STATUS_LABEL = { ACTIVE: '进行中', PAUSED: '暂停中', ENDED: '已结束' }

export const HABIT_MODULE_COLOR = 'var(--color-module-habit)'

export const HABIT_DEFAULTS = Object.freeze({
  habitDirection: 'POSITIVE',
  goalPeriod: 'DAILY',
  goalUnit: '次',
  goalTotal: 1,
  goalPerCheckin: 1,
})

const TEMPLATE_FIELDS = [
  'name',
  'description',
  'icon',
  'iconType',
  'color',
  'goalUnit',
  'goalTotal',
  'goalPerCheckin',
  'checkinMode',
  'reflectionFlag',
]

export function periodLabel(period) {
  return PERIOD_OPTIONS.find((o) => o.value === period)?.label ?? '每天'
}

export function directionLabel(direction) {
  return direction === 'NEGATIVE' ? '戒除' : '养成'
}

export function isQuitHabit(habit) {
  return habit?.habitDirection === 'NEGATIVE'
}

export function isIntegerUnit(unit) {
  return INTEGER_UNITS.includes(unit)
}

/** Precision, step and smallest amount per check-in of the number fields for a unit. */
export function unitSettings(unit) {
  return isIntegerUnit(unit) ? { precision: 0, step: 1, min: 1 } : { precision: 2, step: 0.1, min: 0.01 }
}

const isNumber = (value) =>
  value !== null && value !== '' && typeof value !== 'boolean' && Number.isFinite(Number(value))

/**
 * The amounts of a record as the fields of `unit` hold them: rounded to the unit's precision, the
 * total not below its least (1 to build, 0 to quit) and the amount per check-in not below the
 * unit's minimum. What is saved is what the fields show (a field rounds only what it draws).
 */
export function amountsInUnit(record, unit) {
  const { precision, min } = unitSettings(unit)
  const scale = 10 ** precision
  const round = (value) => Math.round(Number(value) * scale) / scale
  const out = {}
  if (isNumber(record.goalTotal)) out.goalTotal = Math.max(round(record.goalTotal), isQuitHabit(record) ? 0 : 1)
  if (isNumber(record.goalPerCheckin)) out.goalPerCheckin = Math.max(round(record.goalPerCheckin), min)
  return out
}

/** An amount as the pages show it: whole for integer units, else at most two decimals. */
export function formatHabitAmount(value, unit) {
  if (!isNumber(value)) return '0'
  const n = Number(value)
  if (isIntegerUnit(unit)) return String(Math.round(n))
  return String(Number(n.toFixed(2)))
}

/** A typed unit cut to four characters; `cut` tells whether the warning is due. */
export function cutUnit(unit) {
  const chars = Array.from(String(unit ?? ''))
  if (chars.length <= UNIT_MAX_LENGTH) return { unit: chars.join(''), cut: false }
  return { unit: chars.slice(0, UNIT_MAX_LENGTH).join(''), cut: true }
}

/** The icon background: the module colour when empty; the old green becomes the current one. */
export function normalizeHabitColor(color) {
  const text = String(color ?? '').trim()
  if (text === '') return HABIT_MODULE_COLOR
  if (text.replace(/^#/, '').toLowerCase() === '4caf50') return '#52c41a'
  return text
}

/** Missing values of a loaded habit or template get the form's defaults. */
export function fillHabitDefaults(record) {
  const out = { ...record }
  for (const [key, value] of Object.entries(HABIT_DEFAULTS)) {
    if (out[key] === undefined || out[key] === null || out[key] === '') out[key] = value
  }
  return out
}

/** A new habit pre-filled from a template: its fields, its direction and period, its id. */
export function applyTemplate(record, template) {
  if (!template) return { ...record }
  const out = { ...record }
  for (const key of TEMPLATE_FIELDS) out[key] = template[key]
  out.habitDirection = template.habitDirection || 'POSITIVE'
  out.goalPeriod = template.goalPeriod || 'DAILY'
  out.templateId = template.id
  return out
}

/** The number checks shared by the habit and the template form; '' when they pass. */
export function goalProblem(record) {
  const quit = isQuitHabit(record)
  const total = record.goalTotal
  if (!isNumber(total) || Number(total) < (quit ? 0 : 1)) return quit ? '每日上限不能为负数' : '目标总量至少为 1'
  const per = record.goalPerCheckin
  if (!isNumber(per) || Number(per) <= 0) return '每次记录量必须大于 0'
  if (!quit && Number(per) > Number(total)) return '每次记录量不能超过目标总量'
  return ''
}

const blank = (value) => String(value ?? '').trim() === ''

/** The first failing check of the habit form, or ''. */
export function habitProblem(record) {
  if (blank(record.name)) return '请输入习惯名称'
  return goalProblem(record)
}

/** The first failing check of the template form, or ''. */
export function templateProblem(record) {
  if (blank(record.name)) return '请输入模板名称'
  if (blank(record.category)) return '请选择分类'
  return goalProblem(record)
}

/** Status buttons of the form's footer for a saved habit. */
export function statusActions(status) {
  if (status === 'ACTIVE') return ['PAUSED', 'ENDED']
  if (status === 'PAUSED' || status === 'ENDED') return ['ACTIVE']
  return []
}

/** The goal text of a habit: "3 杯", " 次" for the unit 次 or none, "未设置" without a total. */
export function goalText(habit) {
  if (!isNumber(habit?.goalTotal)) return '未设置'
  return `${habit.goalTotal} ${habit.goalUnit || '次'}`
}
