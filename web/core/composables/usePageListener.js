// The one way a page (or anything inside it) listens to the window or the document.
//
// Pages stay alive in the tab bar: a page put aside is deactivated, not unmounted, so a listener
// added on mount and removed on unmount goes on reacting to keys, resizes, visibility and storage
// changes while another page shows (an arrow key pressed on one page would move a card on
// another). A kept page listens only while it is the page shown: the listener is taken off when
// the page is deactivated and put back when it shows again. Outside a kept page no activation
// hook fires and the listener simply lives as long as its component.
import { onActivated, onDeactivated, ref, toValue } from 'vue'
import { useEventListener } from '@vueuse/core'

/**
 * Listens to `target` (the window, the document, or a ref or getter answering one; null or
 * undefined: not now) for `event` (a name or a list) while the calling component's page is shown.
 * Call it during a component's setup. Answers a function that removes the listener for good.
 */
export function usePageListener(target, event, handler, options) {
  const shown = ref(true)
  onActivated(() => {
    shown.value = true
  })
  onDeactivated(() => {
    shown.value = false
  })
  return useEventListener(() => (shown.value ? toValue(target) : null), event, handler, options)
}
