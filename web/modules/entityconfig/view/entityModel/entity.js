// Data models of an entity: listed on the entity's configuration page, each with its properties
// and its data-permission rule.
import { column, defineEntity, field, parentFilter, textFilter } from '@/core/components/crud/entity.js'
import { BASE_ENTITY_ID, EntityModelReference, filteredToEntity } from '../../components/pickers.js'
import { entityFromRoute } from '../entity/routeEntity.js'

export const MODEL_PROPERTIES_ROUTE = '/entityconfig/entityModelProperty'

export default defineEntity({
  moduleCode: 'entityconfig',
  entityType: 'entityModel',
  title: '数据模型',
  columns: [
    column('name', '名称'),
    column('code', '编码'),
    column('parentModelName', '父级模型', { sortable: false }),
    column('mainModelFlagName', '是否主模型', { sortable: false }),
    column('selfReferenceFlagName', '是否自关联', { sortable: false }),
    column('orderNo', '排序'),
  ],
  filters: [textFilter('name', '名称'), textFilter('code', '编码'), parentFilter('entity')],
  parentField: 'entity',
  listHooks: { beforeInit: entityFromRoute('entity') },
  rowActions: [
    {
      label: '配置属性 ',
      code: 'configModelProperty',
      run: (row, { router }) => router.push({ path: MODEL_PROPERTIES_ROUTE, query: { id: row.id } }),
    },
    { label: '数据权限 ', code: 'configModelDataPermission', run: (row, { page }) => page.configDataPermission(row) },
    { label: '修改', run: (row, { list }) => list.modify(row) },
    { label: '删除', run: (row, { list }) => list.remove(row) },
  ],
  operationWidth: 280,
  form: {
    fields: [
      // Parents are the platform's base models, kept in the base entity.
      field('parentModel', '父级模型', EntityModelReference, {
        required: true,
        props: { beforeInit: filteredToEntity(BASE_ENTITY_ID) },
      }),
      field('name', '名称', 'input', { required: true }),
      field('code', '编码', 'input', { required: true }),
      field('mainModelFlag', '是否主模型', 'DictionaryRadioGroup', { code: 'YesOrNo', required: true }),
      field('selfReferenceFlag', '是否自关联', 'DictionaryRadioGroup', { code: 'YesOrNo', required: true }),
      field('orderNo', '排序', 'input', { visible: () => false }),
      field('remark', '备注', 'textarea', { visible: () => false }),
      field('entity', '实体', 'input', { required: true, visible: () => false }),
    ],
  },
})
