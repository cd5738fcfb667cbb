// The pickers of the low-code pages: entities, entity models (filtered to one entity), and the
// serial-number rules of the content administration.
import { TablePicker, definePicker } from '@/core/components/pickers/index.js'
import { column, textFilter } from '@/core/components/crud/entity.js'

export const EntityReference = definePicker('EntityReference', TablePicker, {
  moduleCode: 'entityconfig',
  entityType: 'entity',
  title: '实体选择',
  columns: [column('name', '名称'), column('code', '编码'), column('moduleName', '模块', { sortable: false })],
  filters: [textFilter('name', '名称'), textFilter('code', '编码')],
})

/**
 * The entity-model picker: 名称, 编码, 实体, filtered by an entity (`entity` attribute) that the
 * user may change in the picker's own filter.
 */
export const EntityModelReference = definePicker('EntityModelReference', TablePicker, {
  moduleCode: 'entityconfig',
  entityType: 'entityModel',
  title: '实体模型选择',
  columns: [column('name', '名称'), column('code', '编码'), column('entityName', '实体', { sortable: false })],
  filters: [
    { prop: 'entity', label: '实体', kind: 'widget', widget: EntityReference, value: '' },
    textFilter('name', '名称'),
    textFilter('code', '编码'),
  ],
})

// The content administration's own picker of serial-number rules.
export { default as SerialNoReference } from '@/modules/support/view/serialNo/reference.js'

/** The entity every model's parent comes from: the platform's base entity holds the base models. */
export const BASE_ENTITY_ID = '1'

/** A picker's `beforeInit` that filters it to one entity. */
export const filteredToEntity = (entityId) =>
  function beforeInit() {
    this.queryCondition.entity = entityId ?? ''
  }
