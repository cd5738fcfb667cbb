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
// page was dropped loads it afresh when shown again, with the view state its page kept with the
// tab (see useTabViewState). Every page kept alive holds its data, charts and pop-overs, so an
// unbounded set grows all day in a program that is never closed. A page holding running work
// (a Pomodoro phase, a running timer) stays alive while its tab is open, outside this bound:
// dropping it would lose the work.
export const LIVE_PAGE_LIMIT = 10

const cloneState = (value) => (value === undefined ? undefined : JSON.parse(JSON.stringify(value)))

function belongsToAny(feature, codes) {
  if (!feature) return false
  return codes.some((code) => feature === code || feature.startsWith(`${code}.`))
}

export const useTagsViewStore = defineStore('tagsView', {
  state: () => ({
    visitedViews: [],
    cachedViews: new Set(),
    // route names of the pages shown, the most recent last
    shownOrder: [],
    // route names of the pages that hold running work
    busyPages: new Set(),
    // view state kept with each tab: full path -> { name: the route's name, states: { key: value } }
    viewStates: {},
  }),
  getters: {
    getVisitedViews: (state) => state.visitedViews,
    getCachedViews: (state) => Array.from(state.cachedViews),
  },
  actions: {
    addView(route) {
      this.addVisitedView(route)
      if (route?.name && !route.meta?.noTagsView) {
        const name = String(route.name)
        this.shownOrder = [...this.shownOrder.filter((shown) => shown !== name), name]
      }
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
    // The pages kept alive: of the open tabs' pages, those holding running work and the
    // LIVE_PAGE_LIMIT others shown most recently. Also forgets what belonged to closed tabs.
    addCachedView() {
      const open = new Set()
      for (const view of this.visitedViews) {
        if (view.meta?.noCache || !view.name) continue
        open.add(String(view.name))
      }
      const names = new Set([...this.busyPages].filter((name) => open.has(name)))
      let room = LIVE_PAGE_LIMIT
      for (let i = this.shownOrder.length - 1; i >= 0 && room > 0; i--) {
        const name = this.shownOrder[i]
        if (!open.has(name) || names.has(name)) continue
        names.add(name)
        room--
      }
      if (this.shownOrder.some((name) => !open.has(name)))
        this.shownOrder = this.shownOrder.filter((name) => open.has(name))
      const tabPaths = new Set(this.visitedViews.map((view) => view.fullPath))
      for (const fullPath of Object.keys(this.viewStates)) if (!tabPaths.has(fullPath)) delete this.viewStates[fullPath]
      const sorted = (set) => Array.from(set).map(String).sort().join('\u0000')
      if (sorted(names) !== sorted(this.cachedViews)) this.cachedViews = names
    },
    /** Marks the page of the route named `name` as holding running work (or no longer). */
    setPageBusy(name, busy) {
      if (!name || this.busyPages.has(name) === Boolean(busy)) return
      const next = new Set(this.busyPages)
      if (busy) next.add(name)
      else next.delete(name)
      this.busyPages = next
      this.addCachedView()
    },
    /** The view state `key` kept with the tab of `fullPath`, a copy; undefined when none. */
    viewStateOf(fullPath, key) {
      return cloneState(this.viewStates[fullPath]?.states[key])
    },
    /** Keeps a copy of `value` as the view state `key` of the open tab of `fullPath`. */
    keepViewState(fullPath, name, key, value) {
      if (!this.visitedViews.some((view) => view.fullPath === fullPath)) return
      const entry = (this.viewStates[fullPath] ??= { name, states: {} })
      entry.states[key] = cloneState(value)
    },
    delView(view) {
      const index = this.visitedViews.findIndex((v) => v.path === view?.path)
      if (index >= 0) this.visitedViews.splice(index, 1)
      this.addCachedView()
    },
    // The page to reload is named by the caller (the current route, or its name).
    delCachedView(current) {
      const name = typeof current === 'string' ? current : current?.name
      // a page reloaded starts afresh, without the view state kept with its tab
      for (const [fullPath, entry] of Object.entries(this.viewStates))
        if (entry.name === name) delete this.viewStates[fullPath]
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
