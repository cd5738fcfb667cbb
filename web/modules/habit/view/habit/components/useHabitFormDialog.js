// The dialog round of the habit form, for habits and for templates alike: the fields' defaults
// when it opens (after `prepare`, which may lay other values over the record), the kind's own
// check before saving (`problemOf` answers the message, or nothing), and one save at a time.
import { ref } from 'vue'
import { detailMixin } from '@/core/mixins/dialogMixins.js'
import { fillHabitDefaults } from '../../../rules/habitForm.js'
import { showToast } from '@/core/request/toast.js'

export function useHabitFormDialog({ entityType, problemOf, prepare, emit, form }) {
  const saving = ref(false)
  const dlg = detailMixin(
    {
      moduleCode: 'habit',
      entityType,
      afterInit() {
        prepare?.(this)
        this.entityData = fillHabitDefaults(this.entityData)
      },
      validateData() {
        const problem = problemOf(this.entityData)
        if (problem) showToast('error', problem)
        return !problem
      },
    },
    { emit, refs: { form } },
  )

  async function save() {
    if (saving.value) return
    saving.value = true
    try {
      await dlg.save()
    } finally {
      saving.value = false
    }
  }

  return { dlg, saving, save }
}
