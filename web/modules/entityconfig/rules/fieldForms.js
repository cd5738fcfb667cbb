// What the data type of a field decides in the four field forms (model property, view form
// property, query condition, result column): its widget family, which fields the form shows,
// what a change of data type or dictionary type empties, and the checks before saving.
import { DATA_TYPE, WIDGET_TYPE } from '@/core/constants/lowcode.js'
import { isBlank } from '@/core/rules/required.js'

const FAMILY_OF_TYPE = Object.freeze({
  [DATA_TYPE.STRING]: WIDGET_TYPE.TEXT,
  [DATA_TYPE.TEXT]: WIDGET_TYPE.TEXT,
  [DATA_TYPE.INTEGER]: WIDGET_TYPE.NUMBER,
  [DATA_TYPE.LONG]: WIDGET_TYPE.NUMBER,
  [DATA_TYPE.DOUBLE]: WIDGET_TYPE.NUMBER,
  [DATA_TYPE.DECIMAL]: WIDGET_TYPE.NUMBER,
  [DATA_TYPE.DATETIME]: WIDGET_TYPE.DATETIME,
  [DATA_TYPE.DATA_DICTIONARY]: WIDGET_TYPE.DATA_DICTIONARY,
  [DATA_TYPE.ENTITY]: WIDGET_TYPE.ENTITY,
  [DATA_TYPE.ICON_PICKER]: WIDGET_TYPE.ICON_PICKER,
  [DATA_TYPE.ORGANIZATION_SINGLE]: WIDGET_TYPE.ORGANIZATION_SINGLE,
  [DATA_TYPE.ORGANIZATION_MULTIPLE]: WIDGET_TYPE.ORGANIZATION_MULTIPLE,
  [DATA_TYPE.USER_SINGLE]: WIDGET_TYPE.USER_SINGLE,
  [DATA_TYPE.ATTACHMENT]: WIDGET_TYPE.ATTACHMENT,
  [DATA_TYPE.TIME]: WIDGET_TYPE.TIME,
})

// A query condition is typed into a search panel, which knows fewer widgets.
const CONDITION_FAMILY_OF_TYPE = Object.freeze({
  [DATA_TYPE.STRING]: WIDGET_TYPE.TEXT,
  [DATA_TYPE.INTEGER]: WIDGET_TYPE.NUMBER,
  [DATA_TYPE.LONG]: WIDGET_TYPE.NUMBER,
  [DATA_TYPE.DOUBLE]: WIDGET_TYPE.NUMBER,
  [DATA_TYPE.DECIMAL]: WIDGET_TYPE.NUMBER,
  [DATA_TYPE.DATETIME]: WIDGET_TYPE.DATETIME,
  [DATA_TYPE.DATA_DICTIONARY]: WIDGET_TYPE.DATA_DICTIONARY,
  [DATA_TYPE.ENTITY]: WIDGET_TYPE.ENTITY,
})

const has = (table, key) => typeof key === 'string' && Object.hasOwn(table, key)

/**
 * The widget family of a data type; the family is also the code of the dictionary whose items are
 * the widget types that may be chosen for it. Unknown types ("SERIAL_NO") are text.
 */
export function widgetFamilyOf(dataType) {
  return has(FAMILY_OF_TYPE, dataType) ? FAMILY_OF_TYPE[dataType] : WIDGET_TYPE.TEXT
}

/** The widget family of a query condition's data type. */
export function conditionFamilyOf(dataType) {
  return has(CONDITION_FAMILY_OF_TYPE, dataType) ? CONDITION_FAMILY_OF_TYPE[dataType] : WIDGET_TYPE.TEXT
}

/** The dictionary of display formats per data type; "" offers nothing. */
export const FORMAT_DICTIONARY = Object.freeze({
  [DATA_TYPE.DATETIME]: 'DatetimeFormat',
  // A time of day is shown to the second or to the minute (the precisions of the time pickers).
  [DATA_TYPE.TIME]: 'TimeFormat',
})

/** The four forms that describe one field. */
export const FIELD_FORM = Object.freeze({
  MODEL_PROPERTY: 'modelProperty',
  VIEW_PROPERTY: 'viewProperty',
  QUERY_CONDITION: 'queryCondition',
  QUERY_RESULT: 'queryResult',
})

const NO_WIDGET = [DATA_TYPE.ICON_PICKER, DATA_TYPE.SERIAL_NO]
const NEEDS_MAX_LENGTH = [DATA_TYPE.STRING, DATA_TYPE.DATA_DICTIONARY, DATA_TYPE.ENTITY, DATA_TYPE.DECIMAL]
// a text of blanks only counts as none, as in every required field
const isEmpty = isBlank

/**
 * Which conditional fields a form shows for a record (fields not named here always show).
 * `mode` "view" is the read-only dialog of a model property, which shows the format for
 * DATETIME only.
 */
export function shownFields(form, record = {}, mode = 'modify') {
  const type = record.dataType
  const dictionary = type === DATA_TYPE.DATA_DICTIONARY
  const shown = { dictionaryType: dictionary, dictionaryDefault: dictionary }
  if (form === FIELD_FORM.MODEL_PROPERTY) {
    Object.assign(shown, {
      serialNo: type === DATA_TYPE.SERIAL_NO,
      entityId: type === DATA_TYPE.ENTITY,
      widgetType: !NO_WIDGET.includes(type),
      formatPattern: type === DATA_TYPE.DATETIME || (mode !== 'view' && type === DATA_TYPE.TIME),
      decimalLength: type === DATA_TYPE.DECIMAL,
      entityModelProperty: record.uniqueFlag === 'YES',
    })
  } else if (form === FIELD_FORM.VIEW_PROPERTY) {
    Object.assign(shown, {
      widgetType: !NO_WIDGET.includes(type),
      formatPattern: type === DATA_TYPE.DATETIME,
      showExpression: record.showFlag === 'CUSTOM',
    })
  } else if (form === FIELD_FORM.QUERY_CONDITION) {
    Object.assign(shown, {
      widgetType: true,
      matchRule: type === DATA_TYPE.STRING,
      formatPattern: type === DATA_TYPE.DATETIME,
    })
  } else {
    shown.dictionaryDefault = false
  }
  return shown
}

/** The widget family a form offers for a record's data type. */
export function familyFor(form, dataType) {
  return form === FIELD_FORM.QUERY_CONDITION ? conditionFamilyOf(dataType) : widgetFamilyOf(dataType)
}

/**
 * A change of data type: the fields to empty and the family to offer next. The model and form
 * property forms empty the dictionary type and the default value, and the widget type only when
 * the family changes; the query-condition form empties only the widget type.
 */
export function dataTypeChange(form, currentFamily, newType) {
  const family = familyFor(form, newType)
  if (form === FIELD_FORM.QUERY_CONDITION) return { family, clear: ['widgetType'] }
  if (form === FIELD_FORM.QUERY_RESULT) return { family, clear: [] }
  const clear = ['dictionaryType', 'defaultValue']
  if (family !== currentFamily) clear.push('widgetType')
  return { family, clear }
}

/** A change of dictionary type empties the default value (it was an item of the old one). */
export const DICTIONARY_CHANGE_CLEARS = Object.freeze(['defaultValue'])

/** Applies a list of fields to empty to a record in place. */
export function emptyFields(record, fields) {
  for (const name of fields) record[name] = ''
}

// The checks of each form in the order they run; the first one that fails is shown.
const CHECKS = {
  [FIELD_FORM.MODEL_PROPERTY]: [
    [(r) => r.dataType === DATA_TYPE.DATA_DICTIONARY && isEmpty(r.dictionaryType), '请选择字典类型'],
    [(r) => r.dataType === DATA_TYPE.SERIAL_NO && isEmpty(r.serialNo), '请选择流水号'],
    [(r) => r.dataType === DATA_TYPE.ENTITY && isEmpty(r.entityId), '请选择实体'],
    [(r) => !NO_WIDGET.includes(r.dataType) && isEmpty(r.widgetType), '请选择控件类型'],
    [(r) => r.dataType === DATA_TYPE.DATETIME && isEmpty(r.formatPattern), '请选择显示格式'],
    [(r) => NEEDS_MAX_LENGTH.includes(r.dataType) && isEmpty(r.maxLength), '请输入最大长度'],
    [(r) => r.dataType === DATA_TYPE.DECIMAL && isEmpty(r.decimalLength), '请输入小数位数'],
  ],
  [FIELD_FORM.VIEW_PROPERTY]: [
    [(r) => r.dataType === DATA_TYPE.DATA_DICTIONARY && isEmpty(r.dictionaryType), '请选择字典类型'],
    [(r) => !NO_WIDGET.includes(r.dataType) && isEmpty(r.widgetType), '请选择控件类型'],
    [(r) => r.dataType === DATA_TYPE.DATETIME && isEmpty(r.formatPattern), '请选择显示格式'],
    [(r) => r.showFlag === 'CUSTOM' && isEmpty(r.showExpression), '【显示表达式】不能为空'],
  ],
  [FIELD_FORM.QUERY_CONDITION]: [
    [(r) => r.dataType === DATA_TYPE.DATETIME && isEmpty(r.formatPattern), '请选择显示格式'],
    [(r) => r.dataType === DATA_TYPE.STRING && isEmpty(r.matchRule), '请选择匹配规则'],
  ],
  [FIELD_FORM.QUERY_RESULT]: [],
}

/** The warning of the first failing check of a form, or "" when the record may be saved. */
export function firstFieldProblem(form, record = {}) {
  for (const [fails, message] of CHECKS[form] || []) if (fails(record)) return message
  return ''
}

/** The view button (and its template): a flag "YES" needs its text. */
export function firstButtonProblem(record = {}) {
  if (record.confirmFlag === 'YES' && isEmpty(record.confirmMessage)) return '请输入确认信息'
  if (record.permissionFlag === 'YES' && isEmpty(record.permissionCode)) return '请输入权限编码'
  return ''
}
