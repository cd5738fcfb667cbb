// The list state both time-log tables share: the entity, the add and modify dialogs' refs, newest
// first, and a sort change that clears the order when a column's sort is switched off.
import { ref } from 'vue'
import { listMixin } from '@/core/mixins'
import { LOG_SORT } from './columns.js'

/** `options` are the table's own list options (query, hooks); bind `addPage`/`modifyPage` as refs. */
export function useLogList(options, emit) {
  const addPage = ref()
  const modifyPage = ref()
  const list = listMixin(
    { moduleCode: 'tasklog', entityType: 'taskLog', pageCode: 'tasklog:taskLog:', ...options },
    { emit, refs: { addPage, modifyPage } },
  )
  Object.assign(list.sortInfo, LOG_SORT)

  function sortChange({ prop, order }) {
    list.sortChange({ prop, order: order || null })
  }

  return { list, addPage, modifyPage, sortChange }
}
