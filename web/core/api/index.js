// The one way a page reaches an endpoint: `apiOf(moduleCode, entityType)` answers the API object
// of the endpoint table (table.js). The aggregate `api` is for the boot (published as `$api` to the
// generated pages and the stores) and the stand-alone test page. The sign-in pages build their
// few objects from their own small table (account.js, modules/system/login/api.js) so the sign-in
// screen does not load this one.
import { getCurrentInstance } from 'vue'
import { request } from '@/core/request'
import { buildApi, findApiIn } from './build.js'

export const api = buildApi(request).api

/**
 * The API object of a module code and an entity type ("system", "user" → `api.system.user`), or
 * undefined when the pair does not exist. Inside a component the application's installed aggregate
 * answers first, so a mounted test hands in its own objects the way the boot hands in the table.
 */
export function apiOf(moduleCode, entityType) {
  const installed = getCurrentInstance()?.appContext?.config?.globalProperties?.$api
  return (installed && findApiIn(installed, moduleCode, entityType)) || findApiIn(api, moduleCode, entityType)
}
