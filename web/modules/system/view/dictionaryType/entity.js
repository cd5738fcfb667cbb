import { column, field } from '@/core/components/crud/entity.js'
import * as tree from '../treeEntity.js'
import DictionaryTypeReference from './DictionaryTypeReference.js'

/** Opens the items of a dictionary type. */
const configItem = {
  label: '字典项',
  code: 'configItem',
  run: (row, { router }) => router?.push({ path: '/system/dictionaryItem', query: { id: row.id } }),
}

export default tree.defineTreeEntity({
  parent: 'dictionaryType',
  moduleCode: 'system',
  entityType: 'dictionaryType',
  title: '字典类型',
  columns: [...tree.nameCodeColumns(), tree.orderColumn(), column('dictionaryTypeName', '上级')],
  filters: tree.nameCodeFilters(),
  rowActions: ['modify', 'remove', configItem],
  operationWidth: 220,
  form: {
    fields: [
      field('dictionaryType', '上级', DictionaryTypeReference, { required: true }),
      field('name', '名称', 'input', { required: true }),
      field('code', '编码', 'input', { required: true }),
      tree.orderField(),
    ],
  },
})
