import { TreeMultiPicker, TreePicker, definePicker } from '@/core/components/pickers/index.js'

export default definePicker('PermissionItemReference', TreePicker, {
  entityType: 'permissionItem',
  title: '权限项选择',
})

/** Opened with the ids already chosen ({ data: [...] }); emits "confirm" with the new choice. */
export const PermissionItemMultipleReference = definePicker('PermissionItemMultipleReference', TreeMultiPicker, {
  entityType: 'permissionItem',
  title: '权限项——多选',
  direct: true,
})
