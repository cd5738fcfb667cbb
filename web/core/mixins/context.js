// What a composable needs from the component it runs in: the API aggregate published as the
// global property `$api` (else the aggregate itself), and the current route (column-setting keys).
import { getCurrentInstance } from 'vue'
import { findApi } from '@/core/api'

function globalProperties() {
  return getCurrentInstance()?.appContext?.config?.globalProperties || {}
}

/** The entity's API object: an explicit `api`, else `$api[moduleCode][entityType]`. */
export function resolveApi(page) {
  if (page.api) return page.api
  return lookupApi(page.moduleCode, page.entityType)
}

/** The API object of another entity, looked up the same way. */
export function lookupApi(moduleCode, entityType) {
  return globalProperties().$api?.[moduleCode]?.[entityType] ?? findApi(moduleCode, entityType)
}

export function currentRoute() {
  return globalProperties().$route || getCurrentInstance()?.proxy?.$route || null
}

export function currentRoutePath() {
  return currentRoute()?.path || ''
}
