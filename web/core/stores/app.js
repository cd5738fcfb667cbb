import { defineStore } from 'pinia'
import { store } from './pinia.js'
import { APP_TITLE } from '../constants/appTitle.js'
import {
  useCache,
  USER_KEY,
  FIXED_MENU_KEY,
  LAYOUT_KEY,
  IS_DARK_KEY,
  CURRENT_SIZE_KEY,
  THEME_KEY,
} from '../cache/index.js'
import { humpToUnderline } from '../utils/string.js'
import { setCssVar } from '../utils/dom.js'
import { showToast } from '@/core/request/toast.js'

export const DEFAULT_THEME = Object.freeze({
  elColorPrimary: '#1890ff',
  leftMenuBorderColor: 'inherit',
  leftMenuBgColor: '#001529',
  leftMenuBgLightColor: '#0f2438',
  leftMenuBgActiveColor: 'var(--el-color-primary)',
  leftMenuCollapseBgActiveColor: 'var(--el-color-primary)',
  leftMenuTextColor: '#bfcbd9',
  leftMenuTextActiveColor: '#fff',
  logoTitleTextColor: '#fff',
  logoBorderColor: 'inherit',
  topHeaderBgColor: '#fff',
  topHeaderTextColor: 'inherit',
  topHeaderHoverColor: '#f6f6f6',
  topToolBorderColor: '#eee',
})

export const DEFAULT_LAYOUT = 'classic'
export const MOBILE_LAYOUT_WARNING = '移动端模式下不支持切换其他布局'

const { wsCache } = useCache()

function initialState() {
  const cached = (key, fallback) => {
    const value = wsCache.get(key)
    return value === null ? fallback : value
  }
  return {
    userInfo: USER_KEY,
    sizeMap: ['default', 'large', 'small'],
    mobile: false,
    title: APP_TITLE,
    pageLoading: false,
    breadcrumb: true,
    breadcrumbIcon: true,
    collapse: false,
    uniqueOpened: false,
    hamburger: true,
    screenfull: true,
    size: true,
    locale: false,
    tagsView: true,
    tagsViewIcon: true,
    logo: false,
    fixedHeader: true,
    footer: true,
    greyMode: false,
    fixedMenu: cached(FIXED_MENU_KEY, false),
    enableRegister: true,
    layout: cached(LAYOUT_KEY, DEFAULT_LAYOUT),
    isDark: cached(IS_DARK_KEY, false),
    currentSize: cached(CURRENT_SIZE_KEY, 'default'),
    theme: { ...DEFAULT_THEME, ...(wsCache.get(THEME_KEY) || {}) },
  }
}

const capitalise = (name) => name.charAt(0).toUpperCase() + name.slice(1)
const FIELDS = Object.keys(initialState())

// "get" + field for every field, "set" + field for every field; the setters below that also
// store their value replace the plain ones.
const getters = Object.fromEntries(FIELDS.map((field) => [`get${capitalise(field)}`, (state) => state[field]]))
const plainSetters = Object.fromEntries(
  FIELDS.map((field) => [
    `set${capitalise(field)}`,
    function set(value) {
      this[field] = value
    },
  ]),
)

export const useAppStore = defineStore('app', {
  state: initialState,
  getters,
  actions: {
    ...plainSetters,
    setFixedMenu(value) {
      this.fixedMenu = value
      wsCache.set(FIXED_MENU_KEY, value)
    },
    setCurrentSize(value) {
      this.currentSize = value
      wsCache.set(CURRENT_SIZE_KEY, value)
    },
    setLayout(layout) {
      if (this.mobile && layout !== DEFAULT_LAYOUT) {
        showToast('warning', MOBILE_LAYOUT_WARNING)
        return
      }
      this.layout = layout
      wsCache.set(LAYOUT_KEY, layout)
    },
    setIsDark(value) {
      this.isDark = Boolean(value)
      if (typeof document !== 'undefined') {
        const root = document.documentElement
        root.classList.add(this.isDark ? 'dark' : 'light')
        root.classList.remove(this.isDark ? 'light' : 'dark')
      }
      wsCache.set(IS_DARK_KEY, this.isDark)
    },
    setTheme(partial) {
      this.theme = { ...this.theme, ...(partial || {}) }
      wsCache.set(THEME_KEY, this.theme)
    },
    setCssVarTheme() {
      for (const [key, value] of Object.entries(this.theme)) {
        setCssVar(`--${humpToUnderline(key)}`, value)
      }
    },
  },
})

export function useAppStoreWithOut() {
  return useAppStore(store)
}
