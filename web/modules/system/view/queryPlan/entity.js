import { column, defineEntity, field, textFilter } from '@/core/components/crud/entity.js'

// A saved set of list filters: which list it belongs to and the filter values as text.
export default defineEntity({
  moduleCode: 'system',
  entityType: 'queryPlan',
  title: '查询方案',
  columns: [column('name', '名称'), column('code', '编码'), column('viewCode', '视图编码'), column('orderNo', '排序')],
  filters: [textFilter('name', '名称'), textFilter('code', '编码'), textFilter('viewCode', '视图编码')],
  form: {
    fields: [
      field('name', '名称', 'input', { required: true }),
      field('code', '编码', 'input', { required: true }),
      field('viewCode', '视图编码', 'input', { required: true }),
      field('content', '查询条件', 'textarea'),
      field('orderNo', '排序'),
      field('remark', '备注', 'textarea'),
    ],
  },
})
