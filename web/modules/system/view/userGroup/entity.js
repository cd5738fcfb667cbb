import {
  column,
  defineEntity,
  dictFilter,
  field,
  ignoreParentFilter,
  parentFilter,
  textFilter,
} from '@/core/components/crud/entity.js'
import UserGroupReference from './UserGroupReference.js'
import { configPermission, configUser } from './actions.js'

export default defineEntity({
  moduleCode: 'system',
  entityType: 'userGroup',
  title: '用户组',
  columns: [
    column('name', '名称'),
    column('code', '编码'),
    column('userGroupName', '上级'),
    column('statusName', '状态', { sortable: false }),
    column('orderNo', '排序'),
  ],
  filters: [
    textFilter('name', '名称'),
    textFilter('code', '编码'),
    dictFilter('status', '状态', 'Status', { value: ['NORMAL'] }),
    ignoreParentFilter(),
    parentFilter('userGroup'),
  ],
  parentField: 'userGroup',
  tree: { entityType: 'userGroup' },
  rowActions: [configUser, configPermission],
  moreActions: ['modify', 'remove', 'enable', 'disable'],
  form: {
    fields: [
      field('userGroup', '上级', UserGroupReference, { required: true }),
      field('name', '名称', 'input', { required: true }),
      field('code', '编码'),
      field('status', '状态', 'DictionaryRadioGroup', { code: 'Status', required: true }),
      field('orderNo', '排序'),
      field('remark', '备注', 'textarea'),
    ],
  },
})
