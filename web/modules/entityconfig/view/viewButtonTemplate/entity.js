// Button templates: the buttons a view's button areas add from.
import { column, defineEntity, dictFilter, textFilter } from '@/core/components/crud/entity.js'
import { buttonFields, validateButton } from './buttonForm.js'

export default defineEntity({
  moduleCode: 'entityconfig',
  entityType: 'viewButtonTemplate',
  title: '按钮模板',
  columns: [
    column('name', '名称'),
    column('code', '编码'),
    column('buttonTypeName', '按钮类型', { sortable: false }),
    column('confirmFlagName', '是否需确认', { sortable: false }),
    column('permissionFlagName', '是否控制权限', { sortable: false }),
    column('permissionCode', '权限编码'),
    column('moreFlagName', '是否用于更多', { sortable: false }),
    column('orderNo', '排序'),
  ],
  filters: [
    dictFilter('buttonType', '按钮类型', 'ViewButtonType'),
    textFilter('name', '名称'),
    textFilter('code', '编码'),
  ],
  form: { fields: buttonFields() },
  dialogHooks: { add: { validateData: validateButton }, modify: { validateData: validateButton } },
})
