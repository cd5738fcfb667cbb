import WebStorageCache from 'web-storage-cache'
import { describeStorageKey, TOKEN_KEY, USER_KEY } from './keys.js'
import { getStorage, readRaw } from './storage.js'

export * from './keys.js'
export * from './storage.js'

function shapeAllows(key, value, kinds) {
  const entry = describeStorageKey(key)
  if (!entry || !kinds.includes(entry.kind)) return true
  return entry.valid(value)
}

// The library probes the storage with a write when it is built, so a working instance is kept
// per storage object; an unusable storage is probed again next time (it may have room by then).
const innerCaches = new WeakMap()

function createInnerCache(storage) {
  const target = getStorage(storage)
  if (!target) return null
  if (innerCaches.has(target)) return innerCaches.get(target)
  try {
    const cache = new WebStorageCache({ storage: target })
    if (!cache.isSupported()) return null
    innerCaches.set(target, cache)
    return cache
  } catch {
    return null
  }
}

// A storage that refuses writes (full, or private mode) is still readable: read it with the
// library's own reader instead of losing the stored session and preferences.
function readOnly(storage, key) {
  const target = getStorage(storage)
  if (!target) return null
  const reader = { storage: target, delete: (k) => target.removeItem(k) }
  return WebStorageCache.prototype.get.call(reader, key)
}

/**
 * A cache over web storage whose values are JSON. Nothing it does throws: storage that cannot be
 * reached, unparsable text or a value of the wrong shape read as nothing stored (null), and a
 * write that fails is ignored.
 */
function createGuardedCache(storage) {
  const inner = () => createInnerCache(storage)
  return {
    get(key) {
      try {
        const cache = inner()
        const value = cache ? cache.get(key) : readOnly(storage, key)
        if (value === undefined || value === null) return null
        return shapeAllows(key, value, ['cache']) ? value : null
      } catch {
        return null
      }
    },
    set(key, value, options) {
      try {
        inner()?.set(key, value, options)
      } catch {
        // A full or locked storage only loses the cached copy.
      }
      return value
    },
    delete(key) {
      try {
        inner()?.delete(key)
      } catch {
        // Nothing to remove when the storage cannot be reached.
      }
      return key
    },
    clear() {
      try {
        inner()?.clear()
      } catch {
        // Same as above.
      }
    },
    deleteAllExpires() {
      try {
        return inner()?.deleteAllExpires() || []
      } catch {
        return []
      }
    },
    /** Whether values can be written. */
    isSupported() {
      return inner() !== null
    },
  }
}

/** The storage cache of the page application: `{wsCache}`. */
export function useCache(storage = 'localStorage') {
  return { wsCache: createGuardedCache(storage) }
}

const { wsCache } = useCache()

/** The session token, "" when there is none. */
export function getToken() {
  return wsCache.get(TOKEN_KEY) || ''
}

export function setToken(token) {
  wsCache.set(TOKEN_KEY, token)
}

export function removeToken() {
  wsCache.delete(TOKEN_KEY)
}

/** The login payload cached at sign-in, or null. Its presence is what "signed in" means. */
export function getCachedUser() {
  return wsCache.get(USER_KEY)
}

/**
 * `pick(cached user)`, worked out again only when the stored user's text changed. Every button a
 * page draws asks for the user's codes, and the stored record (menus and thousands of codes) is
 * some 100 KB of JSON: parsed per button, a table of rows with two buttons each spent its drawing
 * parsing it. Sign-in, sign-out and a refreshed record all change the text.
 */
export function cachedUserPart(pick) {
  let seen
  let value
  return () => {
    const raw = readRaw(USER_KEY)
    if (raw === null || raw !== seen) {
      value = pick(getCachedUser())
      seen = raw
    }
    return value
  }
}

export {
  readRememberedCredentials,
  saveRememberedCredentials,
  clearRememberedCredentials,
} from './remembered-credentials.js'
