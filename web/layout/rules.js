// What the frame shows, computed from route records: menu items, the menu node behind a chosen
// item, the breadcrumb trail and the tab-strip decisions. Plain functions, so the rules are tested
// without mounting anything.
import { isWebAddress, pathResolve } from '@/core/router/path.js'
import { isWebUrl } from '@/core/utils/url.js'
import { isFeatureCodeEnabled, resolveFeatureOfRoute } from '@/core/features/rules.js'

export const DEFAULT_MENU_TITLE = 'Please set title'
import { TOMATO_ROUTE } from '@/core/constants/routes.js'
export { HOME_PATH } from '@/core/constants/routes.js'

const visibleChildren = (route) => (route.children || []).filter((child) => !child.meta?.hidden)

/** Joins a parent path and a path; a web address stays as it is. */
export function joinMenuPath(parent, path) {
  if (isWebAddress(path)) return path
  if (isWebAddress(parent) && (path === '' || path == null)) return parent
  return pathResolve(parent, path)
}

/**
 * Menu items of a route list under a parent path: `{index, title, icon, children?}`; an item with
 * `children` is a sub-menu. Hidden nodes are skipped; a node with one visible leaf child (or none)
 * collapses into a single item unless it is `alwaysShow`.
 */
export function buildMenuItems(routes, parentPath = '/') {
  const items = []
  for (const route of routes || []) {
    if (!route || route.meta?.hidden) continue
    const fullPath = joinMenuPath(parentPath, route.path)
    const visible = visibleChildren(route)
    let onlyChild = null
    if (visible.length === 1) onlyChild = visible[0]
    else if (visible.length === 0) onlyChild = { ...route, path: '', children: undefined, selfOnly: true }
    const leaf = onlyChild && !(onlyChild.children && onlyChild.children.length > 0)
    if (leaf && !route.meta?.alwaysShow) {
      const meta = onlyChild.meta || {}
      items.push({
        index: joinMenuPath(fullPath, onlyChild.path),
        title: meta.title || DEFAULT_MENU_TITLE,
        icon: meta.icon || '',
      })
      continue
    }
    items.push({
      index: fullPath,
      title: route.meta?.title || DEFAULT_MENU_TITLE,
      icon: route.meta?.icon || '',
      children: buildMenuItems(route.children, fullPath),
    })
  }
  return items
}

const lastSegment = (index) => String(index).split('/').filter(Boolean).pop() ?? ''

/** Depth first: the first node whose path is the chosen index or the index's last segment. */
export function findMenuNode(routes, index) {
  const tail = lastSegment(index)
  for (const route of routes || []) {
    if (route.path === index || route.path === tail) return route
    const found = findMenuNode(route.children, index)
    if (found) return found
  }
  return null
}

/** "YES" (any case) or absent opens an external link inside a tab. */
export function opensInside(flag) {
  return flag === undefined || flag === null || flag === '' || String(flag).toUpperCase() === 'YES'
}

/**
 * What choosing a menu item does: `{kind: 'tab', tab, path}` (external link in a frame),
 * `{kind: 'window', url}` (opened outside), `{kind: 'navigate', path}` or `{kind: 'none'}` (a link
 * that is not an http/https address is never opened).
 */
export function menuSelection(routes, index) {
  const node = findMenuNode(routes, index)
  const link = node?.meta?.externalLink ?? node?.externalLink
  if (node && link) {
    if (!isWebUrl(link)) return { kind: 'none' }
    const flag = node.meta?.internalOpenFlag ?? node.internalOpenFlag
    if (opensInside(flag)) {
      const meta = { ...(node.meta || {}), title: node.meta?.title || node.name }
      return { kind: 'tab', tab: { path: index, name: node.name, meta }, path: index }
    }
    return { kind: 'window', url: link }
  }
  if (isWebAddress(index)) return isWebUrl(index) ? { kind: 'window', url: index } : { kind: 'none' }
  return { kind: 'navigate', path: index }
}

/** Breadcrumb source: hidden nodes dropped unless `canTo`, single children lifted up. */
export function breadcrumbRoutes(routes, parentPath = '/') {
  const out = []
  for (const route of routes || []) {
    if (!route) continue
    if (route.meta?.hidden && !route.meta?.canTo) continue
    if (route.meta?.breadcrumb === false) continue
    const fullPath = joinMenuPath(parentPath, route.path)
    const children = route.children || []
    if (children.length === 1 && !route.meta?.alwaysShow) {
      const child = children[0]
      const childPath = joinMenuPath(fullPath, child.path)
      const lifted = breadcrumbRoutes([{ ...child, path: childPath }], '/')
      out.push(...lifted)
      continue
    }
    out.push({ ...route, path: fullPath, children: breadcrumbRoutes(children, fullPath) })
  }
  return out
}

/** The chain of nodes from the top down to the node whose path is the current path. */
export function breadcrumbTrail(routes, currentPath) {
  const walk = (nodes, chain) => {
    for (const node of nodes || []) {
      const next = [...chain, node]
      if (node.path === currentPath) return next
      const found = walk(node.children, next)
      if (found) return found
    }
    return null
  }
  const trail = walk(breadcrumbRoutes(routes), []) || []
  return trail.map((node) => ({
    path: node.path,
    title: node.meta?.title || '',
    icon: node.meta?.icon || '',
    link: node.redirect !== 'noredirect',
  }))
}

/** Tabs of every route marked `affix`, with their resolved paths. */
export function affixTabs(routes, basePath = '/') {
  const tabs = []
  for (const route of routes || []) {
    const path = joinMenuPath(basePath, route.path)
    if (route.meta?.affix) tabs.push({ path, fullPath: path, name: route.name, meta: { ...route.meta } })
    if (route.children) tabs.push(...affixTabs(route.children, path))
  }
  return tabs
}

// Pages that exist once whatever their query: the Pomodoro page holds the one running phase that
// the menu, its tab, the tray, task rows and pop-ups all reach, so "?autostart=1" or "?taskId="
// must reach that page instead of opening a second, idle one.
const ONE_PAGE_PER_PATH = new Set([TOMATO_ROUTE])

/** The key of a route's page instance: its path for the pages above, else its full address. */
export function pageInstanceKey(route) {
  return ONE_PAGE_PER_PATH.has(route?.path) ? route.path : route?.fullPath
}

/**
 * Where to go after a tab was closed: `{path}` of the last tab left, or the first generated
 * route's path when none is left and the page is not already there; null to stay.
 */
export function afterCloseTarget(closedPath, activePath, tabsLeft, firstRoute) {
  if (closedPath !== activePath) return null
  const last = tabsLeft[tabsLeft.length - 1]
  if (last) return last.fullPath || last.path
  if (!firstRoute) return null
  const atFirst = activePath === firstRoute.path || activePath === firstRoute.redirect
  return atFirst ? null : firstRoute.path
}

/**
 * Which commands are enabled for a tab. `fromMenu` is the right-click menu of that tab; the strip's
 * settings dropdown acts on the active tab.
 */
export function tabCommandState(tabs, tab, activePath, { fromMenu = false } = {}) {
  const index = tabs.findIndex((t) => t.path === tab?.path)
  const isActive = tab?.path === activePath
  const active = tabs.find((t) => t.path === activePath)
  const first = index === 0
  const last = index === tabs.length - 1
  if (!fromMenu) {
    return {
      reload: true,
      close: !tab?.meta?.affix,
      closeLeft: !first,
      closeRight: !last,
      closeOther: true,
      closeAll: true,
    }
  }
  return {
    reload: isActive,
    close: !active?.meta?.affix,
    closeLeft: isActive && !first,
    closeRight: isActive && !last,
    closeOther: isActive,
    closeAll: true,
  }
}

/**
 * Scroll position that shows the tab at `index` (of `lefts` and `widths`) inside a view of
 * `viewWidth` over a strip of `scrollWidth`: first tab at 0, last at the end, any other just
 * enough to show its neighbours with a 4 px margin.
 */
export function scrollToShow({ index, lefts, widths, viewWidth, scrollWidth, scrollLeft }) {
  const count = lefts.length
  if (index <= 0) return 0
  if (index >= count - 1) return Math.max(0, scrollWidth - viewWidth)
  const prevLeft = lefts[index - 1]
  const nextRight = lefts[index + 1] + widths[index + 1]
  const margin = 4
  if (nextRight + margin > scrollLeft + viewWidth) return nextRight + margin - viewWidth
  if (prevLeft - margin < scrollLeft) return Math.max(0, prevLeft - margin)
  return scrollLeft
}

/** Ease-in-out quadratic: position at time `t` of `duration` from `start` by `change`. */
export function easeInOutQuad(t, start, change, duration) {
  let x = t / (duration / 2)
  if (x < 1) return (change / 2) * x * x + start
  x -= 1
  return (-change / 2) * (x * (x - 2) - 1) + start
}

/** Target of the redirect page: the path parameter as an absolute path. */
export function redirectPath(param) {
  const joined = Array.isArray(param) ? param.join('/') : String(param ?? '')
  return joined.startsWith('/') ? joined : `/${joined}`
}

/**
 * The component library's icon component for an icon name: "ep:office-building" and
 * "OfficeBuilding" both give "OfficeBuilding" when `known` holds it; anything else gives "".
 */
export function libraryIconName(name, known) {
  if (typeof name !== 'string' || name === '') return ''
  const bare = name.startsWith('ep:') ? name.slice(3) : name
  const pascal = bare
    .split(/[-_]/)
    .filter(Boolean)
    .map((part) => part.charAt(0).toUpperCase() + part.slice(1))
    .join('')
  return known.includes(pascal) ? pascal : ''
}

/** Whether the page of a route ({path, meta}) belongs to no switched-off feature. */
export function isRouteFeatureEnabled(route, featureMap) {
  return isFeatureCodeEnabled(featureMap, resolveFeatureOfRoute(route))
}

/** The codes switched off in a feature map. */
export function disabledFeatureCodes(featureMap) {
  if (!featureMap || typeof featureMap !== 'object') return []
  return Object.keys(featureMap).filter((code) => featureMap[code] === false)
}
