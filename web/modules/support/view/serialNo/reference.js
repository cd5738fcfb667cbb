// The serial-number picker "流水号选择": the list's columns and filters. Forms of other modules
// (entity properties) name it to bind a rule's id.
import { TablePicker, definePicker } from '@/core/components/pickers/index.js'
import { serialNoColumns, serialNoFilters } from './entity.js'

export default definePicker(
  'serialNo-reference',
  TablePicker,
  {
    moduleCode: 'support',
    entityType: 'serialNo',
    title: '流水号选择',
    width: '80%',
    columns: serialNoColumns,
    filters: serialNoFilters(),
  },
  '流水号选择',
)
