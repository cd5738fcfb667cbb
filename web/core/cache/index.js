import WebStorageCache from 'web-storage-cache'
import { describeStorageKey, TOKEN_KEY, USER_KEY } from './keys.js'

export * from './keys.js'

/**
 * The named web storage ("localStorage" or "sessionStorage") when the page can reach it, else null.
 * Reading the property itself throws in some locked-down web views, hence the guard.
 */
export function getStorage(name = 'localStorage') {
  try {
    const storage = typeof window === 'undefined' ? null : window[name]
    if (!storage || typeof storage.getItem !== 'function' || typeof storage.setItem !== 'function') {
      return null
    }
    return storage
  } catch {
    return null
  }
}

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

/** Raw text under a key, or null (missing key, no storage). */
export function readRaw(key, storage = 'localStorage') {
  try {
    const value = getStorage(storage)?.getItem(key)
    return typeof value === 'string' ? value : null
  } catch {
    return null
  }
}

/** Writes raw text; answers whether it was written. */
export function writeRaw(key, text, storage = 'localStorage') {
  try {
    const target = getStorage(storage)
    if (!target) return false
    target.setItem(key, String(text))
    return true
  } catch {
    return false
  }
}

/** Removes a key; answers whether the storage accepted it. */
export function removeRaw(key, storage = 'localStorage') {
  try {
    const target = getStorage(storage)
    if (!target) return false
    target.removeItem(key)
    return true
  } catch {
    return false
  }
}

/**
 * The parsed JSON under a key, or null when it is missing, unparsable or of the wrong shape.
 * `valid` overrides the shape test of the key table.
 */
export function readRawJson(key, { storage = 'localStorage', valid } = {}) {
  const text = readRaw(key, storage)
  if (text === null) return null
  let value
  try {
    value = JSON.parse(text)
  } catch {
    return null
  }
  if (valid) return valid(value) ? value : null
  return shapeAllows(key, value, ['rawJson', 'sessionJson']) ? value : null
}

/** Writes a value as JSON text; answers whether it was written. */
export function writeRawJson(key, value, storage = 'localStorage') {
  let text
  try {
    text = JSON.stringify(value)
  } catch {
    return false
  }
  return text === undefined ? false : writeRaw(key, text, storage)
}

/** Every key of a storage, or null when they cannot be listed. */
export function listStorageKeys(storage = 'localStorage') {
  const target = getStorage(storage)
  if (!target) return null
  try {
    const keys = []
    for (let i = 0; i < target.length; i += 1) {
      const key = target.key(i)
      if (typeof key === 'string') keys.push(key)
    }
    return keys
  } catch {
    return null
  }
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
