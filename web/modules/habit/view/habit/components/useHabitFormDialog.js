// The dialog round of the habit form, for habits and for templates alike: the fields' defaults
// when it opens (after `prepare`, which may lay other values over the record), the kind's own
// check before saving (`problemOf` answers the message, or nothing), and one save at a time.
// The saved record goes to the owner in `refresh`; the service's own message says it was saved.
import { computed } from 'vue'
import { apiOf } from '@/core/api'
import { useEntryDialog } from '@/core/mixins/entryDialog.js'
import { amountsInUnit, fillHabitDefaults } from '../../../rules/habitForm.js'
import { showToast } from '@/core/request/toast.js'

const TITLES = { add: '新增', modify: '修改', view: '查看' }

export function useHabitFormDialog({ entityType, problemOf, prepare = (_mode, record) => record, emit }) {
  const api = apiOf('habit', entityType)
  const entry = useEntryDialog()
  const { record, mode, readonly, formIsValid, submit } = entry
  const title = computed(() => TITLES[mode.value] || '')

  /** Opens the form: "add", or "modify" / "view" with the record's id. */
  function init(nextMode, id) {
    const load = () => (nextMode === 'add' ? api.init() : api.get(id))
    return entry.open(nextMode, load, (loaded) => fillHabitDefaults(prepare(nextMode, loaded)))
  }

  async function save() {
    if (readonly.value || entry.saving.value) return
    if (!(await formIsValid())) return
    // the amounts as their fields show them in the record's unit
    record.value = { ...record.value, ...amountsInUnit(record.value, record.value.goalUnit) }
    const problem = problemOf(record.value)
    if (problem) {
      showToast('error', problem)
      return
    }
    await submit(
      () => (mode.value === 'add' ? api.add(record.value) : api.modify(record.value)),
      '',
      (answer) => {
        record.value = answer?.data ?? record.value
        emit('refresh', record.value)
      },
    )
  }

  const close = () => (entry.visible.value = false)
  return { ...entry, api, title, init, save, close }
}
