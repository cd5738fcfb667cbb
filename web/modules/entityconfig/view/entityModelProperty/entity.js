// Properties of a data model: the columns of its table, with data types and display widgets.
import { column, defineEntity, field, parentFilter, textFilter } from '@/core/components/crud/entity.js'
import { FIELD_FORM, firstFieldProblem } from '../../rules/fieldForms.js'
import { EntityReference, SerialNoReference } from '../../components/pickers.js'
import ModelPropertySelect from '../../components/ModelPropertySelect.vue'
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
import { entityFromRoute } from '../entity/routeEntity.js'
import { showToast } from '@/core/request/toast.js'

const FORM = FIELD_FORM.MODEL_PROPERTY

const fields = (mode) => [
  hidden('entityModel', '实体模型', { required: true }),
  field('name', '名称', 'input', { required: true }),
  field('code', '编码', 'input', { required: true }),
  dataTypeField(FORM),
  dictionaryTypeField(FORM),
  field('serialNo', '流水号', SerialNoReference, { visible: shown(FORM, 'serialNo') }),
  field('entityId', '实体', EntityReference, { visible: shown(FORM, 'entityId') }),
  widgetTypeField(FORM),
  formatField(FORM, mode),
  field('maxLength', '最大长度'),
  field('decimalLength', '小数位数', 'input', { visible: shown(FORM, 'decimalLength') }),
  ...defaultValueFields(FORM),
  yesNo('nullFlag', '是否可为空', { required: false }),
  yesNo('uniqueFlag', '是否唯一'),
  field('entityModelProperty', '唯一性参照', ModelPropertySelect, {
    visible: shown(FORM, 'entityModelProperty'),
    props: (record) => ({ modelId: record.entityModel ?? '' }),
  }),
  yesNo('mainFlag', '是否主属性'),
  yesNo('parentPropertyFlag', '是否上级属性'),
  yesNo('databaseStoreFlag', '是否库表存储', { required: false }),
  field('orderNo', '排序'),
  field('remark', '备注', 'textarea'),
]

function validateData() {
  const problem = firstFieldProblem(FORM, this.entityData)
  if (problem) showToast('warning', problem)
  return !problem
}

export default defineEntity({
  moduleCode: 'entityconfig',
  entityType: 'entityModelProperty',
  title: '模型属性',
  columns: [
    column('name', '名称'),
    column('code', '编码'),
    column('dataTypeName', '数据类型', { sortable: false }),
    column('dictionaryType', '字典类型'),
    column('widgetType', '控件类型'),
    column('formatPattern', '显示格式'),
    column('maxLength', '最大长度'),
    column('decimalLength', '小数位数'),
    column('defaultValue', '默认值'),
    column('nullFlagName', '是否可为空', { sortable: false }),
    column('uniqueFlagName', '是否唯一', { sortable: false }),
    column('entityModelProperty', '唯一性参照'),
    column('mainFlagName', '是否主属性', { sortable: false }),
    column('parentPropertyFlagName', '是否上级属性', { sortable: false }),
    column('databaseStoreFlagName', '是否库表存储', { sortable: false }),
    column('orderNo', '排序'),
  ],
  filters: [textFilter('name', '名称'), textFilter('code', '编码'), parentFilter('entityModel')],
  parentField: 'entityModel',
  listHooks: { beforeInit: entityFromRoute('entityModel') },
  rowActions: [
    { label: '修改', run: (row, { list }) => list.modify(row) },
    { label: '删除', run: (row, { list }) => list.remove(row) },
  ],
  // both dialogs save under the one permission "modify"
  pageCode: 'entityconfig:entityModelProperty:',
  saveAction: { add: 'modify', modify: 'modify' },
  form: { fields: fields('modify') },
  forms: { view: { fields: fields('view') } },
  dialogHooks: { add: { validateData }, modify: { validateData } },
})
