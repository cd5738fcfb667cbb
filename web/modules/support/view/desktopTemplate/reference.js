// The desktop template picker "桌面模板选择": only templates in use ("NORMAL") at first.
import { TablePicker, definePicker } from '@/core/components/pickers/index.js'
import { dictFilter, textFilter } from '@/core/components/crud/entity.js'
import { desktopTemplateColumns } from './entity.js'

export default definePicker(
  'desktopTemplate-reference',
  TablePicker,
  {
    moduleCode: 'support',
    entityType: 'desktopTemplate',
    title: '桌面模板选择',
    width: '880px',
    top: '10vh',
    columns: desktopTemplateColumns,
    filters: [textFilter('name', '名称'), textFilter('code', '编码'), dictFilter('status', '状态', 'Status', { value: ['NORMAL'] })],
  },
  '桌面模板选择',
)
