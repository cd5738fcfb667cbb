// Views of an entity: list, tree, reference and form views, each configured on its own page.
// The hook texts are code the generator places in the view; here they are only text.
import { column, defineEntity, field, parentFilter, textFilter } from '@/core/components/crud/entity.js'
import { EntityModelReference, filteredToEntity } from '../../components/pickers.js'
import { ADVANCE_VIEW_CONFIG_ROUTE, configTargetOf, namesForViewType, shownViewFields } from '../../rules/views.js'
import { entityFromRoute } from '../entity/routeEntity.js'
import { hidden } from '../fieldForm.js'
import { showToast } from '@/core/request/toast.js'

const when = (name) => (record) => Boolean(shownViewFields(record.entityViewType)[name])
const code = (prop, label, options = {}) =>
  field(prop, label, 'textarea', { rows: 4, props: { spellcheck: false }, ...options })

/** "配置": a message for views that need none, else the view's configuration page. */
export function configView(row, router) {
  const target = configTargetOf(row)
  if (target.route) return router.push(target.route)
  showToast(['info', 'warning', 'error'].includes(target.type) ? target.type : 'info', target.message)
  return null
}

export default defineEntity({
  moduleCode: 'entityconfig',
  entityType: 'entityView',
  title: '视图',
  columns: [
    column('entityViewTypeName', '视图类型', { sortable: false }),
    column('name', '名称'),
    column('code', '编码'),
    column('mainViewFlagName', '主视图', { sortable: false }),
    column('mainReferenceViewFlagName', '主参照视图', { sortable: false }),
    column('enableAdvanceConfigName', '启用高级配置', { sortable: false }),
    column('orderNo', '排序'),
    column('entityModelName', '实体模型'),
  ],
  filters: [textFilter('name', '名称'), textFilter('code', '编码'), parentFilter('entity')],
  parentField: 'entity',
  listHooks: { beforeInit: entityFromRoute('entity') },
  rowActions: [
    { label: '配置', code: 'configView', run: (row, { router }) => configView(row, router) },
    {
      label: '高级配置',
      code: 'advanceConfig',
      run: (row, { router }) => router.push({ path: ADVANCE_VIEW_CONFIG_ROUTE, query: { id: row.id } }),
    },
    'modify',
    'remove',
  ],
  operationWidth: 260,
  form: {
    fields: [
      field('entityViewType', '视图类型', 'DictionarySelect', {
        code: 'EntityViewType',
        required: true,
        // the dictionary select reports the chosen item's label beside its code
        props: (record) => ({ onMyChange: (value, label) => Object.assign(record, namesForViewType(value, label)) }),
      }),
      field('entityModel', '实体模型', EntityModelReference, {
        required: true,
        props: (record) => ({ beforeInit: filteredToEntity(record.entity) }),
      }),
      field('name', '名称', 'input', { required: true }),
      field('code', '编码', 'input', { required: true, visible: when('code') }),
      field('mainViewFlag', '主视图', 'DictionaryRadioGroup', { code: 'YesOrNo', visible: when('mainViewFlag') }),
      field('mainReferenceViewFlag', '主参照视图', 'DictionaryRadioGroup', {
        code: 'YesOrNo',
        visible: when('mainReferenceViewFlag'),
      }),
      field('orderNo', '排序'),
      code('beforeInit', '初始化前'),
      code('afterInit', '初始化后'),
      code('validateData', '验证数据'),
      code('beforeSave', '保存前', { visible: when('beforeSave') }),
      code('afterSave', '保存后', { visible: when('afterSave') }),
      code('commonParamChange', '通用参数变更', { visible: when('commonParamChange') }),
      field('treePath', '树路径', 'input', { visible: when('treePath') }),
      field('enableAdvanceConfig', '启用高级配置', 'DictionaryRadioGroup', {
        code: 'YesOrNo',
        visible: when('enableAdvanceConfig'),
      }),
      hidden('remark', '备注'),
      hidden('entity', '实体', { required: true }),
    ],
  },
})
