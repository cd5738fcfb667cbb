// The list state both time-log tables share: the entity, the add and modify dialogs (each made the
// first time it is asked for), newest first, and a sort change that clears the order when a
// column's sort is switched off.
import { listMixin } from '@/core/mixins'
import { useDialogOnDemand } from '@/core/composables/useDialogOnDemand.js'
import { LOG_SORT } from './columns.js'

/**
 * `options` are the table's own list options (query, hooks). `addPage` and `modifyPage` are made
 * on demand: in the template `<component :is="addPage.component" v-if="addPage.made.value"
 * :ref="addPage.instance" />`.
 */
export function useLogList(options, emit) {
  const addPage = useDialogOnDemand(() => import('./add.vue'))
  const modifyPage = useDialogOnDemand(() => import('./modify.vue'))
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
