// The dialogs of a view's fields (form properties, query conditions, result columns) and buttons,
// opened from the view configuration pages with the view's id.
import { defineEntity, field } from '@/core/components/crud/entity.js'
import { FIELD_FORM, firstFieldProblem } from '../../rules/fieldForms.js'
import {
  dataTypeField,
  defaultValueFields,
  dictionaryTypeField,
  formatField,
  hidden,
  shown,
  widgetTypeField,
  yesNo,
} from '../fieldForm.js'
import { buttonFields, validateButton } from '../viewButtonTemplate/buttonForm.js'
import { showToast } from '@/core/request/toast.js'

const checkedBy = (form) =>
  function validateData() {
    const problem = firstFieldProblem(form, this.entityData)
    if (problem) showToast('warning', problem)
    return !problem
  }
const checks = (validateData) => ({ add: { validateData }, modify: { validateData } })

const fieldEntity = (entityType, title, fields, options = {}) =>
  defineEntity({
    moduleCode: 'entityconfig',
    entityType,
    title,
    parentField: 'view',
    form: { fields: [hidden('view', '视图', { required: true }), ...fields] },
    ...options,
  })

const P = FIELD_FORM.VIEW_PROPERTY
export const viewPropertyEntity = fieldEntity(
  'viewProperty',
  '属性',
  [
    field('name', '名称', 'input', { required: true }),
    field('code', '编码', 'input', { required: true }),
    dataTypeField(P),
    dictionaryTypeField(P),
    widgetTypeField(P, { required: true }),
    formatField(P),
    yesNo('readonlyFlag', '是否只读'),
    ...defaultValueFields(P),
    field('showFlag', '是否显示', 'DictionaryRadioGroup', { code: 'ShowControl', required: true }),
    // an expression the generated page evaluates; here it is only text
    field('showExpression', '显示表达式', 'input', {
      visible: shown(P, 'showExpression'),
      props: { spellcheck: false },
    }),
    yesNo('requireFlag', '是否必填'),
    field('orderNo', '排序'),
  ],
  { saveAction: { add: 'add', modify: 'add' }, dialogHooks: checks(checkedBy(P)) },
)

const C = FIELD_FORM.QUERY_CONDITION
export const viewQueryConditionEntity = fieldEntity(
  'viewQueryCondition',
  '查询条件',
  [
    field('name', '名称', 'input', { required: true }),
    field('code', '编码', 'input', { required: true }),
    dataTypeField(C),
    dictionaryTypeField(C),
    widgetTypeField(C, { required: true }),
    field('matchRule', '匹配规则', 'DictionarySelect', { code: 'TextPatternRule', visible: shown(C, 'matchRule') }),
    formatField(C),
    ...defaultValueFields(C),
    yesNo('readonlyFlag', '是否只读'),
    yesNo('showFlag', '是否显示'),
    field('orderNo', '排序'),
  ],
  { saveAction: { add: 'add', modify: 'add' }, dialogHooks: checks(checkedBy(C)) },
)

const R = FIELD_FORM.QUERY_RESULT
export const viewQueryResultEntity = fieldEntity('viewQueryResult', '查询结果', [
  field('name', '名称', 'input', { required: true }),
  field('code', '编码', 'input', { required: true }),
  dataTypeField(R),
  dictionaryTypeField(R),
  field('width', '宽度'),
  yesNo('sortableFlag', '是否支持排序'),
  field('formatFunction', '格式化方法', 'DictionarySelect', { code: 'TableColumnFormatMethod' }),
  yesNo('showOverflowTooltipFlag', '是否悬浮显示'),
  yesNo('showFlag', '是否显示'),
  field('orderNo', '排序'),
])

/** A view's button: the template's fields, with the view and the button type from the area. */
export const viewButtonEntity = defineEntity({
  moduleCode: 'entityconfig',
  entityType: 'viewButton',
  title: '视图按钮',
  parentField: 'view',
  form: {
    fields: [
      hidden('view', '视图', { required: true }),
      ...buttonFields().map((f) => (f.prop === 'buttonType' ? { ...f, visible: () => false } : f)),
    ],
  },
  dialogHooks: {
    add: {
      validateData: validateButton,
      afterInit(arg) {
        if (arg?.buttonType) this.entityData.buttonType = arg.buttonType
      },
    },
    modify: { validateData: validateButton },
  },
})

/** The dialog description of each area kind. */
export const FIELD_ENTITIES = {
  viewProperty: viewPropertyEntity,
  viewQueryCondition: viewQueryConditionEntity,
  viewQueryResult: viewQueryResultEntity,
}
