// The menu filter of the personal feature switches (the router applies it to the menu tree). The
// switch vocabulary is in switches.js, the rules for reading the switch map in rules.js.
import { ANNIVERSARY_PAGE_PATH } from '@/core/constants/anniversary.js'
import { GOAL_PAGE_PATH } from '@/core/constants/goal.js'
import {
  isFeatureCodeEnabled,
  isModulePath,
  resolveFeatureByModule,
  resolveFeatureByPath,
  resolveSubFeatureByPath,
} from './rules.js'
import { pathResolve } from '@/core/router/path.js'

const ANNIVERSARY_COMPONENT_PREFIX = 'anniversary/view/anniversary/'
const GOAL_COMPONENT_PREFIX = 'goal/view/goal/'

function startsWithComponent(component, prefix) {
  return typeof component === 'string' && component.startsWith(prefix)
}

/**
 * Drops menus of switched-off features. A node that names a page module is judged by its module
 * (so a group of any path holding task pages goes with the task switch); a node without one (a
 * group "#", a link) by its path. Parents whose children all went away go too; a childless node
 * that matches nothing stays. Works on route records whose paths may be relative.
 * @param {Array} routes
 * @param {{anniversaryEnabled?: boolean, goalEnabled?: boolean, features?: Record<string, boolean>}} options
 */
export function filterFeatureMenuRouters(
  routes,
  { anniversaryEnabled = true, goalEnabled = true, features = {} } = {},
) {
  if (!Array.isArray(routes) || routes.length === 0) return routes
  const featureMap = features && typeof features === 'object' ? features : {}
  const anyOff = Object.values(featureMap).some((v) => v === false)
  if (anniversaryEnabled !== false && goalEnabled !== false && !anyOff) return routes

  const isOff = (feature) => feature !== undefined && !isFeatureCodeEnabled(featureMap, feature)
  const walk = (nodes, base) => {
    const kept = []
    for (const node of nodes) {
      const fullPath = pathResolve(base, node.path)
      const component = typeof node.component === 'string' ? node.component : node.componentPath
      if (
        anniversaryEnabled === false &&
        (fullPath === ANNIVERSARY_PAGE_PATH || startsWithComponent(component, ANNIVERSARY_COMPONENT_PREFIX))
      )
        continue
      if (
        goalEnabled === false &&
        (fullPath === GOAL_PAGE_PATH || startsWithComponent(component, GOAL_COMPONENT_PREFIX))
      )
        continue
      if (isModulePath(component)) {
        if (isOff(resolveFeatureByModule(component))) continue
      } else if (isOff(resolveFeatureByPath(fullPath)) || isOff(resolveSubFeatureByPath(fullPath))) continue
      if (Array.isArray(node.children) && node.children.length > 0) {
        const children = walk(node.children, fullPath)
        if (children.length > 0) kept.push({ ...node, children })
      } else {
        kept.push(node)
      }
    }
    return kept
  }
  return walk(routes, '')
}
