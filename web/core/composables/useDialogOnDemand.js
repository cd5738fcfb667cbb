// A dialog a page may never open is made the first time it is asked for: its code (and what that
// imports), its set-up and its mounting wait until then instead of delaying the page's first
// drawing. A task form with its fields, reminders and attachments is as much code as the list
// page that offers it.
import { defineAsyncComponent, ref } from 'vue'
import { until } from '@vueuse/core'

/**
 * `load`: () => import('…/dialog.vue'), a component exposing `init(...)` (and its `dlg` state).
 * In the template: `<component :is="form.component" v-if="form.made.value" :ref="form.instance" />`.
 * `init(...args)` makes the dialog if needed and calls its own `init` once it is mounted; `dlg` is
 * the dialog's state once made, else undefined. The answer can stand where a dialog's template
 * ref is expected (a list page's `refs`).
 */
export function useDialogOnDemand(load) {
  const made = ref(false)
  const instance = ref(null)
  return {
    component: defineAsyncComponent(load),
    made,
    instance,
    async init(...args) {
      made.value = true
      const dialog = await until(instance).toBeTruthy()
      return dialog.init(...args)
    },
    get dlg() {
      return instance.value?.dlg
    },
  }
}
