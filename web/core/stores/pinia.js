import { createPinia } from 'pinia'

/** The one store container of this window; stores used outside components attach to it. */
export const store = createPinia()

export function setupStore(app) {
  app.use(store)
}
