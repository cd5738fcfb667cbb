// A page kept in the tab bar is deactivated, not unmounted, when another page shows, and comes back
// with what it had when it was left. Whatever changed meanwhile (another page, the tray, another
// device) is not on it: the page asks the service again when it is shown again, in place.
import { getCurrentInstance, onActivated, onDeactivated } from 'vue'

/**
 * Runs `onShown` each time the calling component's kept page is shown again after it was put aside
 * (not when it is first drawn). Answers `leftSince(mark)` and `mark()`: take a mark when a request
 * starts; `leftSince(mark)` is true once the page was put aside after it, so an answer that arrives
 * for a page the user left is dropped. Outside a kept page nothing fires and the page never leaves.
 * Call during setup.
 */
export function useShownAgain(onShown) {
  let hidden = false
  let leaves = 0
  if (getCurrentInstance()) {
    onDeactivated(() => {
      hidden = true
      leaves += 1
    })
    // the activation that follows the component's first drawing had no leave before it
    onActivated(() => {
      if (!hidden) return
      hidden = false
      onShown?.()
    })
  }
  return { mark: () => leaves, leftSince: (mark) => leaves !== mark }
}
