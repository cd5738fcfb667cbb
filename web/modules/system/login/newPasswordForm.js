// A new password typed twice: the form, its rules and the submit round shared by the forced
// change after sign-in and the reset from a mailed link.
import { reactive, ref } from 'vue'
import { showToast } from '@/core/request/toast.js'
import { PASSWORD_MISMATCH, requiredMessage } from './rules.js'
import { requiredRule } from '@/core/rules/required.js'

/**
 * `save(password)` sends the new password; while it runs `submitting` is on and a second submit is
 * ignored. A failed save keeps the form as it is: the request layer has shown the service's message.
 */
export function useNewPasswordForm(save) {
  const formRef = ref(null)
  const submitting = ref(false)
  const form = reactive({ password: '', checkPassword: '' })
  const rules = {
    password: [requiredRule(null, { message: requiredMessage('新密码'), trigger: null })],
    checkPassword: [requiredRule(null, { message: requiredMessage('重复新密码'), trigger: null })],
  }

  async function submit() {
    if (submitting.value) return
    const valid = await formRef.value?.validate().catch(() => false)
    if (!valid) return
    if (form.password !== form.checkPassword) {
      showToast('warning', PASSWORD_MISMATCH)
      return
    }
    submitting.value = true
    try {
      await save(form.password)
    } catch {
      // shown by the request layer
    } finally {
      submitting.value = false
    }
  }

  return { formRef, submitting, form, rules, submit }
}
