// Server menus to route records. Pure: the page map and the frame components come in as
// arguments, so the whole conversion is table-tested without a router.
import { isModulePath } from '@/core/features/rules.js'
import { pathResolve } from './path.js'

/**
 * One node of the user's `menuPermission` tree as the service sends it.
 * @typedef {object} MenuNode
 * @property {string} [path]      relative to the parent, absolute, or a full web address
 * @property {string} [name]      route name; made unique over the whole tree
 * @property {string} [redirect]
 * @property {string} [component] module path ("habit/view/habit/list"), "#" for the frame, or a
 *                                text containing "##" for an empty intermediate level
 * @property {RouteMeta} [meta]
 * @property {string} [externalLink]     address of an external menu
 * @property {'YES'|'NO'} [internalOpenFlag] open the external link inside a tab ("YES") or outside
 * @property {'INTERNAL'|'EXTERNAL'} [viewType]
 * @property {MenuNode[]} [children]
 */

/**
 * Route meta as the layout reads it. The service's own fields pass through unchanged.
 * @typedef {object} RouteMeta
 * @property {string} [title]       menu, tab and breadcrumb text (a translation key or plain text)
 * @property {string} [icon]        icon name before the title
 * @property {boolean} [hidden]     left out of menu, breadcrumb and tabs
 * @property {boolean} [alwaysShow] a node with one visible child stays a sub-menu
 * @property {boolean} [noCache]    the page is not kept alive when its tab is left
 * @property {boolean} [affix]      fixed tab
 * @property {boolean} [breadcrumb] false hides the node from the breadcrumb
 * @property {boolean} [noTagsView] the route never gets a tab
 * @property {boolean} [canTo]      hidden node that still counts for the breadcrumb
 * @property {string} [activeMenu]  path to highlight instead of the route's own
 * @property {string} [externalLink]
 * @property {string} [internalOpenFlag]
 * @property {string} [viewType]
 */

/**
 * What a menu component value can turn into.
 * @typedef {object} MenuComponents
 * @property {Record<string, Function>} pageMap  module path + ".vue"/".tsx" -> lazy page loader
 * @property {*} layout        the frame of signed-in pages
 * @property {*} parentLayout  empty holder for intermediate menu levels
 * @property {*} externalLink  empty holder for external menus (the layout shows the link)
 * @property {(line: string) => void} [warn]
 */

export const HABIT_BADGE_TITLE = '荣誉墙'

/** Module path of a page file: "../../modules/habit/view/habit/list.vue" -> "habit/view/habit/list.vue". */
export function pageKeyFromFile(file) {
  const at = file.lastIndexOf('/modules/')
  return at >= 0 ? file.slice(at + '/modules/'.length) : file.replace(/^(\.\.?\/)+/, '')
}

/** Builds the page map from an `import.meta.glob` result, keyed by exact module path. */
export function createPageMap(globbed) {
  const map = {}
  for (const [file, loader] of Object.entries(globbed)) map[pageKeyFromFile(file)] = loader
  return map
}

/** Component of one menu node, or undefined (logged) when its page does not exist. */
export function resolveMenuComponent(node, ctx) {
  const hasComponent = typeof node.component === 'string' && node.component !== ''
  if (hasComponent && node.externalLink) return ctx.externalLink
  if (!hasComponent) return node.externalLink ? ctx.externalLink : undefined
  const value = node.component.split('/null').join('').replace(/^\/+/, '')
  const page = ctx.pageMap[value + '.vue'] || ctx.pageMap[value + '.tsx']
  if (value === '#') return ctx.layout
  if (value.includes('##')) return ctx.parentLayout
  if (page) return page
  if (!value.includes('#')) (ctx.warn || console.error)(`未找到${value}.vue文件或${value}.tsx文件，请创建`)
  return undefined
}

function uniqueName(name, fullPath, used) {
  let chosen = name
  if (used.has(chosen)) chosen = fullPath
  for (let n = 2; used.has(chosen); n++) chosen = `${fullPath}-${n}`
  used.add(chosen)
  return chosen
}

/**
 * Menu nodes to route records. Children are converted (and named) before their parent, so a
 * child keeps a name it shares with its parent and the parent gets the replacement.
 * @param {MenuNode[]} nodes
 * @param {string} [basePath]
 * @param {Set<string>} [names] names used so far over the whole tree
 * @param {MenuComponents} ctx
 */
export function generateRoutesFn2(nodes, basePath = '', names = new Set(), ctx) {
  const out = []
  for (const node of Array.isArray(nodes) ? nodes : []) {
    if (!node || typeof node !== 'object') continue
    const fullPath = pathResolve(basePath, node.path)
    const meta = {
      ...(node.meta && typeof node.meta === 'object' ? node.meta : {}),
      externalLink: node.externalLink,
      internalOpenFlag: node.internalOpenFlag,
      viewType: node.viewType,
    }
    if (typeof node.path === 'string' && node.path.includes('habitBadge')) meta.title = HABIT_BADGE_TITLE
    // Tabs judge their feature switch by the page's module, which the route's meta carries.
    if (isModulePath(node.component)) meta.modulePath = node.component
    const record = { path: typeof node.path === 'string' ? node.path : '', meta }
    if (node.redirect) record.redirect = node.redirect
    const component = resolveMenuComponent(node, ctx)
    if (component) record.component = component
    // The menu filter reads the module path; vue-router ignores the extra field.
    if (typeof node.component === 'string') record.componentPath = node.component
    if (Array.isArray(node.children)) record.children = generateRoutesFn2(node.children, fullPath, names, ctx)
    if (node.name) record.name = uniqueName(String(node.name), fullPath, names)
    out.push(record)
  }
  return out
}

/** The home route "/desktop" with its fixed desktop tab. */
export function desktopRoute(layout, desktopPage) {
  return {
    path: '/desktop',
    component: layout,
    name: 'desktop',
    meta: {},
    children: [
      {
        path: 'index',
        component: desktopPage,
        name: 'config',
        meta: { title: '桌面', icon: 'HomeFilled', affix: true },
      },
    ],
  }
}

/** Anything unmatched goes to the not-found page once the menu routes exist. */
export const catchAllRoute = {
  path: '/:path(.*)*',
  name: '404Page',
  redirect: '/404',
  meta: { hidden: true, breadcrumb: false },
}

/**
 * Routes of one signed-in user: `routers` is the menu source (home route first), `addRouters`
 * the same followed by the catch-all.
 */
export function buildAccessRoutes(menus, ctx) {
  const routers = [desktopRoute(ctx.layout, ctx.desktop), ...generateRoutesFn2(menus, '', new Set(), ctx)]
  return { routers, addRouters: [...routers, catchAllRoute] }
}

function copyRoute(route) {
  const copy = { ...route }
  if (route.meta) copy.meta = { ...route.meta }
  if (Array.isArray(route.children)) copy.children = route.children.map(copyRoute)
  return copy
}

function hasGrandchild(route) {
  return (route.children || []).some((c) => Array.isArray(c.children) && c.children.length > 0)
}

/**
 * Two-level copy of the routes for the router: below every top-level route that has a
 * grandchild, each named descendant becomes a direct child with its full path (tree order, once
 * per name); first-level children keep their place without their own children.
 */
export function flattenRoutes(addRouters) {
  return (addRouters || []).map((top) => {
    const route = copyRoute(top)
    if (!hasGrandchild(route)) return route
    const seen = new Set()
    const flat = []
    const promote = (nodes, base) => {
      for (const node of nodes || []) {
        const fullPath = pathResolve(base, node.path)
        if (node.name && !seen.has(node.name)) {
          seen.add(node.name)
          const leaf = { ...node, path: fullPath }
          delete leaf.children
          flat.push(leaf)
        }
        promote(node.children, fullPath)
      }
    }
    for (const child of route.children) {
      const { children, ...first } = child
      if (first.name) seen.add(first.name)
      flat.push(first)
      promote(children, pathResolve(route.path, child.path))
    }
    route.children = flat
    return route
  })
}
