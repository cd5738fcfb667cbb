import { column, defineEntity, dictFilter, textFilter } from '@/core/components/crud/entity.js'
import TemplateForm from './detail.vue'

/** "详情" opens the template read-only. */
const view = { label: '详情', code: 'view', run: (row, { list }) => list.view(row.id) }

export default defineEntity({
  moduleCode: 'habit',
  entityType: 'habitTemplate',
  title: '习惯模板列表',
  listTitle: '习惯模板列表',
  columns: [
    column('name', '模板名称', { sortable: false }),
    column('description', '描述', { sortable: false }),
    column('categoryName', '分类', { width: 80, sortable: false }),
    column('habitDirectionName', '类型', { align: 'center', width: 90, sortable: false }),
    column('goalPeriodName', '周期', { align: 'center', width: 90, sortable: false }),
    column('goalUnit', '单位', { align: 'center', width: 85, sortable: false }),
    column('goalTotal', '目标量', { align: 'right', width: 95, sortable: false }),
    column('checkinModeName', '记录方式', { align: 'center', width: 90, sortable: false }),
    column('orderNo', '排序', { align: 'right', width: 90, sortable: 'custom' }),
  ],
  filters: [
    textFilter('name', '模板名称'),
    dictFilter('category', '分类', 'TemplateCategory', { multiple: false, placeholder: '请选择分类' }),
    dictFilter('habitDirection', '类型', 'HabitDirection', { multiple: false, placeholder: '请选择类型' }),
  ],
  toolbar: ['refresh', 'add', 'batchRemove'],
  rowActions: [view, 'modify', 'remove'],
  formDialog: TemplateForm,
  operationWidth: 160,
})
