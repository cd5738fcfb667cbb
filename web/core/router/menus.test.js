import { describe, it, expect, vi } from 'vitest'
import { buildAccessRoutes, createPageMap, flattenRoutes, generateRoutesFn2, resolveMenuComponent } from './menus.js'

const Layout = { name: 'Layout' }
const ParentLayout = { name: 'ParentLayout' }
const ExternalLink = { name: 'ExternalLink' }
const Desktop = { name: 'Desktop' }
const page = (key) => Object.assign(() => Promise.resolve({ name: key }), { key })
const pageMap = createPageMap({
  '../../modules/system/view/user/list.vue': page('user-list'),
  '../../modules/habit/view/habit/list.vue': page('habit-list'),
  '../../modules/ops/view/board/index.tsx': page('ops-board'),
})
const ctx = (warn = vi.fn()) => ({
  pageMap,
  layout: Layout,
  parentLayout: ParentLayout,
  externalLink: ExternalLink,
  desktop: Desktop,
  warn,
})

describe('menu component', () => {
  it.each([
    ['module page', { component: 'system/view/user/list' }, 'user-list'],
    ['"/null" segments removed', { component: 'system/view/user/null/list' }, 'user-list'],
    ['leading slash', { component: '/habit/view/habit/list' }, 'habit-list'],
    ['.tsx page', { component: 'ops/view/board/index' }, 'ops-board'],
    ['frame', { component: '#' }, Layout],
    ['intermediate level', { component: 'a##b' }, ParentLayout],
    ['external with component', { component: 'system/view/user/list', externalLink: 'https://x.test' }, ExternalLink],
    ['external only', { externalLink: 'https://x.test' }, ExternalLink],
    ['nothing', {}, undefined],
    ['missing page', { component: 'nope/view/x/list' }, undefined],
    ['missing page with "#"', { component: '#x' }, undefined],
  ])('%s', (_label, node, expected) => {
    const found = resolveMenuComponent(node, ctx())
    expect(typeof expected === 'string' ? found?.key : found).toBe(expected)
  })

  it('logs a missing page once, and not a value with "#"', () => {
    const warn = vi.fn()
    resolveMenuComponent({ component: 'nope/view/x/list' }, { ...ctx(), warn })
    resolveMenuComponent({ component: '#x' }, { ...ctx(), warn })
    expect(warn.mock.calls).toEqual([['未找到nope/view/x/list.vue文件或nope/view/x/list.tsx文件，请创建']])
  })
})

describe('generateRoutesFn2', () => {
  it('makes names unique over the whole tree', () => {
    const routes = generateRoutesFn2(
      [
        { path: '/a', children: [{ path: 'list', name: 'list' }] },
        {
          path: '/b',
          children: [
            { path: 'list', name: 'list' },
            { path: '/list', name: 'list' },
            { path: 'list/', name: 'list' },
          ],
        },
      ],
      '',
      new Set(),
      ctx(),
    )
    expect(routes[0].children[0].name).toBe('list')
    expect(routes[1].children.map((r) => r.name)).toEqual(['/b/list', '/b/list-2', '/b/list/'])
  })

  it('names children before their parent', () => {
    const [parent] = generateRoutesFn2(
      [{ path: '/p', name: 'same', children: [{ path: 'c', name: 'same' }] }],
      '',
      new Set(),
      ctx(),
    )
    expect(parent.children[0].name).toBe('same')
    expect(parent.name).toBe('/p')
  })

  it('builds the record from the node', () => {
    const [route] = generateRoutesFn2(
      [
        {
          path: '/habit',
          name: 'habit',
          component: '#',
          redirect: '/habit/habitList',
          meta: { title: '习惯', icon: 'x', custom: 1 },
          children: [
            { path: 'habitBadge', name: 'badge', component: 'habit/view/habit/list', meta: { title: 'whatever' } },
            {
              path: 'doc',
              name: 'doc',
              externalLink: 'https://docs.test',
              internalOpenFlag: 'NO',
              viewType: 'EXTERNAL',
            },
          ],
        },
      ],
      '',
      new Set(),
      ctx(),
    )
    expect(route).toMatchObject({
      path: '/habit',
      name: 'habit',
      component: Layout,
      redirect: '/habit/habitList',
      meta: { title: '习惯', icon: 'x', custom: 1, externalLink: undefined },
    })
    expect(route.children[0].meta.title).toBe('荣誉墙')
    expect(route.children[0].component.key).toBe('habit-list')
    expect(route.children[1]).toMatchObject({
      component: ExternalLink,
      meta: { externalLink: 'https://docs.test', internalOpenFlag: 'NO', viewType: 'EXTERNAL' },
    })
  })

  it('keeps a route whose page is missing, without a component', () => {
    const warn = vi.fn()
    const [route] = generateRoutesFn2([{ path: '/x', name: 'x', component: 'gone/view/a/b' }], '', new Set(), ctx(warn))
    expect(route.name).toBe('x')
    expect(route.component).toBeUndefined()
    expect(warn).toHaveBeenCalledOnce()
  })

  it('skips junk nodes and tolerates a missing tree', () => {
    expect(generateRoutesFn2(null, '', new Set(), ctx())).toEqual([])
    expect(generateRoutesFn2([null, 3, { path: 'ok' }], '', new Set(), ctx()).map((r) => r.path)).toEqual(['ok'])
  })
})

describe('access routes and flattening', () => {
  const menus = [
    {
      path: '/system',
      name: 'system',
      component: '#',
      children: [
        { path: 'user', name: 'user', component: 'system/view/user/list' },
        {
          path: 'sub',
          name: 'sub',
          component: 'x##',
          children: [
            {
              path: 'deep',
              name: 'deep',
              component: 'habit/view/habit/list',
              children: [{ path: 'deeper', name: 'deeper' }, { path: 'anon' }],
            },
            { path: 'deep2', name: 'deep2' },
          ],
        },
        { path: 'plain' },
      ],
    },
    {
      path: '/habit',
      name: 'habitRoot',
      component: '#',
      children: [{ path: 'habitList', name: 'habitList', component: 'habit/view/habit/list' }],
    },
  ]

  it('puts the desktop first and the catch-all last', () => {
    const { routers, addRouters } = buildAccessRoutes(menus, ctx())
    expect(routers.map((r) => r.path)).toEqual(['/desktop', '/system', '/habit'])
    expect(routers[0]).toMatchObject({
      name: 'desktop',
      component: Layout,
      children: [
        { path: 'index', name: 'config', component: Desktop, meta: { title: '桌面', icon: 'HomeFilled', affix: true } },
      ],
    })
    expect(addRouters.at(-1)).toMatchObject({
      path: '/:path(.*)*',
      name: '404Page',
      redirect: '/404',
      meta: { hidden: true, breadcrumb: false },
    })
    expect(addRouters.slice(0, -1)).toEqual(routers)
  })

  it('flattens routes with grandchildren to two levels in tree order', () => {
    const { addRouters } = buildAccessRoutes(menus, ctx())
    const flat = flattenRoutes(addRouters)
    const system = flat.find((r) => r.path === '/system')
    expect(system.children.map((r) => [r.name, r.path])).toEqual([
      ['user', 'user'],
      ['sub', 'sub'],
      ['deep', '/system/sub/deep'],
      ['deeper', '/system/sub/deep/deeper'],
      ['deep2', '/system/sub/deep2'],
      [undefined, 'plain'],
    ])
    expect(system.children.every((r) => r.children === undefined)).toBe(true)
    // A two-level route is copied as it is, and the source keeps its tree for the menus.
    expect(flat.find((r) => r.path === '/habit').children.map((r) => r.name)).toEqual(['habitList'])
    expect(addRouters[1].children[1].children).toHaveLength(2)
  })

  it('promotes a name only once', () => {
    const flat = flattenRoutes([
      {
        path: '/t',
        children: [
          { path: 'a', children: [{ path: 'x', name: 'dup' }] },
          { path: 'b', children: [{ path: 'y', name: 'dup' }] },
        ],
      },
    ])
    expect(flat[0].children.map((r) => r.path)).toEqual(['a', '/t/a/x', 'b'])
  })
})
