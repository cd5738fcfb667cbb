import { column, defineEntity, dictFilter, field, textFilter } from '@/core/components/crud/entity.js'

export const moduleColumns = [
  column('name', '名称'),
  column('code', '编码'),
  column('abbreviation', '缩略码'),
  column('packagePath', '包路径'),
  column('appName', '应用', { sortable: false }),
  column('orderNo', '排序号'),
]

export const moduleFilters = [
  dictFilter('app', '应用', 'AppCode', { multiple: false }),
  textFilter('name', '名称'),
  textFilter('code', '编码'),
]

export default defineEntity({
  moduleCode: 'system',
  entityType: 'module',
  title: '模块',
  columns: moduleColumns,
  filters: moduleFilters,
  // the row buttons of this page are shown to everybody; the service still checks each request
  rowPermissions: false,
  actionLabels: { modify: '编辑' },
  form: {
    fields: [
      field('app', '应用', 'DictionarySelect', { code: 'AppCode', required: true }),
      field('name', '名称', 'input', { required: true }),
      field('code', '编码', 'input', { required: true }),
      field('abbreviation', '缩略码', 'input', { required: true }),
      field('packagePath', '包路径', 'input', { required: true }),
      field('orderNo', '排序号'),
      field('remark', '备注', 'textarea'),
    ],
  },
})
