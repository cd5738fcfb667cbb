import {
  column,
  defineEntity,
  dictFilter,
  field,
  ignoreParentFilter,
  parentFilter,
  textFilter,
} from '@/core/components/crud/entity.js'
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
  field('orderNo', '排序'),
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
  field('orderNo', '排序'),
]

function validateData() {
  const problem = permissionItemProblem(this.entityData)
  if (problem) showToast('warning', problem)
  return !problem
}

export default defineEntity({
  moduleCode: 'system',
  entityType: 'permissionItem',
  title: '权限项',
  columns: [
    column('name', '名称'),
    column('code', '编码'),
    column('typeName', '类型', { sortable: false }),
    column('permissionCode', '权限编码'),
    column('viewCode', '视图编码'),
    column('component', '组件'),
    column('statusName', '状态', { sortable: false }),
    column('permissionItemName', '上级'),
    column('orderNo', '排序'),
  ],
  filters: [
    textFilter('name', '名称'),
    textFilter('code', '编码'),
    dictFilter('type', '类型', 'PermissionType'),
    textFilter('permissionCode', '权限编码'),
    dictFilter('status', '状态', 'Status', { value: ['NORMAL'] }),
    ignoreParentFilter(),
    parentFilter('permissionItem'),
  ],
  parentField: 'permissionItem',
  tree: { entityType: 'permissionItem' },
  status: true,
  form: { fields },
  forms: { view: { fields: viewFields } },
  dialogHooks: { add: { validateData }, modify: { validateData } },
})
