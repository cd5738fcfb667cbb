import { defineStore } from 'pinia'
import { store } from './pinia.js'
import { useConfigStore } from './config.js'

// How server menus become routes belongs to the router, which hands its functions to this store
// when it loads (the router imports the store, so the store cannot import the router):
//   buildRoutes(menus)          -> {routers, addRouters}: the menu source and the routes to add
//   flattenRoutes(addRouters)   -> the flattened deep copy the router registers
//   filterMenuRoutes(routers, {anniversaryEnabled, goalEnabled, features}) -> the visible menu tree
let routeBuilder = null

export function setRouteBuilder(builder) {
  routeBuilder = builder || null
}

function deepCopyRoutes(routes) {
  // Route records hold components (functions), which structured cloning refuses.
  const copy = (route) => ({
    ...route,
    meta: route.meta ? { ...route.meta } : route.meta,
    children: route.children ? route.children.map(copy) : route.children,
  })
  return Array.isArray(routes) ? routes.map(copy) : []
}

export const usePermissionStore = defineStore('permission', {
  state: () => ({
    routers: [],
    addRouters: [],
    isAddRouters: false,
    menuTabRouters: [],
  }),
  getters: {
    getRouters: (state) => state.routers,
    getAddRouters: (state) =>
      routeBuilder?.flattenRoutes
        ? routeBuilder.flattenRoutes(deepCopyRoutes(state.addRouters))
        : deepCopyRoutes(state.addRouters),
    getIsAddRouters: (state) => state.isAddRouters,
    getMenuTabRouters: (state) => state.menuTabRouters,
    getMenuRouters(state) {
      if (!routeBuilder?.filterMenuRoutes) return state.routers
      const config = useConfigStore(this.$pinia)
      return routeBuilder.filterMenuRoutes(state.routers, {
        anniversaryEnabled: config.isAnniversaryEnabled,
        goalEnabled: config.isGoalEnabled,
        features: config.getFeatureMap,
      })
    },
  },
  actions: {
    async generateRoutes(menus) {
      if (!routeBuilder?.buildRoutes) throw new Error('路由生成器未注册')
      const { routers, addRouters } = await routeBuilder.buildRoutes(Array.isArray(menus) ? menus : [])
      this.routers = routers || []
      this.addRouters = addRouters || []
    },
    setIsAddRouters(flag) {
      this.isAddRouters = Boolean(flag)
    },
    setMenuTabRouters(list) {
      this.menuTabRouters = Array.isArray(list) ? list : []
    },
  },
})

export function usePermissionStoreWithOut() {
  return usePermissionStore(store)
}
