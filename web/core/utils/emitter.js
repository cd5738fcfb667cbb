import mitt from 'mitt'
import { getCurrentInstance, onBeforeUnmount } from 'vue'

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

export function closeCurrentTab() {
  emitter.emit(CLOSE_CURRENT_TAB)
}

export function refreshCurrentTab() {
  emitter.emit(REFRESH_CURRENT_TAB)
}
