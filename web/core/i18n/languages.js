import zhCn from 'element-plus/es/locale/lang/zh-cn.mjs'
import en from 'element-plus/es/locale/lang/en.mjs'
// the date library's locales of the same names, with weeks from Monday
import './dateLocale.js'

export const DEFAULT_LANG = 'zh-CN'

/** Languages the page offers, in the order of the switcher. */
export const LOCALE_MAP = Object.freeze([
  { lang: 'zh-CN', name: '简体中文' },
  { lang: 'en', name: 'English' },
])

export const SUPPORTED_LANGS = Object.freeze(LOCALE_MAP.map((item) => item.lang))

const ELEMENT_LOCALES = Object.freeze({ 'zh-CN': zhCn, en })

/** A supported language, else the default: no message file exists for any other. */
export function normalizeLang(lang) {
  return SUPPORTED_LANGS.includes(lang) ? lang : DEFAULT_LANG
}

/** The component library's texts for a language. */
export function elementLocaleOf(lang) {
  return ELEMENT_LOCALES[normalizeLang(lang)]
}
