import { markRaw, nextTick, ref, shallowRef } from 'vue'

/**
 * A dialog that is loaded and mounted on its first opening: the sign-in form shows two dialogs
 * (password mail, QR sign-in) most starts never open. `open()` calls the dialog's own `init()`.
 * Bind `component` with `<component :is>` and `dialogRef` as its ref.
 */
export function useLazyDialog(load) {
  const component = shallowRef(null)
  const dialogRef = ref(null)
  async function open(...args) {
    if (!component.value) component.value = markRaw((await load()).default)
    await nextTick()
    return dialogRef.value?.init(...args)
  }
  return { component, dialogRef, open }
}
