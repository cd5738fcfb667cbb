import { column, defineEntity, field, textFilter } from '@/core/components/crud/entity.js'

export default defineEntity({
  moduleCode: 'system',
  entityType: 'param',
  title: '系统参数',
  nameKey: 'paramName',
  columns: [
    column('paramName', '参数名称'),
    column('paramKey', '参数编码'),
    column('paramValue', '参数值'),
    column('orderNo', '排序'),
  ],
  filters: [textFilter('paramName', '参数名称'), textFilter('paramKey', '参数编码')],
  form: {
    fields: [
      field('paramName', '参数名称', 'input', { required: true }),
      field('paramKey', '参数编码', 'input', { required: true }),
      field('paramValue', '参数值'),
      field('orderNo', '排序'),
    ],
  },
})
