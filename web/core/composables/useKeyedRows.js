// Rows a table shows that are computed from other rows (filtered, sorted on the page): one array
// kept for the table's life and written in place by id, so a table with a selection column keeps
// the rows still listed ticked (a table given a new array forgets its selection) and redraws only
// the rows that changed.
import { reactive, watch } from 'vue'
import { applyRows } from '../mixins/keyedRows.js'

/** A reactive array that follows `source()` (rows with an `id`), written in place. Call during setup. */
export function useKeyedRows(source) {
  const rows = reactive([])
  watch(source, (next) => applyRows(rows, next || []), { immediate: true })
  return rows
}
