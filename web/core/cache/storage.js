import { describeStorageKey } from './keys.js'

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
  const entry = describeStorageKey(key)
  if (!entry || !['rawJson', 'sessionJson'].includes(entry.kind)) return value
  return entry.valid(value) ? value : null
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
