import { TreePicker, definePicker } from '@/core/components/pickers/index.js'

export default definePicker('DictionaryTypeReference', TreePicker, {
  entityType: 'dictionaryType',
  title: '字典类型选择',
})
