// Look-ups every detail card shares, each kept for a minute: the category list and the label
// maps of dictionaries. A failed look-up is forgotten at once and answers an empty result.
import { apiOf } from '@/core/api'
import { listOf } from '@/core/utils/answer.js'

export const LOOKUP_TTL_MS = 60_000
const cache = new Map()

function cached(key, load, empty) {
  const hit = cache.get(key)
  if (hit && Date.now() - hit.at < LOOKUP_TTL_MS) return hit.promise
  const promise = load().catch(() => {
    cache.delete(key)
    return empty
  })
  cache.set(key, { at: Date.now(), promise })
  return promise
}

/** [{id, name}] of the user's task categories (blank ids and names left out). */
export function loadCategories(api = apiOf('mconfig', 'taskCategory')) {
  return cached(
    'categories',
    async () =>
      listOf(await api.list())
        .map((c) => ({ id: String(c?.id ?? '').trim(), name: String(c?.name ?? '').trim() }))
        .filter((c) => c.id && c.name),
    [],
  )
}

/** code → label of a dictionary's items. */
export function loadDictionaryLabels(code, api = apiOf('system', 'dictionaryType')) {
  return cached(
    `dictionary:${code}`,
    async () =>
      Object.fromEntries(listOf(await api.getItem(code)).map((item) => [item.code, item.label || item.name || ''])),
    {},
  )
}

/** Forgets every cached look-up (tests, sign-out). */
export const clearLookups = () => cache.clear()
