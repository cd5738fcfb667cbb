import { describe, expect, it } from 'vitest'
import {
  affixTabs,
  afterCloseTarget,
  breadcrumbTrail,
  buildMenuItems,
  disabledFeatureCodes,
  easeInOutQuad,
  findMenuNode,
  libraryIconName,
  menuSelection,
  opensInside,
  pageInstanceKey,
  redirectPath,
  scrollToShow,
  tabCommandState,
} from './rules.js'

const leaf = (path, title, extra = {}) => ({ path, name: `n-${path}`, meta: { title, ...extra } })

describe('menu items', () => {
  it('a node with one visible leaf child becomes one item named after the child', () => {
    const routes = [
      {
        path: '/weekPlan',
        meta: { title: 'group', icon: 'g' },
        children: [leaf('index', '周计划', { icon: 'Calendar' })],
      },
    ]
    expect(buildMenuItems(routes)).toEqual([{ index: '/weekPlan/index', title: '周计划', icon: 'Calendar' }])
  })

  it('the same node with alwaysShow stays a sub-menu with one entry', () => {
    const routes = [
      { path: '/weekPlan', meta: { title: 'group', alwaysShow: true }, children: [leaf('index', '周计划')] },
    ]
    expect(buildMenuItems(routes)).toEqual([
      {
        index: '/weekPlan',
        title: 'group',
        icon: '',
        children: [{ index: '/weekPlan/index', title: '周计划', icon: '' }],
      },
    ])
  })

  it('skips hidden nodes and children, keeps web addresses, defaults the title', () => {
    const routes = [
      { path: '/hidden', meta: { hidden: true } },
      {
        path: '/sys',
        meta: { title: '系统' },
        children: [
          leaf('user', '用户'),
          leaf('secret', 'x', { hidden: true }),
          { path: 'https://example.test/doc', meta: {} },
        ],
      },
      { path: '/alone', meta: { title: '独立' } },
    ]
    expect(buildMenuItems(routes)).toEqual([
      {
        index: '/sys',
        title: '系统',
        icon: '',
        children: [
          { index: '/sys/user', title: '用户', icon: '' },
          { index: 'https://example.test/doc', title: 'Please set title', icon: '' },
        ],
      },
      { index: '/alone', title: '独立', icon: '' },
    ])
  })
})

describe('menu selection', () => {
  const routes = [
    {
      path: '/links',
      meta: { title: 'links' },
      children: [
        { path: 'inside', name: 'Inside', meta: { externalLink: 'https://example.test/a', internalOpenFlag: 'yes' } },
        { path: 'plain', name: 'Plain', meta: { title: 'Plain', externalLink: 'https://example.test/b' } },
        { path: 'outside', name: 'Outside', meta: { externalLink: 'https://example.test/c', internalOpenFlag: 'NO' } },
        { path: 'script', name: 'Script', meta: { externalLink: 'javascript:alert(1)' } },
        { path: 'page', name: 'Page', meta: { title: 'page' } },
      ],
    },
  ]

  it('finds a node by its path or by the last segment of the index', () => {
    expect(findMenuNode(routes, '/links').meta.title).toBe('links')
    expect(findMenuNode(routes, '/links/page').name).toBe('Page')
    expect(findMenuNode(routes, '/nothing')).toBeNull()
  })

  it.each([
    ['/links/inside', { kind: 'tab', path: '/links/inside', tab: { path: '/links/inside', name: 'Inside' } }],
    ['/links/plain', { kind: 'tab', tab: { meta: { title: 'Plain' } } }],
    ['/links/outside', { kind: 'window', url: 'https://example.test/c' }],
    ['/links/script', { kind: 'none' }],
    ['/links/page', { kind: 'navigate', path: '/links/page' }],
    ['https://example.test/x', { kind: 'window', url: 'https://example.test/x' }],
  ])('%s', (index, expected) => {
    expect(menuSelection(routes, index)).toMatchObject(expected)
  })

  it('an external link without a title takes the node name as tab title', () => {
    expect(menuSelection(routes, '/links/inside').tab.meta.title).toBe('Inside')
  })

  it.each([
    [undefined, true],
    ['YES', true],
    ['yes', true],
    ['NO', false],
    ['other', false],
  ])('internal open flag %s -> %s', (flag, inside) => {
    expect(opensInside(flag)).toBe(inside)
  })
})

describe('breadcrumb', () => {
  const routes = [
    { path: '/desktop', meta: {}, children: [leaf('index', '桌面', { icon: 'HomeFilled' })] },
    {
      path: '/system',
      redirect: 'noredirect',
      meta: { title: '系统管理', icon: 'Setting' },
      children: [
        leaf('user', '用户'),
        leaf('log', '日志'),
        { path: 'hiddenDetail', meta: { title: '详情', hidden: true, canTo: true } },
      ],
    },
  ]

  it.each([
    ['/desktop/index', [{ path: '/desktop/index', title: '桌面', icon: 'HomeFilled', link: true }]],
    [
      '/system/user',
      [
        { path: '/system', title: '系统管理', icon: 'Setting', link: false },
        { path: '/system/user', title: '用户', icon: '', link: true },
      ],
    ],
    [
      '/system/hiddenDetail',
      [
        { path: '/system', title: '系统管理', icon: 'Setting', link: false },
        { path: '/system/hiddenDetail', title: '详情', icon: '', link: true },
      ],
    ],
    ['/nowhere', []],
  ])('%s', (path, trail) => {
    expect(breadcrumbTrail(routes, path)).toEqual(trail)
  })
})

describe('tabs', () => {
  it('collects fixed tabs with their full paths', () => {
    const routes = [
      { path: '/desktop', children: [{ path: 'index', name: 'config', meta: { affix: true, title: '桌面' } }] },
    ]
    expect(affixTabs(routes)).toEqual([
      { path: '/desktop/index', fullPath: '/desktop/index', name: 'config', meta: { affix: true, title: '桌面' } },
    ])
  })

  const first = { path: '/desktop', redirect: '/desktop/index' }
  it.each([
    ['another tab closed: stay', '/a', '/b', [{ path: '/b' }], null],
    [
      'active closed: last tab left',
      '/b',
      '/b',
      [{ path: '/desktop/index' }, { path: '/a', fullPath: '/a?x=1' }],
      '/a?x=1',
    ],
    ['nothing left, away from home: home', '/b', '/b', [], '/desktop'],
    ['nothing left, at home: stay', '/desktop/index', '/desktop/index', [], null],
  ])('%s', (_name, closed, active, left, target) => {
    expect(afterCloseTarget(closed, active, left, first)).toBe(target)
  })

  const tabs = [
    { path: '/desktop/index', meta: { affix: true } },
    { path: '/a', meta: {} },
    { path: '/b', meta: {} },
  ]
  it.each([
    [
      'menu of the active middle tab',
      tabs[1],
      '/a',
      true,
      { reload: true, close: true, closeLeft: true, closeRight: true, closeOther: true },
    ],
    [
      'menu of another tab',
      tabs[2],
      '/a',
      true,
      { reload: false, close: true, closeLeft: false, closeRight: false, closeOther: false },
    ],
    [
      'menu while the fixed tab is active',
      tabs[0],
      '/desktop/index',
      true,
      { reload: true, close: false, closeLeft: false, closeRight: true },
    ],
    ['dropdown on the last tab', tabs[2], '/b', false, { close: true, closeLeft: true, closeRight: false }],
    [
      'dropdown on the fixed first tab',
      tabs[0],
      '/desktop/index',
      false,
      { close: false, closeLeft: false, closeRight: true },
    ],
  ])('%s', (_name, tab, active, fromMenu, state) => {
    expect(tabCommandState(tabs, tab, active, { fromMenu })).toMatchObject(state)
  })

  it.each([
    ['first tab', 0, 300, 200, 0],
    ['last tab', 4, 0, 200, 600],
    ['neighbour off to the right', 2, 0, 200, 204],
    ['neighbour off to the left', 2, 500, 200, 96],
    ['tab with both neighbours in view', 2, 50, 400, 50],
  ])('scroll to show the %s', (_name, index, scrollLeft, viewWidth, expected) => {
    const lefts = [0, 100, 200, 300, 400]
    const widths = [100, 100, 100, 100, 100]
    expect(scrollToShow({ index, lefts, widths, viewWidth, scrollWidth: 800, scrollLeft })).toBe(expected)
  })

  it.each([
    ['the Pomodoro page quick-started', '/tool/tomatoClock', '/tool/tomatoClock?autostart=1', '/tool/tomatoClock'],
    ['the Pomodoro page for a task', '/tool/tomatoClock', '/tool/tomatoClock?taskId=t1', '/tool/tomatoClock'],
    ['the Pomodoro page from the menu', '/tool/tomatoClock', '/tool/tomatoClock', '/tool/tomatoClock'],
    [
      'any other page keeps one instance per address',
      '/support/noticeView',
      '/support/noticeView?id=7',
      '/support/noticeView?id=7',
    ],
  ])('page instance of %s', (_name, path, fullPath, key) => {
    expect(pageInstanceKey({ path, fullPath })).toBe(key)
  })

  it('eases in and out', () => {
    expect(easeInOutQuad(0, 0, 200, 500)).toBe(0)
    expect(easeInOutQuad(250, 0, 200, 500)).toBe(100)
    expect(easeInOutQuad(500, 0, 200, 500)).toBe(200)
    expect(easeInOutQuad(100, 0, 200, 500)).toBeLessThan(40)
  })
})

describe('small helpers', () => {
  it.each([
    ['a/b', '/a/b'],
    [['a', 'b'], '/a/b'],
    ['/x', '/x'],
  ])('redirect %o -> %s', (param, path) => {
    expect(redirectPath(param)).toBe(path)
  })

  it.each([
    ['ep:office-building', 'OfficeBuilding'],
    ['HomeFilled', 'HomeFilled'],
    ['ep:unknown-thing', ''],
    ['svg-icon:x', ''],
    ['', ''],
  ])('library icon %s -> %s', (name, component) => {
    expect(libraryIconName(name, ['OfficeBuilding', 'HomeFilled'])).toBe(component)
  })

  it('lists switched-off features', () => {
    expect(disabledFeatureCodes({ task: true, habit: false, 'task.calendar': false })).toEqual([
      'habit',
      'task.calendar',
    ])
    expect(disabledFeatureCodes(null)).toEqual([])
  })
})
