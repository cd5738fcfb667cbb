import { column, dictFilter, field, textFilter } from '@/core/components/crud/entity.js'
import * as tree from '../treeEntity.js'
import PermissionItemReference from './PermissionItemReference.js'
import { isExternalMenu, isInternalMenu, isMenu, needsViewCode, permissionItemProblem } from './rules.js'
import { showToast } from '@/core/request/toast.js'

const fields = [
  field('permissionItem', '上级', PermissionItemReference, { required: true }),
  field('name', '名称', 'input', { required: true }),
  field('code', '编码', 'input', { required: true }),
  field('type', '类型', 'DictionarySelect', { code: 'PermissionType', required: true }),
  field('viewType', '视图类型', 'DictionarySelect', { code: 'MenuViewType', visible: isMenu }),
  field('viewCode', '视图编码', 'input', { visible: needsViewCode }),
  field('component', '组件', 'input', { visible: isInternalMenu }),
  field('externalLink', '外部链接', 'input', { visible: isExternalMenu, placeholder: 'https://www.example.com' }),
  field('internalOpenFlag', '是否内部打开', 'DictionaryRadioGroup', { code: 'YesOrNo', visible: isExternalMenu }),
  field('icon', '图标', 'IconPicker'),
  field('status', '状态', 'DictionaryRadioGroup', { code: 'Status' }),
  tree.orderField(),
]

const viewFields = [
  field('permissionItem', '上级', PermissionItemReference),
  field('name', '名称'),
  field('code', '编码'),
  field('type', '类型', 'DictionarySelect', { code: 'PermissionType' }),
  field('permissionCode', '权限编码'),
  field('viewCode', '视图编码'),
  field('component', '组件'),
  field('icon', '图标', 'IconPicker'),
  field('status', '状态', 'DictionaryRadioGroup', { code: 'Status' }),
  tree.orderField(),
]

function validateData() {
  const problem = permissionItemProblem(this.entityData)
  if (problem) showToast('warning', problem)
  return !problem
}

export default tree.defineTreeEntity({
  parent: 'permissionItem',
  moduleCode: 'system',
  entityType: 'permissionItem',
  title: '权限项',
  columns: [
    ...tree.nameCodeColumns(),
    column('typeName', '类型', { sortable: false }),
    column('permissionCode', '权限编码'),
    column('viewCode', '视图编码'),
    column('component', '组件'),
    tree.statusColumn(),
    column('permissionItemName', '上级'),
    tree.orderColumn(),
  ],
  filters: [
    ...tree.nameCodeFilters(),
    dictFilter('type', '类型', 'PermissionType'),
    textFilter('permissionCode', '权限编码'),
    tree.statusFilter(),
  ],
  status: true,
  form: { fields },
  forms: { view: { fields: viewFields } },
  dialogHooks: { add: { validateData }, modify: { validateData } },
})
