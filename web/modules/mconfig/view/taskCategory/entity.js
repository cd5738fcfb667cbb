import { column, defineEntity, field, textFilter } from '@/core/components/crud/entity.js'

export const taskCategoryColumns = [
  column('name', '名称', { sortable: true }),
  column('orderNo', '排序', { sortable: true }),
]
export const taskCategoryFilters = [textFilter('name', '名称', { placeholder: '请输入类别名称' })]

export default defineEntity({
  moduleCode: 'mconfig',
  entityType: 'taskCategory',
  title: '任务类别列表',
  listTitle: '任务类别列表',
  columns: taskCategoryColumns,
  filters: taskCategoryFilters,
  form: {
    width: '480px',
    labelWidth: '80px',
    titles: { add: '新增任务类别', modify: '修改任务类别' },
    cancelFirst: true,
    enterSaves: true,
    showMessage: false,
    fields: [
      field('name', '类别名称', 'input', {
        required: true,
        placeholder: '请输入类别名称',
        maxlength: 50,
        clearable: true,
      }),
      field('orderNo', '排序号', 'input', { placeholder: '如：01, 02', maxlength: 20, clearable: true }),
    ],
  },
})
