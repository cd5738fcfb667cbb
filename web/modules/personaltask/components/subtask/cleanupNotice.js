// Untouched placeholder subtasks are deleted when their detail closes, after the detail itself is
// gone; the page that lists tasks hears of it here to drop those rows and fix the parent's counter:
// `provideSubtaskCleanupNotice((removedIds) => …)`.
import { inject, provide } from 'vue'

const SUBTASK_CLEANUP_NOTICE = Symbol('subtask clean-up notice')

export function provideSubtaskCleanupNotice(listener) {
  provide(SUBTASK_CLEANUP_NOTICE, listener)
}

/** The page's listener, or a function that does nothing. */
export function useSubtaskCleanupNotice() {
  return inject(SUBTASK_CLEANUP_NOTICE, () => {})
}
