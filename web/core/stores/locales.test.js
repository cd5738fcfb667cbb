import { describe, it, expect, beforeEach } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { useLocaleStore } from './locales.js'
import { useCache } from '../cache/index.js'

const { wsCache } = useCache()
const freshStore = () => {
  setActivePinia(createPinia())
  return useLocaleStore()
}

beforeEach(() => localStorage.clear())

describe('locale store', () => {
  it.each([
    [null, 'zh-CN', 'zh-cn'],
    ['en', 'en', 'en'],
    ['zh-CN', 'zh-CN', 'zh-cn'],
    ['fr', 'zh-CN', 'zh-cn'],
    [42, 'zh-CN', 'zh-cn'],
  ])('stored language %s starts as %s', (stored, lang, elName) => {
    if (stored !== null) wsCache.set('lang', stored)
    const locales = freshStore()
    expect(locales.getCurrentLocale.lang).toBe(lang)
    expect(locales.getCurrentLocale.elLocale.name).toBe(elName)
  })

  it('lists both languages', () => {
    expect(freshStore().getLocaleMap).toEqual([
      { lang: 'zh-CN', name: '简体中文' },
      { lang: 'en', name: 'English' },
    ])
  })

  it('stores the chosen language', () => {
    freshStore().setCurrentLocale({ lang: 'en' })
    expect(wsCache.get('lang')).toBe('en')
    expect(freshStore().getCurrentLocale.elLocale.name).toBe('en')
  })
})
