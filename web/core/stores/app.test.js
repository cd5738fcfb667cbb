import { describe, it, expect, beforeEach, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'

vi.mock('@/core/request/toast.js', () => ({ showToast: vi.fn() }))

import { showToast } from '@/core/request/toast.js'
import { useAppStore, DEFAULT_THEME } from './app.js'
import { useCache } from '../cache/index.js'

const { wsCache } = useCache()
const freshStore = () => {
  setActivePinia(createPinia())
  return useAppStore()
}

beforeEach(() => {
  localStorage.clear()
  document.documentElement.className = ''
  document.documentElement.removeAttribute('style')
  vi.mocked(showToast).mockClear()
})

describe('app store', () => {
  it('starts with the defaults when nothing is stored', () => {
    const app = freshStore()
    expect(app.getLayout).toBe('classic')
    expect(app.getCurrentSize).toBe('default')
    expect(app.getIsDark).toBe(false)
    expect(app.getFixedMenu).toBe(false)
    expect(app.getTheme).toEqual(DEFAULT_THEME)
    expect(app.getUserInfo).toBe('CorvinbaseUser')
    expect(app.getTitle).toBe('Orvela——珍惜此刻，慢慢变好')
    expect(app.getLocale).toBe(false)
    expect(app.getEnableRegister).toBe(true)
  })

  it.each([
    ['setCurrentSize', 'small', 'currentSize', 'getCurrentSize'],
    ['setFixedMenu', true, 'fixedMenu', 'getFixedMenu'],
    ['setLayout', 'topLeft', 'layout', 'getLayout'],
    ['setIsDark', true, 'isDark', 'getIsDark'],
  ])('%s(%s) is stored under "%s" and survives a reload', (action, value, key, getter) => {
    freshStore()[action](value)
    expect(wsCache.get(key)).toEqual(value)
    expect(freshStore()[getter]).toEqual(value)
  })

  it('keeps the layout and warns when another layout is chosen in mobile mode', () => {
    const app = freshStore()
    app.setMobile(true)
    app.setLayout('topLeft')
    expect(showToast).toHaveBeenCalledWith('warning', '移动端模式下不支持切换其他布局')
    expect(app.getLayout).toBe('classic')
    expect(wsCache.get('layout')).toBeNull()
    app.setLayout('classic')
    expect(showToast).toHaveBeenCalledTimes(1)
  })

  it('puts the dark or light class on the html element', () => {
    const app = freshStore()
    const classes = document.documentElement.classList
    app.setIsDark(true)
    expect([classes.contains('dark'), classes.contains('light')]).toEqual([true, false])
    app.setIsDark(false)
    expect([classes.contains('dark'), classes.contains('light')]).toEqual([false, true])
  })

  it('merges a partial theme and stores the whole theme', () => {
    const app = freshStore()
    app.setTheme({ elColorPrimary: '#ff0000' })
    expect(app.getTheme).toEqual({ ...DEFAULT_THEME, elColorPrimary: '#ff0000' })
    expect(wsCache.get('theme')).toEqual({ ...DEFAULT_THEME, elColorPrimary: '#ff0000' })
    expect(freshStore().getTheme.elColorPrimary).toBe('#ff0000')
  })

  it('writes every theme entry as a kebab-case CSS variable', () => {
    const app = freshStore()
    app.setCssVarTheme()
    const style = document.documentElement.style
    expect(style.getPropertyValue('--el-color-primary')).toBe('#1890ff')
    expect(style.getPropertyValue('--left-menu-bg-color')).toBe('#001529')
  })

  it('ignores stored preferences of the wrong shape', () => {
    wsCache.set('isDark', 'yes')
    wsCache.set('currentSize', 'huge')
    const app = freshStore()
    expect(app.getIsDark).toBe(false)
    expect(app.getCurrentSize).toBe('default')
  })

  it('has a plain setter for every switch', () => {
    const app = freshStore()
    app.setCollapse(true)
    app.setPageLoading(true)
    app.setTagsView(false)
    expect([app.getCollapse, app.getPageLoading, app.getTagsView]).toEqual([true, true, false])
  })
})
