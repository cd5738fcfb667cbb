import { column, defineEntity, dictFilter, field, textFilter } from '@/core/components/crud/entity.js'

/** "参数": the portlet's parameters, on their own list filtered to this portlet. */
const openParams = {
  label: '参数',
  code: 'configParam',
  run: (row, { router }) => router.push({ path: '/support/portletParam', query: { id: row.id } }),
}

export const portletPickerColumns = [
  column('name', '名称'),
  column('code', '编码'),
  column('categoryName', '分类', { sortable: false }),
  column('orderNo', '排序'),
]

export default defineEntity({
  moduleCode: 'support',
  entityType: 'portlet',
  title: '组件',
  columns: [
    column('name', '名称'),
    column('code', '编码'),
    column('width', '宽度'),
    column('height', '高度'),
    column('statusName', '状态', { sortable: false }),
    column('categoryName', '分类', { sortable: false }),
    column('orderNo', '排序'),
  ],
  filters: [
    dictFilter('category', '分类', 'PortletCategory'),
    textFilter('name', '名称'),
    textFilter('code', '编码'),
    dictFilter('status', '状态', 'Status', { value: ['NORMAL'] }),
  ],
  status: true,
  rowActions: [openParams, 'modify', 'remove'],
  operationWidth: 250,
  form: {
    fields: [
      field('category', '分类', 'DictionarySelect', { code: 'PortletCategory', required: true }),
      field('name', '名称', 'input', { required: true }),
      field('code', '编码', 'input', { required: true }),
      field('width', '宽度', 'input', { required: true }),
      field('height', '高度', 'input', { required: true }),
      field('status', '状态', 'DictionaryRadioGroup', { code: 'Status', required: true }),
      field('orderNo', '排序'),
      field('remark', '备注'),
    ],
  },
})
