import { describe, expect, it } from 'vitest'
import {
  FIELD_FORM,
  FORMAT_DICTIONARY,
  conditionFamilyOf,
  dataTypeChange,
  firstButtonProblem,
  firstFieldProblem,
  shownFields,
  widgetFamilyOf,
} from './fieldForms.js'

const { MODEL_PROPERTY, VIEW_PROPERTY, QUERY_CONDITION, QUERY_RESULT } = FIELD_FORM

describe('the widget family of a data type', () => {
  it.each([
    ['STRING', 'TextDisplayComponent', 'TextDisplayComponent'],
    ['TEXT', 'TextDisplayComponent', 'TextDisplayComponent'],
    ['INTEGER', 'NumberDisplayComponent', 'NumberDisplayComponent'],
    ['LONG', 'NumberDisplayComponent', 'NumberDisplayComponent'],
    ['DOUBLE', 'NumberDisplayComponent', 'NumberDisplayComponent'],
    ['DECIMAL', 'NumberDisplayComponent', 'NumberDisplayComponent'],
    ['DATETIME', 'DateTimeDisplayComponent', 'DateTimeDisplayComponent'],
    ['DATA_DICTIONARY', 'DataDictionaryDisplayComponent', 'DataDictionaryDisplayComponent'],
    ['ENTITY', 'EntityDisplayComponent', 'EntityDisplayComponent'],
    ['ICON', 'IconPickerDisplayComponent', 'TextDisplayComponent'],
    ['ORGANIZATION_SINGLE', 'OrganizationSingleSelectDisplayComponent', 'TextDisplayComponent'],
    ['ORGANIZATION_MULTIPLE', 'OrganizationMultipleSelectDisplayComponent', 'TextDisplayComponent'],
    ['USER_SINGLE', 'UserSingleSelectDisplayComponent', 'TextDisplayComponent'],
    ['ATTACHMENT', 'AttachmentComponent', 'TextDisplayComponent'],
    ['TIME', 'TimeDisplayComponent', 'TextDisplayComponent'],
    ['SERIAL_NO', 'TextDisplayComponent', 'TextDisplayComponent'],
    ['', 'TextDisplayComponent', 'TextDisplayComponent'],
    ['toString', 'TextDisplayComponent', 'TextDisplayComponent'],
  ])('%s: property family %s, query condition family %s', (type, family, conditionFamily) => {
    expect(widgetFamilyOf(type)).toBe(family)
    expect(conditionFamilyOf(type)).toBe(conditionFamily)
  })
})

describe('fields a data type shows', () => {
  const shownOf = (form, record, mode) =>
    Object.entries(shownFields(form, record, mode))
      .filter(([, on]) => on)
      .map(([name]) => name)
      .sort()
  it.each([
    [MODEL_PROPERTY, { dataType: 'STRING' }, 'modify', ['widgetType']],
    [MODEL_PROPERTY, { dataType: 'DATA_DICTIONARY' }, 'modify', ['dictionaryDefault', 'dictionaryType', 'widgetType']],
    [MODEL_PROPERTY, { dataType: 'SERIAL_NO' }, 'modify', ['serialNo']],
    [MODEL_PROPERTY, { dataType: 'ENTITY' }, 'modify', ['entityId', 'widgetType']],
    [MODEL_PROPERTY, { dataType: 'ICON' }, 'modify', []],
    [MODEL_PROPERTY, { dataType: 'DATETIME' }, 'modify', ['formatPattern', 'widgetType']],
    [MODEL_PROPERTY, { dataType: 'TIME' }, 'modify', ['formatPattern', 'widgetType']],
    [MODEL_PROPERTY, { dataType: 'TIME' }, 'view', ['widgetType']],
    [
      MODEL_PROPERTY,
      { dataType: 'DECIMAL', uniqueFlag: 'YES' },
      'modify',
      ['decimalLength', 'entityModelProperty', 'widgetType'],
    ],
    [VIEW_PROPERTY, { dataType: 'SERIAL_NO', showFlag: 'CUSTOM' }, 'modify', ['showExpression']],
    [VIEW_PROPERTY, { dataType: 'DATETIME', showFlag: 'YES' }, 'modify', ['formatPattern', 'widgetType']],
    [QUERY_CONDITION, { dataType: 'STRING' }, 'modify', ['matchRule', 'widgetType']],
    [QUERY_CONDITION, { dataType: 'ICON' }, 'modify', ['widgetType']],
    [QUERY_CONDITION, { dataType: 'DATETIME' }, 'modify', ['formatPattern', 'widgetType']],
    [QUERY_RESULT, { dataType: 'DATA_DICTIONARY' }, 'modify', ['dictionaryType']],
  ])('%s %o (%s) shows %o', (form, record, mode, shown) => {
    expect(shownOf(form, record, mode)).toEqual(shown)
  })
})

describe('display formats', () => {
  it('offers date-time precisions for DATETIME and time-of-day precisions for TIME, nothing else', () => {
    expect(FORMAT_DICTIONARY.DATETIME).toBe('DatetimeFormat')
    expect(FORMAT_DICTIONARY.TIME).toBe('TimeFormat')
    expect(FORMAT_DICTIONARY.STRING).toBeUndefined()
  })
})

describe('what a data-type change empties', () => {
  it.each([
    // same family: the widget type stays
    [MODEL_PROPERTY, 'TextDisplayComponent', 'TEXT', 'TextDisplayComponent', ['dictionaryType', 'defaultValue']],
    [
      MODEL_PROPERTY,
      'TextDisplayComponent',
      'INTEGER',
      'NumberDisplayComponent',
      ['dictionaryType', 'defaultValue', 'widgetType'],
    ],
    [VIEW_PROPERTY, 'NumberDisplayComponent', 'DECIMAL', 'NumberDisplayComponent', ['dictionaryType', 'defaultValue']],
    [
      VIEW_PROPERTY,
      'NumberDisplayComponent',
      'DATA_DICTIONARY',
      'DataDictionaryDisplayComponent',
      ['dictionaryType', 'defaultValue', 'widgetType'],
    ],
    // a query condition empties only its widget type, whatever the family
    [QUERY_CONDITION, 'TextDisplayComponent', 'TEXT', 'TextDisplayComponent', ['widgetType']],
    [QUERY_CONDITION, 'TextDisplayComponent', 'ORGANIZATION_SINGLE', 'TextDisplayComponent', ['widgetType']],
    [QUERY_RESULT, 'TextDisplayComponent', 'INTEGER', 'NumberDisplayComponent', []],
  ])('%s from %s to %s', (form, current, type, family, clear) => {
    expect(dataTypeChange(form, current, type)).toEqual({ family, clear })
  })
})

describe('checks before saving, in order', () => {
  const base = { dataType: 'STRING', widgetType: 'TEXT', maxLength: 50 }
  it.each([
    [MODEL_PROPERTY, { dataType: 'DATA_DICTIONARY' }, '请选择字典类型'],
    [MODEL_PROPERTY, { dataType: 'DATA_DICTIONARY', dictionaryType: 'Status' }, '请选择控件类型'],
    [
      MODEL_PROPERTY,
      { dataType: 'DATA_DICTIONARY', dictionaryType: 'Status', widgetType: 'DROP_DOWN_LIST' },
      '请输入最大长度',
    ],
    [MODEL_PROPERTY, { dataType: 'SERIAL_NO' }, '请选择流水号'],
    // no widget type is asked of a serial number or an icon
    [MODEL_PROPERTY, { dataType: 'SERIAL_NO', serialNo: 'sn-1' }, ''],
    [MODEL_PROPERTY, { dataType: 'ICON' }, ''],
    [MODEL_PROPERTY, { dataType: 'ENTITY' }, '请选择实体'],
    [MODEL_PROPERTY, { dataType: 'ENTITY', entityId: 'e1', widgetType: 'TEXT' }, '请输入最大长度'],
    [MODEL_PROPERTY, { dataType: 'INTEGER' }, '请选择控件类型'],
    [MODEL_PROPERTY, { dataType: 'INTEGER', widgetType: 'TEXT' }, ''],
    [MODEL_PROPERTY, { dataType: 'DATETIME', widgetType: 'DATETIME' }, '请选择显示格式'],
    [MODEL_PROPERTY, { dataType: 'DATETIME', widgetType: 'DATETIME', formatPattern: 'DAY' }, ''],
    [MODEL_PROPERTY, { dataType: 'STRING', widgetType: 'TEXT' }, '请输入最大长度'],
    [MODEL_PROPERTY, { ...base, maxLength: 0 }, ''],
    // the decimal places are asked only once the maximum length is there
    [MODEL_PROPERTY, { dataType: 'DECIMAL', widgetType: 'TEXT' }, '请输入最大长度'],
    [MODEL_PROPERTY, { dataType: 'DECIMAL', widgetType: 'TEXT', maxLength: 10 }, '请输入小数位数'],
    [MODEL_PROPERTY, { dataType: 'DECIMAL', widgetType: 'TEXT', maxLength: 10, decimalLength: 2 }, ''],
    [MODEL_PROPERTY, { dataType: 'TEXT', widgetType: 'TEXTAREA' }, ''],
    [VIEW_PROPERTY, { dataType: 'DATA_DICTIONARY', showFlag: 'CUSTOM' }, '请选择字典类型'],
    [VIEW_PROPERTY, { dataType: 'STRING', showFlag: 'YES' }, '请选择控件类型'],
    [VIEW_PROPERTY, { dataType: 'DATETIME', widgetType: 'DATETIME', showFlag: 'YES' }, '请选择显示格式'],
    [VIEW_PROPERTY, { dataType: 'STRING', widgetType: 'TEXT', showFlag: 'CUSTOM' }, '【显示表达式】不能为空'],
    [VIEW_PROPERTY, { dataType: 'STRING', widgetType: 'TEXT', showFlag: 'CUSTOM', showExpression: 'row.a' }, ''],
    [VIEW_PROPERTY, { dataType: 'ICON', showFlag: 'YES' }, ''],
    [QUERY_CONDITION, { dataType: 'DATETIME' }, '请选择显示格式'],
    [QUERY_CONDITION, { dataType: 'STRING' }, '请选择匹配规则'],
    [QUERY_CONDITION, { dataType: 'STRING', matchRule: 'LK' }, ''],
    [QUERY_CONDITION, { dataType: 'INTEGER' }, ''],
    [QUERY_RESULT, { dataType: 'DATETIME' }, ''],
  ])('%s %o → %s', (form, record, warning) => {
    expect(firstFieldProblem(form, record)).toBe(warning)
  })
})

describe('view button checks', () => {
  it.each([
    [{ confirmFlag: 'NO', permissionFlag: 'NO' }, ''],
    [{ confirmFlag: 'YES', permissionFlag: 'YES' }, '请输入确认信息'],
    [{ confirmFlag: 'YES', confirmMessage: '确定？', permissionFlag: 'YES' }, '请输入权限编码'],
    [{ confirmFlag: 'NO', permissionFlag: 'YES', permissionCode: 'a:b:c' }, ''],
  ])('%o → %s', (record, warning) => {
    expect(firstButtonProblem(record)).toBe(warning)
  })
})
