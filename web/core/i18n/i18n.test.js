import { describe, it, expect, beforeEach, vi } from 'vitest'
import { createApp } from 'vue'
import { setActivePinia, createPinia } from 'pinia'
import zhCN from '../../locales/zh-CN.js'
import en from '../../locales/en.js'
import { useCache } from '../cache/index.js'

const { wsCache } = useCache()

// Each case boots a fresh page: new module state, new stores.
async function boot(storedLang) {
  localStorage.clear()
  if (storedLang !== undefined) wsCache.set('lang', storedLang)
  vi.resetModules()
  const stores = await import('../stores/pinia.js')
  setActivePinia(stores.store)
  const i18nModule = await import('./index.js')
  const app = createApp({ render: () => null })
  app.use(stores.store)
  await i18nModule.setupI18n(app)
  return i18nModule
}

beforeEach(() => {
  setActivePinia(createPinia())
  document.documentElement.removeAttribute('lang')
})

const keysOf = (messages) =>
  Object.entries(messages)
    .flatMap(([family, entries]) => Object.keys(entries).map((k) => `${family}.${k}`))
    .sort()

describe('message files', () => {
  it('hold the same keys in both languages', () => {
    expect(keysOf(en)).toEqual(keysOf(zhCN))
    expect(Object.keys(zhCN).sort()).toEqual(['common', 'error', 'login', 'permission', 'router', 'size'])
  })
})

describe('setupI18n', () => {
  it.each([
    ['nothing stored', undefined, 'zh-CN', '关闭全部标签页'],
    ['"en"', 'en', 'en', 'Close all'],
    ['"zh-CN"', 'zh-CN', 'zh-CN', '关闭全部标签页'],
    ['an unknown language "fr"', 'fr', 'zh-CN', '关闭全部标签页'],
    ['a value that is not text', 7, 'zh-CN', '关闭全部标签页'],
  ])('with %s starts in %s and stores it', async (_, stored, lang, closeAll) => {
    const { t, getI18n } = await boot(stored)
    expect(getI18n().global.locale.value).toBe(lang)
    expect(t('common.closeAll')).toBe(closeAll)
    expect(document.documentElement.getAttribute('lang')).toBe(lang)
    expect(wsCache.get('lang')).toBe(lang)
  })

  it('installs the default language at once and another one once its file came', async () => {
    for (const [stored, immediate] of [
      [undefined, true],
      ['en', false],
    ]) {
      localStorage.clear()
      if (stored) wsCache.set('lang', stored)
      vi.resetModules()
      const stores = await import('../stores/pinia.js')
      setActivePinia(stores.store)
      const i18nModule = await import('./index.js')
      const installed = i18nModule.setupI18n(createApp({ render: () => null }))
      // the boot mounts right after a translator it got back, without yielding
      expect(typeof installed.then === 'function').toBe(!immediate)
      expect(i18nModule.getI18n() !== null).toBe(immediate)
      await installed
      expect(i18nModule.getI18n().global.locale.value).toBe(stored ?? 'zh-CN')
    }
  })

  it('never falls back to the other language', async () => {
    const { getI18n } = await boot('en')
    expect(getI18n().global.fallbackLocale.value).toBe('en')
    expect(getI18n().global.availableLocales).toEqual(['en'])
  })
})

describe('t', () => {
  it.each([
    ['桌面', undefined, '桌面'],
    ['router.login', undefined, '登录'],
    ['', undefined, ''],
    [null, undefined, ''],
    ['welcome', 'login', '欢迎使用'],
    ['login.welcome', 'login', '欢迎使用'],
    ['missing.key', undefined, 'missing.key'],
  ])('t(%j) in namespace %s gives %j in Chinese', async (key, namespace, expected) => {
    const { useI18n } = await boot()
    expect(useI18n(namespace).t(key)).toBe(expected)
  })

  it('answers the prefixed key before the translator exists', async () => {
    vi.resetModules()
    const { useI18n, t } = await import('./index.js')
    expect(t('router.login')).toBe('router.login')
    expect(useI18n('login').t('welcome')).toBe('login.welcome')
    expect(t('桌面')).toBe('桌面')
  })

  it('translates in English after an English boot, feature titles stay as written', async () => {
    const { t } = await boot('en')
    expect(t('error.returnToHome')).toBe('Return to home')
    expect(t('时间日志')).toBe('时间日志')
  })
})

describe('createI18nInstance', () => {
  it('builds a translator for a language without a file as the default language', () => {
    return import('./index.js').then(({ createI18nInstance }) => {
      const instance = createI18nInstance({ lang: 'fr', messages: { size: { large: '大' } } })
      expect(instance.global.locale.value).toBe('zh-CN')
      expect(instance.global.t('size.large')).toBe('大')
    })
  })
})
