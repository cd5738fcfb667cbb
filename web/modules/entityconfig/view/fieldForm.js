// The form fields the model property and view field dialogs share: the data type and what hangs
// on it (dictionary, widget type, format, default value), with the emptying rules of a change.
import { field } from '@/core/components/crud/entity.js'
import { DATA_TYPE } from '@/core/constants/lowcode.js'
import {
  DICTIONARY_CHANGE_CLEARS,
  FORMAT_DICTIONARY,
  dataTypeChange,
  emptyFields,
  familyFor,
  shownFields,
} from '../rules/fieldForms.js'

const shown = (form, name, mode) => (record) => Boolean(shownFields(form, record, mode)[name])

/** 数据类型, with the change that empties what depended on the old type. */
export const dataTypeField = (form) =>
  field('dataType', '数据类型', 'DictionarySelect', {
    code: 'EntityModelPropertyType',
    required: true,
    onChange(record, value, previous) {
      emptyFields(record, dataTypeChange(form, familyFor(form, previous), value).clear)
    },
  })

/** 字典类型 (a dictionary type's code); a new one empties the default value. */
export const dictionaryTypeField = (form) =>
  field('dictionaryType', '字典类型', 'DataDictionarySelect', {
    visible: shown(form, 'dictionaryType'),
    onChange(record) {
      emptyFields(record, DICTIONARY_CHANGE_CLEARS)
    },
  })

/** 控件类型: the widget types of the data type's family. */
export const widgetTypeField = (form, options = {}) =>
  field('widgetType', '控件类型', 'DictionarySelect', {
    code: (record) => familyFor(form, record.dataType),
    visible: shown(form, 'widgetType'),
    ...options,
  })

/** 显示格式: date-time precisions, or the time-of-day ones for "TIME". */
export const formatField = (form, mode) =>
  field('formatPattern', '显示格式', 'DictionarySelect', {
    code: (record) => FORMAT_DICTIONARY[record.dataType] ?? '',
    visible: shown(form, 'formatPattern', mode),
  })

/** 默认值: a text, or an item of the chosen dictionary. */
export const defaultValueFields = (form) => [
  field('defaultValue', '默认值', 'input', { visible: (record) => !shownFields(form, record).dictionaryDefault }),
  // the same value, chosen from the dictionary; keyed apart so the widget is rebuilt on a switch
  field('defaultValue', '默认值', 'DictionarySelect', {
    key: 'defaultValueItem',
    code: (record) => record.dictionaryType ?? '',
    visible: (record) => record.dataType === DATA_TYPE.DATA_DICTIONARY && shownFields(form, record).dictionaryDefault,
  }),
]

export const yesNo = (prop, label, options = {}) =>
  field(prop, label, 'DictionaryRadioGroup', { code: 'YesOrNo', required: true, ...options })
export const hidden = (prop, label, options = {}) => field(prop, label, 'input', { visible: () => false, ...options })
export { shown }
