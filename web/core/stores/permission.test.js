import { describe, it, expect, beforeEach, afterEach } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { usePermissionStore, setRouteBuilder } from './permission.js'
import { useConfigStore } from './config.js'

let permission
beforeEach(() => {
  setActivePinia(createPinia())
  permission = usePermissionStore()
})
afterEach(() => setRouteBuilder(null))

describe('permission store', () => {
  it('refuses to build routes before the router hands over its builder', async () => {
    await expect(permission.generateRoutes([])).rejects.toThrow()
    expect(permission.getRouters).toEqual([])
  })

  it('keeps what the builder makes and hands out flattened and filtered copies', async () => {
    const seen = {}
    setRouteBuilder({
      buildRoutes: (menus) => ({
        routers: [{ path: '/x', meta: {} }, ...menus],
        addRouters: [{ path: '/x', meta: {} }],
      }),
      flattenRoutes: (routes) => {
        seen.flattened = routes
        return routes.map((r) => r.path)
      },
      filterMenuRoutes: (routers, options) => {
        seen.options = options
        return routers.slice(1)
      },
    })
    await permission.generateRoutes([{ path: '/m', meta: {} }])
    expect(permission.getRouters.map((r) => r.path)).toEqual(['/x', '/m'])
    expect(permission.getAddRouters).toEqual(['/x'])
    // The flattening works on a copy: the store's own list stays as built.
    seen.flattened[0].meta.changed = true
    expect(permission.addRouters[0].meta.changed).toBeUndefined()

    useConfigStore().setFeatureMap({ goal: false })
    expect(permission.getMenuRouters.map((r) => r.path)).toEqual(['/m'])
    expect(seen.options.goalEnabled).toBe(false)
    expect(seen.options.anniversaryEnabled).toBe(true)
    expect(seen.options.features.goal).toBe(false)
  })

  it('sets its flags', () => {
    permission.setIsAddRouters(true)
    permission.setMenuTabRouters([{ path: '/a' }])
    expect(permission.getIsAddRouters).toBe(true)
    expect(permission.getMenuTabRouters).toEqual([{ path: '/a' }])
  })
})
