import { TablePicker, definePicker } from '@/core/components/pickers/index.js'
import { moduleColumns, moduleFilters } from './entity.js'

export default definePicker('ModuleReference', TablePicker, {
  entityType: 'module',
  title: '模块选择',
  columns: moduleColumns.filter((c) => ['name', 'code', 'appName'].includes(c.prop)),
  filters: moduleFilters,
})
