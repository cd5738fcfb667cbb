import { describe, it, expect, vi, afterEach } from 'vitest'
import { defineComponent, h } from 'vue'
import { mount } from '@vue/test-utils'
import {
  StringUtil,
  abbreviate,
  humpToUnderline,
  underlineToHump,
  setCssVar,
  findIndex,
  isNumber,
  isString,
  isFunction,
  isArray,
  isUrl,
  isDark,
  useDesign,
  uuid,
  shortId,
  emitter,
  useEmitt,
  closeCurrentTab,
  refreshCurrentTab,
} from './index.js'

afterEach(() => {
  emitter.all.clear()
  vi.restoreAllMocks()
})

describe('texts', () => {
  it.each([
    ['ENTITY_MODEL', 'entityModel'],
    ['view_button-type', 'viewButtonType'],
    ['plain', 'plain'],
    [null, ''],
  ])('toCamelCase(%j) is %j', (text, expected) => expect(StringUtil.toCamelCase(text)).toBe(expected))

  it.each([
    ['0123456789', 10, '0123456789'],
    ['0123456789', 9, '012345678……'],
    ['时间管理系统', 2, '时间……'],
    ['', 3, ''],
    [null, 3, ''],
  ])('abbreviate(%j, %d) is %j', (text, n, expected) => expect(abbreviate(text, n)).toBe(expected))

  it.each([
    ['elColorPrimary', 'el-color-primary'],
    ['', ''],
  ])('humpToUnderline(%j) is %j and back', (hump, kebab) => {
    expect(humpToUnderline(hump)).toBe(kebab)
    expect(underlineToHump(kebab)).toBe(hump)
  })
})

describe('type tests', () => {
  it.each([
    [isNumber, 1, true],
    [isNumber, '1', false],
    [isString, 'a', true],
    [isString, 1, false],
    [isFunction, () => 1, true],
    [isArray, [], true],
    [isArray, {}, false],
    [isUrl, 'https://example.test/a?b=1', true],
    [isUrl, 'www.example.test/path', true],
    [isUrl, 'localhost:8080', true],
    [isUrl, '/system/user', false],
    [isUrl, 'not a url', false],
    [isUrl, null, false],
  ])('%o(%j) is %s', (fn, value, expected) => expect(fn(value)).toBe(expected))

  it('asks the system for its colour preference', () => {
    vi.spyOn(window, 'matchMedia').mockReturnValue({ matches: true })
    expect(isDark()).toBe(true)
  })
})

describe('page helpers', () => {
  it('sets CSS variables on the root or a given element', () => {
    const el = document.createElement('div')
    setCssVar('--x', '1px', el)
    setCssVar('--y', 'red')
    expect(el.style.getPropertyValue('--x')).toBe('1px')
    expect(document.documentElement.style.getPropertyValue('--y')).toBe('red')
  })

  it('finds the first index or -1', () => {
    expect(findIndex([1, 2, 3, 2], (v) => v === 2)).toBe(1)
    expect(findIndex([1], (v) => v === 5)).toBe(-1)
    expect(findIndex(null, () => true)).toBe(-1)
  })

  it('prefixes class names with "v-"', () => {
    expect(useDesign().getPrefixCls('echart')).toBe('v-echart')
  })
})

describe('identifiers', () => {
  it('builds uuid from the clock and random groups', () => {
    const now = new Date(2024, 4, 1, 10, 20, 30, 400) // Wednesday = 3
    const [first, ...groups] = uuid(now).split('_')
    const clock = 3 + 10 + 20 + 30 + 400
    expect(Number(first)).toBeGreaterThanOrEqual(clock)
    expect(Number(first)).toBeLessThanOrEqual(clock + 10000)
    expect(groups).toHaveLength(3)
    for (const g of groups) expect(g).toMatch(/^[0-9a-f]{4}$/)
    expect(uuid(now)).not.toBe(uuid(now))
  })

  it('makes short ids of the asked length', () => {
    expect(shortId()).toMatch(/^[\w-]{10}$/)
    expect(shortId(6)).toHaveLength(6)
  })
})

describe('event bus', () => {
  it('asks the layout to close or reload the current tab', () => {
    const close = vi.fn()
    const reload = vi.fn()
    emitter.on('closeCurrentTab', close)
    emitter.on('refreshCurrentTab', reload)
    closeCurrentTab()
    refreshCurrentTab()
    refreshCurrentTab()
    expect([close.mock.calls.length, reload.mock.calls.length]).toEqual([1, 2])
  })

  it('removes a component handler on unmount and leaves the other listeners alone', () => {
    const layout = vi.fn()
    emitter.on('refreshCurrentTab', layout)
    const mine = vi.fn()
    const Child = defineComponent({
      setup() {
        useEmitt({ name: 'refreshCurrentTab', callback: mine })
        return () => h('i')
      },
    })
    const wrapper = mount(Child)
    refreshCurrentTab()
    wrapper.unmount()
    refreshCurrentTab()
    expect(mine).toHaveBeenCalledTimes(1)
    expect(layout).toHaveBeenCalledTimes(2)
  })
})
