// The portlet picker "组件选择": only portlets in use ("NORMAL") at first.
import { TablePicker, definePicker } from '@/core/components/pickers/index.js'
import { dictFilter, textFilter } from '@/core/components/crud/entity.js'
import { portletPickerColumns } from './entity.js'

export default definePicker(
  'portlet-reference',
  TablePicker,
  {
    moduleCode: 'support',
    entityType: 'portlet',
    title: '组件选择',
    columns: portletPickerColumns,
    filters: [
      textFilter('name', '名称'),
      textFilter('code', '编码'),
      dictFilter('status', '状态', 'Status', { value: ['NORMAL'] }),
    ],
  },
  '组件选择',
)
