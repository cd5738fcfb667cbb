import { column, defineEntity, dictFilter, field, textFilter } from '@/core/components/crud/entity.js'
import DesktopConfigField from './DesktopConfigField.vue'

export default defineEntity({
  moduleCode: 'support',
  entityType: 'desktopTemplate',
  title: '桌面模板',
  columns: [
    column('name', '名称'),
    column('code', '编码'),
    column('statusName', '状态', { sortable: false }),
    column('orderNo', '排序'),
  ],
  filters: [textFilter('name', '名称'), textFilter('code', '编码'), dictFilter('status', '状态', 'Status')],
  status: true,
  operationWidth: 250,
  form: {
    fields: [
      field('name', '名称', 'input', { required: true }),
      field('code', '编码', 'input', { required: true }),
      field('config', '配置', DesktopConfigField, { props: (_record, { readonly }) => ({ readonly }) }),
      field('status', '状态', 'DictionaryRadioGroup', { code: 'Status', required: true }),
      field('orderNo', '排序'),
      field('remark', '备注', 'textarea', { rows: 4 }),
    ],
  },
})
