import { column, field } from '@/core/components/crud/entity.js'
import * as tree from '../treeEntity.js'
import UserGroupReference from './UserGroupReference.js'
import { configPermission, configUser } from './actions.js'

export default tree.defineTreeEntity({
  parent: 'userGroup',
  moduleCode: 'system',
  entityType: 'userGroup',
  title: '用户组',
  columns: [...tree.nameCodeColumns(), column('userGroupName', '上级'), tree.statusColumn(), tree.orderColumn()],
  filters: [...tree.nameCodeFilters(), tree.statusFilter()],
  rowActions: [configUser, configPermission],
  moreActions: ['modify', 'remove', 'enable', 'disable'],
  form: {
    fields: [
      field('userGroup', '上级', UserGroupReference, { required: true }),
      field('name', '名称', 'input', { required: true }),
      field('code', '编码'),
      tree.statusField(),
      tree.orderField(),
      field('remark', '备注', 'textarea'),
    ],
  },
})
