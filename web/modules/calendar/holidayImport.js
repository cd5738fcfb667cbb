// Lines "日期,类型,名称" pasted into the holiday import, read into rows with their problems.
import { dayKeyOf, realDay } from '@/core/utils/date.js'

export const HOLIDAY_DAY_TYPE = Object.freeze({ HOLIDAY: 'HOLIDAY', WORKDAY: 'WORKDAY' })
export const HOLIDAY_TYPE_FALLBACK_LABEL = Object.freeze({ HOLIDAY: '休息日', WORKDAY: '补班工作日' })

/** The words accepted for each type besides the dictionary's labels. */
export const HOLIDAY_TYPE_ALIASES = Object.freeze({
  HOLIDAY: 'HOLIDAY',
  休息日: 'HOLIDAY',
  节假日: 'HOLIDAY',
  法定节假日: 'HOLIDAY',
  放假: 'HOLIDAY',
  休: 'HOLIDAY',
  WORKDAY: 'WORKDAY',
  补班: 'WORKDAY',
  补班工作日: 'WORKDAY',
  工作日: 'WORKDAY',
  上班: 'WORKDAY',
  调休上班: 'WORKDAY',
})

export const IMPORT_ERRORS = Object.freeze({
  format: '格式应为「日期,类型,名称」',
  date: '日期格式不合法（应为 2026-10-01）',
  type: '类型无法识别（应为休息日或补班工作日）',
})

/** "2026/1/1" or "2026-01-01" naming a real day → "2026-01-01"; null otherwise. */
export function normalizeHolidayDate(text) {
  const m = /^(\d{4})[-/](\d{1,2})[-/](\d{1,2})$/.exec(text)
  if (!m) return null
  const day = realDay(Number(m[1]), Number(m[2]), Number(m[3]))
  return day ? dayKeyOf(day) : null
}

const own = (map, key) => (map instanceof Map ? map.get(key) : Object.hasOwn(map || {}, key) ? map[key] : undefined)

/** The type code of a typed word: dictionary labels first, then the aliases, then upper-cased aliases. */
export function resolveHolidayType(text, labelToCode) {
  const word = String(text ?? '')
    .replace(/（[^）]*）|\([^)]*\)/g, '')
    .trim()
  if (!word) return ''
  return (
    own(labelToCode, word) || own(HOLIDAY_TYPE_ALIASES, word) || own(HOLIDAY_TYPE_ALIASES, word.toUpperCase()) || ''
  )
}

/** The display name of a type: the first dictionary label with that code, else the fallback. */
export function holidayTypeName(code, labelToCode) {
  const entries = labelToCode instanceof Map ? [...labelToCode.entries()] : Object.entries(labelToCode || {})
  const found = entries.find(([, value]) => value === code)
  if (found) return found[0]
  return own(HOLIDAY_TYPE_FALLBACK_LABEL, code) || ''
}

/**
 * Rows {lineNo, date, dayType, dayTypeName, name, error} of the pasted text; blank lines are
 * skipped but counted. `labelToCode` maps the dictionary's labels to type codes.
 */
export function parseHolidayImport(text, labelToCode = new Map()) {
  const rows = []
  String(text ?? '')
    .split(/\r?\n/)
    .forEach((line, index) => {
      if (line.trim() === '') return
      const pieces = line.split(/[,，\t]/).map((piece) => piece.trim())
      const lineNo = index + 1
      const date = normalizeHolidayDate(pieces[0])
      const dayType = pieces.length >= 2 ? resolveHolidayType(pieces[1], labelToCode) : ''
      let error = ''
      if (pieces.length < 2) error = IMPORT_ERRORS.format
      else if (!date) error = IMPORT_ERRORS.date
      else if (!dayType) error = IMPORT_ERRORS.type
      rows.push({
        lineNo,
        date: date || pieces[0],
        dayType,
        dayTypeName: dayType ? holidayTypeName(dayType, labelToCode) : '',
        name: pieces.slice(2).join(',').trim(),
        error,
      })
    })
  return rows
}

/** Label → code of the dictionary items ({label|name, code}); items without both are skipped. */
export function dictionaryLabelMap(items) {
  const map = new Map()
  for (const item of Array.isArray(items) ? items : []) {
    const label = String(item?.label ?? item?.name ?? '').trim()
    if (label && item?.code) map.set(label, item.code)
  }
  return map
}
