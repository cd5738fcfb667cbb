import {
  getStorage,
  listStorageKeys,
  removeRaw,
  PRESERVED_CACHE_KEYS,
  ACTIVE_TIMER_STATE_KEY,
  DAILY_NOTE_DRAFT_PREFIX,
  DAILY_NOTE_PREVIOUS_PREFIX,
} from '../cache/index.js'
import { emitter, SESSION_CLEARED } from '../utils/emitter.js'

export const CLEAR_REASON = Object.freeze({
  /** The user signed out: everything but onboarding progress and the remembered account goes. */
  SIGN_OUT: 'signOut',
  /** The service answered 401: the user did not choose to leave, so unsaved work stays. */
  SESSION_EXPIRED: 'sessionExpired',
})

// On an expired session the user signs in again and expects the note being written and the
// running timer to still be there.
function keptOnExpiry(key) {
  return (
    key === ACTIVE_TIMER_STATE_KEY ||
    key.startsWith(DAILY_NOTE_DRAFT_PREFIX) ||
    key.startsWith(DAILY_NOTE_PREVIOUS_PREFIX)
  )
}

/**
 * Clears the page's local storage at sign-out or on an expired session and answers the removed
 * keys. Session storage is left alone.
 */
export function clearAppCache({ reason = CLEAR_REASON.SIGN_OUT } = {}) {
  if (!getStorage('localStorage')) return []
  // List first: removing while walking the storage would skip keys.
  const keys = listStorageKeys('localStorage')
  if (!keys) return []
  const removed = []
  for (const key of keys) {
    if (PRESERVED_CACHE_KEYS.includes(key)) continue
    if (reason === CLEAR_REASON.SESSION_EXPIRED && keptOnExpiry(key)) continue
    if (removeRaw(key, 'localStorage')) removed.push(key)
  }
  emitter.emit(SESSION_CLEARED, { reason })
  return removed
}
