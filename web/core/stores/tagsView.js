import { defineStore } from 'pinia'
import { store } from './pinia.js'
import { resolveFeatureOfRoute } from '@/core/features/rules.js'

// A tab keeps only what the layout shows and navigates with.
function toTab(route) {
  return {
    path: route.path,
    fullPath: route.fullPath,
    name: route.name,
    query: route.query,
    meta: route.meta || {},
    title: route.meta?.title || 'no-name',
  }
}

const isFixed = (view) => Boolean(view.meta?.affix)

// How many pages stay alive at once, most recently shown first. Tabs are not limited: a tab whose
// page was dropped loads it afresh when shown again. Every page kept alive holds its data, charts
// and pop-overs, so an unbounded set grows all day in a program that is never closed.
export const LIVE_PAGE_LIMIT = 10

function belongsToAny(feature, codes) {
  if (!feature) return false
  return codes.some((code) => feature === code || feature.startsWith(`${code}.`))
}

export const useTagsViewStore = defineStore('tagsView', {
  state: () => ({
    visitedViews: [],
    cachedViews: new Set(),
  }),
  getters: {
    getVisitedViews: (state) => state.visitedViews,
    getCachedViews: (state) => Array.from(state.cachedViews),
  },
  actions: {
    addView(route) {
      this.addVisitedView(route)
      this.addCachedView()
    },
    addVisitedView(route) {
      if (!route || route.meta?.noTagsView) return
      const existing = this.visitedViews.find((v) => v.path === route.path)
      if (existing) {
        if (existing.fullPath !== route.fullPath) Object.assign(existing, toTab(route))
        return
      }
      this.visitedViews.push(toTab(route))
    },
    addExtTab(tab) {
      if (!tab || tab.meta?.noTagsView) return
      const raw = String(tab.path ?? '')
      const path = raw.startsWith('/') ? raw : `/${raw}`
      if (this.visitedViews.some((v) => v.path === path)) return
      this.visitedViews.push({
        ...tab,
        path,
        fullPath: path,
        meta: tab.meta || {},
        title: tab.title || tab.meta?.title || 'no-name',
      })
    },
    addCachedView() {
      const names = new Set()
      for (const view of this.visitedViews) {
        if (view.meta?.noCache || !view.name) continue
        names.add(view.name)
      }
      const sorted = (set) => Array.from(set).map(String).sort().join('\u0000')
      if (sorted(names) !== sorted(this.cachedViews)) this.cachedViews = names
    },
    delView(view) {
      const index = this.visitedViews.findIndex((v) => v.path === view?.path)
      if (index >= 0) this.visitedViews.splice(index, 1)
      this.addCachedView()
    },
    // The page to reload is named by the caller (the current route, or its name).
    delCachedView(current) {
      const name = typeof current === 'string' ? current : current?.name
      if (name && this.cachedViews.has(name)) {
        const next = new Set(this.cachedViews)
        next.delete(name)
        this.cachedViews = next
      }
    },
    delAllViews() {
      this.visitedViews = []
      this.addCachedView()
    },
    delAllViewsExcludeFixed() {
      this.visitedViews = this.visitedViews.filter(isFixed)
      this.addCachedView()
    },
    delOthersViews(view) {
      this.visitedViews = this.visitedViews.filter((v) => isFixed(v) || v.path === view?.path)
      this.addCachedView()
    },
    delLeftViews(view) {
      const index = this.visitedViews.findIndex((v) => v.path === view?.path)
      if (index < 0) return
      this.visitedViews = this.visitedViews.filter((v, i) => isFixed(v) || i >= index)
      this.addCachedView()
    },
    delRightViews(view) {
      const index = this.visitedViews.findIndex((v) => v.path === view?.path)
      if (index < 0) return
      this.visitedViews = this.visitedViews.filter((v, i) => isFixed(v) || i <= index)
      this.addCachedView()
    },
    pruneByDisabledFeatures(disabledFeatures, keepPath) {
      const codes = Array.from(disabledFeatures || [])
      if (codes.length === 0) return
      const kept = this.visitedViews.filter(
        (v) => isFixed(v) || v.path === keepPath || !belongsToAny(resolveFeatureOfRoute(v), codes),
      )
      if (kept.length !== this.visitedViews.length) {
        this.visitedViews = kept
        this.addCachedView()
      }
    },
    updateVisitedView(route) {
      const existing = this.visitedViews.find((v) => v.path === route?.path)
      if (existing) Object.assign(existing, route)
    },
  },
})

export function useTagsViewStoreWithOut() {
  return useTagsViewStore(store)
}
