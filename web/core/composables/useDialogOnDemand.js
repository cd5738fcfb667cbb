// A dialog a page may never open is made the first time it is asked for: its code (and what that
// imports), its set-up and its mounting wait until then instead of delaying the page's first
// drawing. A task form with its fields, reminders and attachments is as much code as the list
// page that offers it. Vue alone: the sign-in screen uses it too and stays small.
import { markRaw, ref, shallowRef, watch } from 'vue'

/** The component `instance` holds once it is mounted. */
function mounted(instance) {
  if (instance.value) return Promise.resolve(instance.value)
  return new Promise((resolve) => {
    const stop = watch(
      instance,
      (value) => {
        if (!value) return
        stop()
        resolve(value)
      },
      { flush: 'sync' },
    )
  })
}

/**
 * `load`: () => import('…/dialog.vue') (or a promise of a component), a component exposing
 * `init(...)` (and its `dlg` state).
 * In the template: `<component :is="form.component" v-if="form.made.value" :ref="form.instance" />`.
 * `make()` loads and mounts the component if needed and answers it once mounted; it rejects when
 * its code cannot be loaded (the next call tries again). `init(...args)` makes it and calls its
 * own `init`. `dlg` is the dialog's state once made, else undefined. The answer can stand where a
 * dialog's template ref is expected (a list page's `refs`).
 */
export function useDialogOnDemand(load) {
  const made = ref(false)
  const instance = ref(null)
  const loaded = shallowRef(null)
  let loading = null
  async function make() {
    if (!loaded.value) {
      loading ??= Promise.resolve(load()).finally(() => (loading = null))
      const module = await loading
      loaded.value ??= markRaw(module?.default ?? module)
    }
    made.value = true
    return mounted(instance)
  }
  return {
    get component() {
      return loaded.value
    },
    made,
    instance,
    make,
    async init(...args) {
      return (await make()).init(...args)
    },
    get dlg() {
      return instance.value?.dlg
    },
  }
}

/**
 * A drop-down menu (a row's or a card's) made at its first click: `open()` makes it and opens it,
 * as the click that made it came before the menu listened. `load` answers the drop-down component.
 */
export function useMenuOnDemand(load) {
  const menu = useDialogOnDemand(load)
  menu.open = async () => (await menu.make()).handleOpen()
  return menu
}
