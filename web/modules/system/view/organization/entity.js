import { column, dictFilter, field } from '@/core/components/crud/entity.js'
import * as tree from '../treeEntity.js'
import { organizationModifyRule } from './modifyForm.js'

const fields = [
  field('organization', '组织机构', 'OrganizationSingleSelect', { required: '上级组织' }),
  field('name', '名称', 'input', { required: true }),
  field('code', '编码'),
  field('type', '类型', 'DictionarySelect', { code: 'OrganizationType', required: true }),
  tree.statusField(),
  tree.orderField(),
  field('remark', '备注', 'textarea'),
]

export default tree.defineTreeEntity({
  parent: 'organization',
  moduleCode: 'system',
  entityType: 'organization',
  title: '组织机构',
  columns: [
    ...tree.nameCodeColumns(),
    column('typeName', '类型', { sortable: false }),
    tree.statusColumn(),
    column('organizationName', '上级组织'),
    tree.orderColumn(),
  ],
  filters: [...tree.nameCodeFilters(), dictFilter('type', '类型', 'OrganizationType'), tree.statusFilter()],
  excel: true,
  status: true,
  form: { fields },
  // the modify form was laid out in the form designer
  forms: { modify: { rule: organizationModifyRule, width: '800px' } },
})
