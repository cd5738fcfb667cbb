import { TreeMultiPicker, TreePicker, definePicker } from '@/core/components/pickers/index.js'

export default definePicker('UserGroupReference', TreePicker, { entityType: 'userGroup', title: '用户组选择' })

/** Opened with the ids already chosen ({ data: [...] }); emits "confirm" with the new choice. */
export const UserGroupMultipleReference = definePicker('UserGroupMultipleReference', TreeMultiPicker, {
  entityType: 'userGroup',
  title: '用户组——多选',
  direct: true,
})
