import mitt from 'mitt'
import { getCurrentInstance, onBeforeUnmount } from 'vue'
import { useRoute } from 'vue-router'

/** The page's event bus (one per window). The layout's tabs obey the two events below. */
export const emitter = mitt()

export const CLOSE_CURRENT_TAB = 'closeCurrentTab'
export const REFRESH_CURRENT_TAB = 'refreshCurrentTab'
/** The session's local state was cleared (sign-out or an expired session); payload {reason}. */
export const SESSION_CLEARED = 'sessionCleared'

/**
 * Registers a handler for the calling component and removes that handler (not the other
 * listeners of the event) when the component is unmounted.
 */
export function useEmitt({ name, callback } = {}) {
  if (name && typeof callback === 'function') {
    emitter.on(name, callback)
    if (getCurrentInstance()) onBeforeUnmount(() => emitter.off(name, callback))
  }
  return { emitter }
}

/** Closes the tab shown, or the tab of `path` when one is named (nothing when it is not open). */
export function closeCurrentTab(path) {
  emitter.emit(CLOSE_CURRENT_TAB, path ? { path } : undefined)
}

/**
 * For a page whose face is a dialog: closes the tab the page was opened in. A dialog's close ends
 * after its leave animation, when the user may already have clicked another page: closing the tab
 * shown then would take that page's tab with it.
 */
export function useOwnTabCloser() {
  const path = useRoute()?.path
  return () => closeCurrentTab(path)
}

export function refreshCurrentTab() {
  emitter.emit(REFRESH_CURRENT_TAB)
}
