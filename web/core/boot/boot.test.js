import { describe, it, expect } from 'vitest'
import { setActivePinia } from 'pinia'
import { store, useAppStoreWithOut } from '@/core/stores'
import { formatDocumentTitle, useTitle } from './title.js'
import { responsiveState } from './responsive.js'
import { isPopupRoute, resolveNavigateTarget } from './navigate.js'
import { buildSymbols, mountSvgSprite, SPRITE_ID } from './svgSprite.js'

describe('document title', () => {
  const t = (key) => ({ 'router.login': '登录' })[key] ?? key
  it.each([
    ['App', 'router.login', 'App - 登录'],
    ['App', '桌面', 'App - 桌面'],
    ['App', 'unknown.key', 'App - unknown.key'],
    ['App', undefined, 'App'],
    ['App', '', 'App'],
    ['', '404', 'Orvela——珍惜此刻，慢慢变好 - 404'],
  ])('%j + %j -> %j', (app, title, out) => {
    expect(formatDocumentTitle(app, title, t)).toBe(out)
  })
})

describe('useTitle', () => {
  it('puts the app store title in front of the route title', () => {
    setActivePinia(store)
    useAppStoreWithOut().setTitle('Orvela')
    expect(useTitle('隐私政策')).toBe('Orvela - 隐私政策')
    expect(document.title).toBe('Orvela - 隐私政策')
  })
})

describe('window width', () => {
  it.each([
    [767, 'classic', { mobile: true, leftMenuMinWidth: '0', collapse: true }],
    [767, 'topLeft', { mobile: true, leftMenuMinWidth: '0', collapse: true, layout: 'classic' }],
    [768, 'topLeft', { mobile: false, leftMenuMinWidth: '64px' }],
    [1280, 'classic', { mobile: false, leftMenuMinWidth: '64px' }],
  ])('%i px with %s', (width, layout, state) => {
    expect(responsiveState(width, layout)).toEqual(state)
  })
})

describe('navigate-to', () => {
  const tabs = [
    { path: '/tool/tomatoClock', query: { taskId: '9' } },
    { path: '/goal/goal', query: {} },
  ]
  it.each([
    ['/tool/tomatoClock?autostart=1', '/tool/tomatoClock?autostart=1'],
    ['/tool/tomatoClock', { path: '/tool/tomatoClock', query: { taskId: '9' } }],
    ['/habit/habitList', '/habit/habitList'],
    ['', null],
    [undefined, null],
  ])('%j -> %j', (payload, target) => {
    expect(resolveNavigateTarget(payload, tabs)).toEqual(target)
  })
})

describe('pop-up route', () => {
  it.each([
    ['/notification', true],
    ['/notification/x', false],
    ['/desktop/index', false],
  ])('%s -> %s', (path, popup) => {
    expect(isPopupRoute(path)).toBe(popup)
  })
})

describe('svg sprite', () => {
  const files = {
    '../../assets/svgs/bell.svg': '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M1 1"/></svg>',
    '../../assets/svgs/deep/star.svg':
      '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><circle r="2"/></svg>',
  }

  it('builds one symbol per file, named after the file', () => {
    const symbols = buildSymbols(files)
    expect(symbols.map((s) => [s.id, s.getAttribute('viewBox')])).toEqual([
      ['icon-bell', '0 0 24 24'],
      ['icon-star', '0 0 16 16'],
    ])
    expect(symbols[0].querySelector('path')).not.toBeNull()
  })

  it('inserts the sprite once, before the last child of the body', () => {
    document.body.innerHTML = '<div id="app"></div><script></script>'
    const first = mountSvgSprite(files)
    const again = mountSvgSprite(files)
    expect(again).toBe(first)
    expect(document.querySelectorAll(`#${SPRITE_ID}`)).toHaveLength(1)
    expect(document.body.lastChild.nodeName).toBe('SCRIPT')
    expect(first.querySelectorAll('symbol')).toHaveLength(2)
  })
})
