// What an expired session (a 401 answer) does: the local cache is cleared, listeners such as the
// server-event stream close themselves, and the page reloads a moment later so the guard sends the
// user to the sign-in page. Unsaved daily-note texts and the running timer record survive the
// clearing; an explicit sign-out still removes them.

export const RELOAD_DELAY_MS = 2000

const KEPT_KEY_PREFIXES = ['dn_draft:', 'dn_prev:']
const KEPT_KEYS = ['active_timer_state']

export function isKeptOnExpiry(key) {
  return KEPT_KEYS.includes(key) || KEPT_KEY_PREFIXES.some((prefix) => key.startsWith(prefix))
}

function localStore() {
  try {
    return typeof window === 'undefined' ? null : window.localStorage
  } catch {
    return null
  }
}

function snapshotKeptEntries(storage) {
  const kept = []
  if (!storage) return kept
  try {
    for (let i = 0; i < storage.length; i += 1) {
      const key = storage.key(i)
      if (key !== null && isKeptOnExpiry(key)) kept.push([key, storage.getItem(key)])
    }
  } catch {
    // unreadable storage: nothing to keep
  }
  return kept
}

function restoreEntries(storage, entries) {
  for (const [key, value] of entries) {
    try {
      if (value !== null && storage.getItem(key) === null) storage.setItem(key, value)
    } catch {
      // a full storage loses the copy, as any other write would
    }
  }
}

const listeners = new Set()

/** Registers a function called on every expired session; answers the function that removes it. */
export function onSessionExpired(listener) {
  listeners.add(listener)
  return () => listeners.delete(listener)
}

/**
 * Builds the 401 reaction. `clearCache` removes the cached session (and the rest of the local
 * cache); `reload` reloads the page. Several 401 answers each schedule a reload; the first wins.
 */
export function createSessionExpiry({
  clearCache,
  reload = () => window.location.reload(),
  delayMs = RELOAD_DELAY_MS,
  storage = localStore,
}) {
  return function expireSession() {
    const store = storage()
    const kept = snapshotKeptEntries(store)
    try {
      clearCache()
    } catch (error) {
      console.error('清除本地缓存失败:', error)
    }
    if (store) restoreEntries(store, kept)
    for (const listener of [...listeners]) {
      try {
        listener()
      } catch (error) {
        console.error('会话过期处理失败:', error)
      }
    }
    setTimeout(() => reload(), delayMs)
  }
}
