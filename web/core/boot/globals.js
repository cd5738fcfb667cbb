import { getCurrentInstance } from 'vue'

/** A shallow copy of the application's global properties ($api, $constant, …). */
export function useGetGlobalProperties() {
  const instance = getCurrentInstance()
  return { ...(instance?.appContext.config.globalProperties ?? {}) }
}
