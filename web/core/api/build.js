// Builds the aggregate of API objects from the table over a given request facade (the real one in
// index.js, a recording one in tests).
import { buildApiObject as buildObject } from './common-method.js'
import { API_TABLE, LOOSE_CALLS, PAGE_TABLE, VOICE_TABLE } from './table.js'

export function buildApi(request) {
  const api = {}
  for (const [moduleCode, objects] of Object.entries(API_TABLE)) {
    api[moduleCode] = {}
    for (const [name, entry] of Object.entries(objects)) api[moduleCode][name] = buildObject(entry, request)
  }
  const voice = {}
  for (const [name, entry] of Object.entries(VOICE_TABLE)) voice[name] = buildObject(entry, request)
  const loose = buildObject(LOOSE_CALLS, request)
  // The two calls outside the objects ride along on the aggregate for callers handed `$api` (the
  // stores), without counting among its modules.
  for (const name of Object.keys(LOOSE_CALLS.ops)) {
    Object.defineProperty(api, name, { value: loose[name], enumerable: false })
  }
  // Objects reached by name only sit beside the modules without counting among them.
  const byNameOnly = { ...PAGE_TABLE, voicetask: VOICE_TABLE }
  for (const [moduleCode, objects] of Object.entries(byNameOnly)) {
    const built = {}
    for (const [name, entry] of Object.entries(objects))
      built[name] = moduleCode === 'voicetask' ? voice[name] : buildObject(entry, request)
    Object.defineProperty(api, moduleCode, { value: built, enumerable: false })
  }
  Object.defineProperty(api, 'onboarding', { value: { onboarding: loose }, enumerable: false })
  return { api, voice, loose }
}

/**
 * The API object of a module code and an entity type ("system", "user" → `api.system.user`), or
 * undefined when the pair does not exist (inherited names such as "constructor" never match).
 */
export function findApiIn(api, moduleCode, entityType) {
  if (typeof moduleCode !== 'string' || typeof entityType !== 'string') return undefined
  if (!Object.hasOwn(api, moduleCode)) return undefined
  const objects = api[moduleCode]
  return Object.hasOwn(objects, entityType) ? objects[entityType] : undefined
}
