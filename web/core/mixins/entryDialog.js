// The open / validate / save round of a dialog that adds, changes or shows one record.
import { computed, ref } from 'vue'
import { showToast } from '@/core/request/toast.js'

/**
 * `formRef` goes on the dialog's el-form. `show()` opens the dialog with no stale errors;
 * `open(mode, load, prepare)` opens it on a record the service answers; `formIsValid()` runs the
 * form's rules; `submit(write, successText, after)` runs `write()`, then shows the success text,
 * closes and calls `after(answer)`. A failed write leaves the dialog open: the request layer has
 * already shown the service's message.
 *
 * `record` and `mode` ("add", "modify" or "view") are the dialog's own when it keeps the record
 * here; `readonly` is true in view mode.
 */
export function useEntryDialog() {
  const visible = ref(false)
  const saving = ref(false)
  const formRef = ref(null)
  const record = ref({})
  const mode = ref('add')
  const readonly = computed(() => mode.value === 'view')

  function show() {
    visible.value = true
    formRef.value?.clearValidate?.()
  }

  /**
   * Opens in `nextMode` on the record `load()` answers (the answer's `data`), passed through
   * `prepare(record)`. A failed load leaves the dialog as it was (the request layer said why) and
   * answers false.
   */
  async function open(nextMode, load, prepare = (loaded) => loaded) {
    mode.value = nextMode
    let answer
    try {
      answer = await load()
    } catch {
      return false
    }
    record.value = prepare(answer?.data ?? {})
    show()
    return true
  }

  async function formIsValid() {
    try {
      await formRef.value.validate()
      return true
    } catch {
      return false
    }
  }

  /**
   * One write at a time: a second call while one runs does nothing. Without a `successText` only the
   * service's own message shows (the request layer shows it).
   */
  async function submit(write, successText, after = () => {}) {
    if (saving.value) return
    saving.value = true
    try {
      const answer = await write()
      const text = typeof successText === 'function' ? successText() : successText
      if (text) showToast('success', text)
      visible.value = false
      after(answer)
    } catch {
      // shown by the request layer; the dialog stays open
    } finally {
      saving.value = false
    }
  }

  return { visible, saving, formRef, record, mode, readonly, show, open, formIsValid, submit }
}
