// Rows a table shows that are computed from other rows (filtered, sorted on the page): one array
// kept while the list is the same, written in place by id, so a table with a selection column keeps
// the rows still listed ticked (a table given a new array forgets its selection) and redraws only
// the rows that changed. When the list itself is another one (`listOf()` answers another array: a
// new query), the table gets a new array and so starts with nothing ticked.
import { reactive, shallowRef, watch } from 'vue'
import { applyRows } from '../mixins/keyedRows.js'

/**
 * A ref of a reactive array that follows `source()` (rows with an `id`), written in place while
 * `listOf()` answers the same array. Call during setup.
 */
export function useKeyedRows(source, listOf = () => undefined) {
  const rows = shallowRef(reactive([]))
  let list = listOf()
  watch(
    source,
    (next) => {
      const base = listOf()
      if (base !== list) {
        list = base
        rows.value = reactive([...(next || [])])
      } else applyRows(rows.value, next || [])
    },
    { immediate: true },
  )
  return rows
}
