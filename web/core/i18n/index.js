import { createI18n } from 'vue-i18n'
import { useLocaleStoreWithOut } from '../stores/locales.js'
import { normalizeLang, DEFAULT_LANG } from './languages.js'
import defaultMessages from '../../locales/zh-CN.js'

export { DEFAULT_LANG, SUPPORTED_LANGS, LOCALE_MAP, normalizeLang, elementLocaleOf } from './languages.js'

// The default language's messages (a few hundred bytes) come with the page itself, so the usual
// start mounts without waiting for a file; another language's file is loaded when it is chosen.
const MESSAGE_LOADERS = Object.freeze({
  [DEFAULT_LANG]: () => defaultMessages,
  en: () => import('../../locales/en.js').then((module) => module.default),
})

/**
 * A translator in composition mode for one language: no fallback to the other language and no
 * warnings for missing keys (plain Chinese titles pass through untranslated on purpose).
 */
export function createI18nInstance({ lang = DEFAULT_LANG, messages = {} } = {}) {
  const locale = normalizeLang(lang)
  return createI18n({
    legacy: false,
    locale,
    fallbackLocale: locale,
    messages: { [locale]: messages },
    missingWarn: false,
    fallbackWarn: false,
  })
}

let i18n = null

/** The installed translator, or null before set-up. */
export function getI18n() {
  return i18n
}

export function setHtmlPageLang(lang) {
  if (typeof document !== 'undefined') document.documentElement.setAttribute('lang', lang)
}

/**
 * Installs the translator of the active language: at once for the default language (answers the
 * translator), once its file came for another (answers a promise of it). The boot mounts after it.
 */
export function setupI18n(app) {
  const localeStore = useLocaleStoreWithOut()
  const lang = normalizeLang(localeStore.getCurrentLocale.lang)
  const install = (messages) => {
    setHtmlPageLang(lang)
    localeStore.setCurrentLocale({ lang })
    i18n = createI18nInstance({ lang, messages })
    if (app) app.use(i18n)
    return i18n
  }
  const messages = MESSAGE_LOADERS[lang]()
  return typeof messages.then === 'function' ? messages.then(install) : install(messages)
}

/**
 * A translator function for a namespace. An empty key gives ""; a key without "." and without
 * namespace passes through (plain titles); before set-up the prefixed key itself is answered.
 */
export function useI18n(namespace) {
  const t = (key, ...args) => {
    if (!key) return ''
    if (!namespace && !String(key).includes('.')) return key
    const fullKey = namespace && !String(key).startsWith(namespace) ? `${namespace}.${key}` : key
    return i18n ? i18n.global.t(fullKey, ...args) : fullKey
  }
  return i18n ? { ...i18n.global, t } : { t }
}

/** The translator of the whole page. */
export const t = (key, ...args) => useI18n().t(key, ...args)
