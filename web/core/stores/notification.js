import { defineStore } from 'pinia'
import { store } from './pinia.js'

export const useNotificationStore = defineStore('notification', {
  // `openings` counts the bell's clicks: an open message list reloads on each.
  state: () => ({ unreadMessageCount: 0, openings: 0 }),
  getters: {
    getUnreadMessageCount: (state) => state.unreadMessageCount,
  },
  actions: {
    setUnreadMessageCount(n) {
      const value = Number(n)
      this.unreadMessageCount = Number.isFinite(value) && value > 0 ? Math.floor(value) : 0
    },
    increaseUnreadMessageCount() {
      this.unreadMessageCount += 1
    },
    /** The user opened the messages (the bell): whatever shows them shows them as they are now. */
    openMessages() {
      this.openings += 1
    },
    decreaseUnreadMessageCount() {
      // The badge never shows a negative number when a read is reported twice.
      this.unreadMessageCount = Math.max(0, this.unreadMessageCount - 1)
    },
  },
})

export function useNotificationStoreWithOut() {
  return useNotificationStore(store)
}
