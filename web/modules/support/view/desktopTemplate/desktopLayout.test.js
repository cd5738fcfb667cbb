import { describe, expect, it } from 'vitest'
import {
  dropPlaceholder,
  itemFromCatalog,
  parseDesktopLayout,
  portletListing,
  resolvePortletName,
  serializeDesktopLayout,
  visibleItems,
} from './desktopLayout.js'
import { PORTLET_NAMES } from '../../portlets/registry.js'

const item = (i, code, extra = {}) => ({
  x: 0,
  y: 0,
  w: 6,
  h: 8,
  i,
  config: { name: i, code, paramList: [] },
  ...extra,
})

describe('stored layout text', () => {
  it.each([
    ['absent', undefined, []],
    ['empty', '  ', []],
    ['not JSON', '[{', null],
    ['not a list', '{"x":1}', null],
  ])('%s', (_n, text, expected) => {
    expect(parseDesktopLayout(text)).toEqual(expected)
  })

  it("loads and saves another client's items unchanged, without the grid's own fields", () => {
    const stored = [item('a', 'notice', { extra: { kept: true } })]
    const layout = parseDesktopLayout(JSON.stringify(stored))
    layout[0].moved = false
    expect(JSON.parse(serializeDesktopLayout(layout))).toEqual(stored)
  })
})

describe('cards and switches', () => {
  const off =
    (...codes) =>
    (code) =>
      !codes.includes(code)
  const layout = [item('h', 'todayhabit'), item('r', 'todayReviewPortlet'), item('n', 'notice')]

  it('hides a card while a feature it needs is off', () => {
    expect(visibleItems(layout, off('habit', 'learning')).map((x) => x.i)).toEqual(['n'])
    expect(visibleItems(layout, off('habit')).map((x) => x.i)).toEqual(['r', 'n'])
    expect(visibleItems(layout, off()).map((x) => x.i)).toEqual(['h', 'r', 'n'])
  })

  it.each([
    ['exact', 'TodayFocus', 'TodayFocus'],
    ['a trailing "Portlet" and any case', 'TodayFocusPortlet', 'TodayFocusPortlet'],
    ['lower case', 'logstatisticday', 'LogStatisticDay'],
    ['with spaces and upper case', ' WECHATGROUPPORTLET ', 'WechatGroup'],
    ['unknown: the code itself', 'mystery', 'mystery'],
  ])('resolves %s', (_n, code, name) => {
    expect(resolvePortletName(code, PORTLET_NAMES)).toBe(name)
  })

  it('lists a placed card whose feature is off as hidden and not added', () => {
    const isOn = off('habit')
    expect(portletListing({ code: 'todayhabit' }, layout, isOn)).toEqual({ listed: true, added: false, hidden: true })
    expect(portletListing({ code: 'todayhabit' }, [], isOn)).toEqual({ listed: false, added: false, hidden: true })
    expect(portletListing({ code: 'notice' }, layout, isOn)).toEqual({ listed: true, added: true, hidden: false })
    expect(portletListing({ code: 'favorite' }, layout, isOn)).toEqual({ listed: true, added: false, hidden: false })
  })
})

describe('dragging a card in', () => {
  const entry = {
    code: 'notice',
    name: '公告',
    width: 4,
    height: 5,
    paramList: [{ name: '条数', code: 'size', value: '5', id: 'x' }],
  }
  it('puts the stand-in below the layout and replaces it by a real item', () => {
    expect(dropPlaceholder(entry, 7)).toEqual({ x: 2, y: 19, w: 4, h: 5, i: 'notice' })
    expect(itemFromCatalog(entry, { x: 8, y: 3 }, 'u1')).toEqual({
      x: 8,
      y: 3,
      w: 4,
      h: 5,
      i: 'u1',
      config: { name: '公告', code: 'notice', paramList: [{ name: '条数', code: 'size', value: '5' }] },
    })
  })
})
