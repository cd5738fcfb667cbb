// The pickers of the core, registered with every CRUD dialog and with generated forms.
import TreePicker from './TreePicker.vue'
import TreeMultiPicker from './TreeMultiPicker.vue'
import TablePicker from './TablePicker.vue'
import { definePicker } from './pickerProps.js'
import { column, ignoreParentFilter, parentFilter, textFilter } from '../crud/entity.js'

export { TreePicker, TreeMultiPicker, TablePicker, definePicker }

export const OrganizationSingleSelect = definePicker(
  'OrganizationSingleSelect',
  TreePicker,
  { entityType: 'organization', title: '组织机构选择', placeholder: '请输入关键词' },
  '组织机构单选',
)

export const OrganizationMultipleSelect = definePicker(
  'OrganizationMultipleSelect',
  TreeMultiPicker,
  { entityType: 'organization', title: '组织机构——多选' },
  '组织机构多选',
)

/** Binds a dictionary type's code. */
export const DataDictionarySelect = definePicker('DataDictionarySelect', TreePicker, {
  entityType: 'dictionaryType',
  title: '字典类型选择',
  bindCode: true,
})

export const UserSingleSelect = definePicker(
  'UserSingleSelect',
  TablePicker,
  {
    entityType: 'user',
    title: '用户——单选',
    width: '80%',
    withTree: true,
    columns: [column('name', '姓名'), column('account', '账号'), column('organizationName', '组织机构')],
    filters: [
      textFilter('name', '姓名'),
      textFilter('account', '账号'),
      ignoreParentFilter(),
      parentFilter('organization'),
    ],
  },
  '用户单选',
)
