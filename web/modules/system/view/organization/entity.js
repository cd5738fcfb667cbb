import {
  column,
  defineEntity,
  dictFilter,
  field,
  ignoreParentFilter,
  parentFilter,
  textFilter,
} from '@/core/components/crud/entity.js'
import { organizationModifyRule } from './modifyForm.js'

const fields = [
  field('organization', '组织机构', 'OrganizationSingleSelect', { required: '上级组织' }),
  field('name', '名称', 'input', { required: true }),
  field('code', '编码'),
  field('type', '类型', 'DictionarySelect', { code: 'OrganizationType', required: true }),
  field('status', '状态', 'DictionaryRadioGroup', { code: 'Status', required: true }),
  field('orderNo', '排序'),
  field('remark', '备注', 'textarea'),
]

export default defineEntity({
  moduleCode: 'system',
  entityType: 'organization',
  title: '组织机构',
  columns: [
    column('name', '名称'),
    column('code', '编码'),
    column('typeName', '类型', { sortable: false }),
    column('statusName', '状态', { sortable: false }),
    column('organizationName', '上级组织'),
    column('orderNo', '排序'),
  ],
  filters: [
    textFilter('name', '名称'),
    textFilter('code', '编码'),
    dictFilter('type', '类型', 'OrganizationType'),
    dictFilter('status', '状态', 'Status', { value: ['NORMAL'] }),
    ignoreParentFilter(),
    parentFilter('organization'),
  ],
  parentField: 'organization',
  tree: { entityType: 'organization' },
  excel: true,
  status: true,
  form: { fields },
  // the modify form was laid out in the form designer
  forms: { modify: { rule: organizationModifyRule, width: '800px' } },
})
