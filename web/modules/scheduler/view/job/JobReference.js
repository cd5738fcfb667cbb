// The job picker "任务选择": a read-only name field that opens a paged table of jobs.
import { TablePicker, definePicker } from '@/core/components/pickers/index.js'
import { dictFilter, textFilter } from '@/core/components/crud/entity.js'
import { jobColumns } from './entity.js'

export default definePicker(
  'job-reference',
  TablePicker,
  {
    moduleCode: 'scheduler',
    entityType: 'job',
    title: '任务选择',
    columns: jobColumns,
    filters: [
      textFilter('name', '名称'),
      textFilter('jobClass', '任务类'),
      dictFilter('status', '状态', 'Status', { value: ['NORMAL'] }),
    ],
  },
  '任务选择',
)
