import { defineStore } from 'pinia'
import { store } from './pinia.js'
import { useCache, USER_KEY, TOKEN_KEY } from '../cache/index.js'
import { clearAppCache, CLEAR_REASON } from './clear-app-cache.js'

const { wsCache } = useCache()

const TEXT_FIELDS = ['account', 'name', 'forceChangePasswordFlag', 'id', 'token']
const LIST_FIELDS = ['buttonPermission', 'menuPermission']

// Each field is taken only when it has the right type. The service sends ids as numbers or
// texts; a number is kept as its text.
function pickFields(record) {
  const source = record && typeof record === 'object' ? record : {}
  const state = {}
  for (const field of TEXT_FIELDS) {
    const value = source[field]
    state[field] = typeof value === 'string' ? value : field === 'id' && typeof value === 'number' ? String(value) : ''
  }
  for (const field of LIST_FIELDS) {
    state[field] = Array.isArray(source[field]) ? source[field] : []
  }
  return state
}

export const useUserStore = defineStore('user', {
  state: () => pickFields(wsCache.get(USER_KEY)),
  getters: {
    getAccount: (state) => state.account,
    getName: (state) => state.name,
  },
  actions: {
    setUserAction(record) {
      Object.assign(this, pickFields(record))
      wsCache.set(USER_KEY, record)
      wsCache.set(TOKEN_KEY, this.token)
    },
    setAccount(account) {
      this.account = typeof account === 'string' ? account : ''
    },
    setName(name) {
      this.name = typeof name === 'string' ? name : ''
    },
    /**
     * Clears the page's storage and the state: as at sign-out unless the reason says the
     * session expired (then unsaved drafts and the running timer stay).
     */
    clear({ reason = CLEAR_REASON.SIGN_OUT } = {}) {
      const removed = clearAppCache({ reason })
      this.resetState()
      return removed
    },
    resetState() {
      Object.assign(this, pickFields(null))
    },
  },
})

export function useUserStoreWithOut() {
  return useUserStore(store)
}
