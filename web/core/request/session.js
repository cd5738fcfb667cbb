// What an expired session (a 401 answer) does: the local cache is cleared (the clearing keeps
// unsaved daily-note texts and the running timer record on expiry), listeners such as the
// server-event stream close themselves, and the page reloads a moment later so the guard sends the
// user to the sign-in page.

export const RELOAD_DELAY_MS = 2000

const listeners = new Set()

/** Registers a function called on every expired session; answers the function that removes it. */
export function onSessionExpired(listener) {
  listeners.add(listener)
  return () => listeners.delete(listener)
}

/**
 * Builds the 401 reaction. `clearCache` removes the cached session; `reload` reloads the page.
 * Several 401 answers each schedule a reload; the first one wins.
 */
export function createSessionExpiry({
  clearCache,
  reload = () => window.location.reload(),
  delayMs = RELOAD_DELAY_MS,
}) {
  return function expireSession() {
    try {
      clearCache()
    } catch (error) {
      console.error('清除本地缓存失败:', error)
    }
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
