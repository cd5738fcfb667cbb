import { column, defineEntity, field, parentFilter, textFilter } from '@/core/components/crud/entity.js'
import { ownerListHooks } from '@/modules/scheduler/rules/parentFilter.js'
import PortletReference from '../portlet/reference.js'

export default defineEntity({
  moduleCode: 'support',
  entityType: 'portletParam',
  title: '组件参数',
  columns: [
    column('name', '名称'),
    column('code', '编码'),
    column('value', '值'),
    column('portletName', '组件', { sortable: false }),
    column('orderNo', '排序'),
  ],
  // opened from a portlet's "参数", the address names the portlet and the list keeps to it
  filters: [textFilter('name', '名称'), textFilter('code', '编码'), parentFilter('portlet')],
  parentField: 'portlet',
  listHooks: ownerListHooks('portlet'),
  operationWidth: 160,
  form: {
    fields: [
      field('portlet', '组件', PortletReference, { required: true }),
      field('name', '名称', 'input', { required: true }),
      field('code', '编码', 'input', { required: true }),
      field('value', '值'),
      field('orderNo', '排序'),
      field('remark', '备注'),
    ],
  },
})
