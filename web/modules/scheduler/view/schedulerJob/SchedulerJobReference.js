// The scheduled-job picker "调度任务选择".
import { TablePicker, definePicker } from '@/core/components/pickers/index.js'
import { column, dictFilter, textFilter } from '@/core/components/crud/entity.js'

export default definePicker(
  'schedulerJob-reference',
  TablePicker,
  {
    moduleCode: 'scheduler',
    entityType: 'schedulerJob',
    title: '调度任务选择',
    columns: [
      column('name', '名称'),
      column('statusName', '状态', { sortable: false }),
      column('jobName', '任务', { sortable: false }),
      column('orderNo', '排序'),
    ],
    filters: [textFilter('name', '名称'), dictFilter('status', '状态', 'JobStatus')],
  },
  '调度任务选择',
)
