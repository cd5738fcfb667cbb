// The open / validate / save round of a dialog that adds or changes one record.
import { ref } from 'vue'
import { showToast } from '@/core/request/toast.js'

/**
 * `formRef` goes on the dialog's el-form. `show()` opens the dialog with no stale errors;
 * `formIsValid()` runs the form's rules; `submit(write, successText, after)` runs `write()`,
 * then shows the success text, closes and calls `after()`. A failed write leaves the dialog open:
 * the request layer has already shown the service's message.
 */
export function useEntryDialog() {
  const visible = ref(false)
  const saving = ref(false)
  const formRef = ref(null)

  function show() {
    visible.value = true
    formRef.value?.clearValidate?.()
  }

  async function formIsValid() {
    try {
      await formRef.value.validate()
      return true
    } catch {
      return false
    }
  }

  async function submit(write, successText, after) {
    saving.value = true
    try {
      await write()
      showToast('success', typeof successText === 'function' ? successText() : successText)
      visible.value = false
      after()
    } catch {
      // shown by the request layer; the dialog stays open
    } finally {
      saving.value = false
    }
  }

  return { visible, saving, formRef, show, formIsValid, submit }
}
