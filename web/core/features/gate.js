import * as configStoreModule from '@/core/stores/config.js'

/**
 * Fail-open feature test: false only when the configuration store explicitly says so. An empty
 * code, a store that cannot be reached, or an answer that throws all count as on. Never throws.
 */
export function isFeatureEnabled(code) {
  if (!code) return true
  try {
    const useStore = configStoreModule.useConfigStoreWithOut || configStoreModule.useConfigStore
    if (typeof useStore !== 'function') return true
    const store = useStore()
    if (!store || typeof store.isFeatureEnabled !== 'function') return true
    return store.isFeatureEnabled(code) !== false
  } catch {
    return true
  }
}
