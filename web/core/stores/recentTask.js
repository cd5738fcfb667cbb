import { defineStore } from 'pinia'
import { store } from './pinia.js'
import { withStoreApi } from './services.js'
import { listOf } from '@/core/utils/answer.js'

export const RECENT_TASK_TTL = 60 * 1000
const MAX_WAITS = 5

// The load under way, per store instance: every user of the store shares it.
const inflight = new WeakMap()

async function loadNewest(state) {
  const token = state.token
  state.loading = true
  try {
    const res = await withStoreApi((api) => api.personaltask.task.getNewestTaskList())
    if (token !== state.token) {
      // Invalidated while loading: the answer may predate the change.
      state.dirty = true
      return
    }
    state.recentTasks = listOf(res)
    state.loadedAt = Date.now()
    state.dirty = false
  } catch {
    state.loadedAt = 0
    state.dirty = true
  } finally {
    state.loading = false
  }
}

export const useRecentTaskStore = defineStore('recentTask', {
  state: () => ({
    recentTasks: [],
    loadedAt: 0,
    dirty: false,
    loading: false,
    token: 0,
  }),
  getters: {
    lastTask: (state) => state.recentTasks[0] ?? null,
    moreTasks: (state) => state.recentTasks.slice(1, 4),
    hasMoreTasks: (state) => state.recentTasks.length > 1,
  },
  actions: {
    isFresh() {
      return !this.dirty && this.loadedAt > 0 && Date.now() - this.loadedAt < RECENT_TASK_TTL
    },
    async ensureLoaded({ force = false } = {}) {
      if (!force && this.isFresh()) return this.recentTasks
      for (let i = 0; i < MAX_WAITS && this.loading && inflight.get(this); i += 1) {
        await inflight.get(this)
        if (this.isFresh()) return this.recentTasks
      }
      const load = loadNewest(this)
      inflight.set(this, load)
      try {
        await load
      } finally {
        if (inflight.get(this) === load) inflight.delete(this)
      }
      return this.recentTasks
    },
    invalidate() {
      this.dirty = true
      this.token += 1
    },
    refresh() {
      return this.ensureLoaded({ force: true })
    },
    reset() {
      this.recentTasks = []
      this.loadedAt = 0
      this.dirty = false
      this.loading = false
      this.token += 1
    },
  },
})

export function useRecentTaskStoreWithOut() {
  return useRecentTaskStore(store)
}
