// The category picker: a read-only name field that opens "任务类别选择".
import { TablePicker, definePicker } from '@/core/components/pickers/index.js'
import { taskCategoryColumns, taskCategoryFilters } from './entity.js'

export default definePicker(
  'taskCategory-reference',
  TablePicker,
  {
    moduleCode: 'mconfig',
    entityType: 'taskCategory',
    title: '任务类别选择',
    columns: taskCategoryColumns,
    filters: taskCategoryFilters,
  },
  '任务类别选择',
)
