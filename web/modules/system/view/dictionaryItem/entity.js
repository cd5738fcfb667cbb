import {
  column,
  defineEntity,
  field,
  ignoreParentFilter,
  parentFilter,
  textFilter,
} from '@/core/components/crud/entity.js'
import DictionaryTypeReference from '../dictionaryType/DictionaryTypeReference.js'

export default defineEntity({
  moduleCode: 'system',
  entityType: 'dictionaryItem',
  title: '字典项',
  columns: [
    column('name', '名称'),
    column('code', '编码'),
    column('statusName', '状态', { sortable: false }),
    column('orderNo', '排序'),
  ],
  filters: [
    textFilter('name', '名称'),
    textFilter('code', '编码'),
    ignoreParentFilter(),
    parentFilter('dictionaryType'),
  ],
  parentField: 'dictionaryType',
  // opened from a dictionary type's row, the address names the type
  tree: { entityType: 'dictionaryType', initialFromRoute: true },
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
      field('status', '状态', 'DictionaryRadioGroup', { code: 'Status', required: true }),
      field('orderNo', '排序'),
    ],
  },
})
