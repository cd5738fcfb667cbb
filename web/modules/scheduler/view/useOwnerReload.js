// A parameter list stays alive in its tab; opened again from another owner's "参数" (the same
// page, another `?id=`), it shows that owner's parameters.
import { ref, watch } from 'vue'
import { useRoute } from 'vue-router'
import { ownerFromRoute } from '../rules/parentFilter.js'

/** Answers the ref to bind to the page's CrudList; `parentField` is the list's owner filter. */
export function useOwnerReload(parentField) {
  const crud = ref()
  const route = useRoute()
  const ownPath = route?.path
  watch(
    () => (route?.path === ownPath ? ownerFromRoute(route) : null),
    (owner, before) => {
      const list = crud.value?.list
      if (!list || !owner || before === null || owner === before) return
      list.queryCondition[parentField] = owner
      // opened for one owner, the list shows that owner's parameters, not every owner's
      if ('ignoreParent' in list.queryCondition) list.queryCondition.ignoreParent = false
      list.query()
    },
  )
  return crud
}
