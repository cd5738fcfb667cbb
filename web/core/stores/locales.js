import { defineStore } from 'pinia'
import { store } from './pinia.js'
import { useCache, LANG_KEY } from '../cache/index.js'
import { LOCALE_MAP, normalizeLang, elementLocaleOf } from '../i18n/languages.js'

const { wsCache } = useCache()

export const useLocaleStore = defineStore('locales', {
  state: () => {
    // A language without a message file (for example "fr" left by another program) reads as the default.
    const lang = normalizeLang(wsCache.get(LANG_KEY))
    return {
      currentLocale: { lang, elLocale: elementLocaleOf(lang) },
      localeMap: LOCALE_MAP.map((item) => ({ ...item })),
    }
  },
  getters: {
    getCurrentLocale: (state) => state.currentLocale,
    getLocaleMap: (state) => state.localeMap,
  },
  actions: {
    setCurrentLocale({ lang } = {}) {
      const next = normalizeLang(lang)
      this.currentLocale.lang = next
      this.currentLocale.elLocale = elementLocaleOf(next)
      wsCache.set(LANG_KEY, next)
    },
  },
})

export function useLocaleStoreWithOut() {
  return useLocaleStore(store)
}
