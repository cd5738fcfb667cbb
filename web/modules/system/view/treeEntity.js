// The administration records kept in a tree (organizations, user groups, permission items,
// dictionaries, users under their organization): the list sits beside the tree of the parent kind
// and shows the rows under the node chosen there, or under its whole subtree with "查询全部".
// Most of them also have a name, a code, a status and an order, described here once.
import {
  column,
  defineEntity,
  dictFilter,
  field,
  ignoreParentFilter,
  parentFilter,
  textFilter,
} from '@/core/components/crud/entity.js'

/** `parent`: the field naming the parent node (and the kind of the tree); `tree`: more tree options. */
export function defineTreeEntity({ parent, tree = {}, filters = [], ...desc }) {
  return defineEntity({
    ...desc,
    filters: [...filters, ignoreParentFilter(), parentFilter(parent)],
    parentField: parent,
    tree: { entityType: parent, ...tree },
  })
}

// Each call gives fresh objects: a list page keeps its own state (shown columns, values) on them.
export const nameCodeColumns = () => [column('name', '名称'), column('code', '编码')]
export const nameCodeFilters = () => [textFilter('name', '名称'), textFilter('code', '编码')]
export const statusColumn = () => column('statusName', '状态', { sortable: false })
export const orderColumn = () => column('orderNo', '排序')
/** The status filter, normal records only at first. */
export const statusFilter = (code = 'Status') => dictFilter('status', '状态', code, { value: ['NORMAL'] })
export const statusField = () => field('status', '状态', 'DictionaryRadioGroup', { code: 'Status', required: true })
export const orderField = () => field('orderNo', '排序')
