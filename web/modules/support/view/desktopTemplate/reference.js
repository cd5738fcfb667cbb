// The desktop template picker "桌面模板选择" of the layout editor's toolbar: only templates in use
// ("NORMAL") at first, so a disabled template is no longer offered.
import { TablePicker, definePicker } from '@/core/components/pickers/index.js'
import { column, dictFilter, textFilter } from '@/core/components/crud/entity.js'

export default definePicker(
  'desktopTemplate-reference',
  TablePicker,
  {
    moduleCode: 'support',
    entityType: 'desktopTemplate',
    title: '桌面模板选择',
    width: '880px',
    top: '10vh',
    columns: [column('name', '名称'), column('code', '编码', { width: 220 })],
    filters: [
      textFilter('name', '名称'),
      textFilter('code', '编码'),
      dictFilter('status', '状态', 'Status', { value: ['NORMAL'] }),
    ],
  },
  '桌面模板选择',
)
