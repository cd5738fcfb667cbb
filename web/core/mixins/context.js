// What a composable needs from the component it runs in: the API aggregate published as the
// global property `$api`, and the current route path (for column-setting keys).
import { getCurrentInstance } from 'vue'

function globalProperties() {
  return getCurrentInstance()?.appContext?.config?.globalProperties || {}
}

/** The entity's API object: an explicit `api`, else `$api[moduleCode][entityType]`. */
export function resolveApi(page) {
  if (page.api) return page.api
  const all = globalProperties().$api
  return all?.[page.moduleCode]?.[page.entityType]
}

/** The API object of another entity, looked up the same way. */
export function lookupApi(moduleCode, entityType) {
  return globalProperties().$api?.[moduleCode]?.[entityType]
}

export function currentRoute() {
  return globalProperties().$route || getCurrentInstance()?.proxy?.$route || null
}

export function currentRoutePath() {
  return currentRoute()?.path || ''
}
