// What a composable needs from the component it runs in: its entity's API object and the current
// route (column-setting keys).
import { getCurrentInstance } from 'vue'
import { apiOf } from '@/core/api'

function globalProperties() {
  return getCurrentInstance()?.appContext?.config?.globalProperties || {}
}

/** The entity's API object: an explicit `api`, else the one of its module code and entity type. */
export function resolveApi(page) {
  if (page.api) return page.api
  return apiOf(page.moduleCode, page.entityType)
}

export function currentRoute() {
  return globalProperties().$route || getCurrentInstance()?.proxy?.$route || null
}

export function currentRoutePath() {
  return currentRoute()?.path || ''
}
