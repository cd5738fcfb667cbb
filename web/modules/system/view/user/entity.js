import { column, field, textFilter } from '@/core/components/crud/entity.js'
import * as tree from '../treeEntity.js'
import { getFormatMethod } from '@/core/helpers/tableColumnFormatter.js'
import { configUserGroup, resetPassword, unlock } from './actions.js'

export default tree.defineTreeEntity({
  parent: 'organization',
  moduleCode: 'system',
  entityType: 'user',
  title: '用户',
  columns: [
    column('name', '姓名'),
    column('account', '账号'),
    column('organizationName', '组织机构'),
    column('genderName', '性别', { sortable: false }),
    column('telephone', '手机号'),
    column('email', '邮箱'),
    column('position', '职位'),
    column('birthday', '出生日期', { formatFunc: getFormatMethod('FORMAT_DATE') }),
    tree.statusColumn(),
    column('lockTime', '锁定时间', { formatFunc: getFormatMethod('FORMAT_TIME') }),
    tree.orderColumn(),
  ],
  filters: [textFilter('name', '姓名'), textFilter('account', '账号'), tree.statusFilter('UserStatus')],
  excel: true,
  rowActions: [configUserGroup, 'modify'],
  moreActions: ['remove', 'enable', 'disable', resetPassword, unlock],
  form: {
    fields: [
      field('organization', '组织机构', 'OrganizationSingleSelect', { required: true }),
      field('name', '姓名', 'input', { required: true }),
      field('account', '账号', 'input', { required: true }),
      field('gender', '性别', 'DictionaryRadioGroup', { code: 'Gender', required: true }),
      field('birthday', '出生日期', 'date', { valueFormat: 'YYYY-MM-DD 00:00:00' }),
      field('telephone', '手机号'),
      field('email', '邮箱'),
      field('position', '职位'),
      field('status', '状态', 'DictionaryRadioGroup', { code: 'UserStatus', required: true }),
      field('forceChangePasswordFlag', '强制修改密码', 'DictionaryRadioGroup', { code: 'YesOrNo', required: true }),
      tree.orderField(),
    ],
  },
})
