import {
  column,
  defineEntity,
  field,
  ignoreParentFilter,
  parentFilter,
  textFilter,
} from '@/core/components/crud/entity.js'
import DictionaryTypeReference from './DictionaryTypeReference.js'

/** Opens the items of a dictionary type. */
const configItem = {
  label: '字典项',
  code: 'configItem',
  run: (row, { router }) => router?.push({ path: '/system/dictionaryItem', query: { id: row.id } }),
}

export default defineEntity({
  moduleCode: 'system',
  entityType: 'dictionaryType',
  title: '字典类型',
  columns: [
    column('name', '名称'),
    column('code', '编码'),
    column('orderNo', '排序'),
    column('dictionaryTypeName', '上级'),
  ],
  filters: [
    textFilter('name', '名称'),
    textFilter('code', '编码'),
    ignoreParentFilter(),
    parentFilter('dictionaryType'),
  ],
  parentField: 'dictionaryType',
  tree: { entityType: 'dictionaryType' },
  rowActions: ['modify', 'remove', configItem],
  operationWidth: 220,
  form: {
    fields: [
      field('dictionaryType', '上级', DictionaryTypeReference, { required: true }),
      field('name', '名称', 'input', { required: true }),
      field('code', '编码', 'input', { required: true }),
      field('orderNo', '排序'),
    ],
  },
})
