import { field } from '@/core/components/crud/entity.js'
import * as tree from '../treeEntity.js'
import DictionaryTypeReference from '../dictionaryType/DictionaryTypeReference.js'

export default tree.defineTreeEntity({
  parent: 'dictionaryType',
  moduleCode: 'system',
  entityType: 'dictionaryItem',
  title: '字典项',
  columns: [...tree.nameCodeColumns(), tree.statusColumn(), tree.orderColumn()],
  filters: tree.nameCodeFilters(),
  // opened from a dictionary type's row, the address names the type
  tree: { initialFromRoute: true },
  listHooks: {
    beforeInit(_arg, { route, commonParam }) {
      const fromRoute = route?.query?.id
      if (fromRoute && !commonParam?.id) this.queryCondition.dictionaryType = String(fromRoute)
    },
  },
  status: true,
  form: {
    fields: [
      field('dictionaryType', '字典类型', DictionaryTypeReference, { required: true }),
      field('name', '名称', 'input', { required: true }),
      field('code', '编码', 'input', { required: true }),
      tree.statusField(),
      tree.orderField(),
    ],
  },
})
