import {
  ALL_FEATURE_CODES,
  FEATURE_MENU_PATH_PREFIXES,
  FEATURE_MODULES,
  FEATURE_PAGES,
  FEATURE_ROUTE_PREFIXES,
  PORTLET_FEATURE_DEPS,
  SUB_FEATURE_MENU_TAILS,
} from './switches.js'

function matchPrefix(table, path) {
  if (typeof path !== 'string' || path === '') return undefined
  const hit = table.find(({ prefix }) => path === prefix || path.startsWith(`${prefix}/`))
  return hit ? hit.feature : undefined
}

/**
 * Feature code of a page by its module path ("habit/view/habit/list", a leading "/" or a ".vue"
 * ending allowed); undefined for a path that names no module ("#", "##", empty) or a module
 * without a switch.
 */
export function resolveFeatureByModule(modulePath) {
  if (typeof modulePath !== 'string') return undefined
  const page = modulePath
    .trim()
    .replace(/^\/+/, '')
    .replace(/\.(vue|tsx)$/, '')
  if (!page || page.includes('#')) return undefined
  if (Object.hasOwn(FEATURE_PAGES, page)) return FEATURE_PAGES[page]
  const folder = page.split('/')[0].toLowerCase()
  return Object.hasOwn(FEATURE_MODULES, folder) ? FEATURE_MODULES[folder] : undefined
}

/** Whether a text names a page module ("system/view/user/list"), not a layout mark. */
export function isModulePath(modulePath) {
  return typeof modulePath === 'string' && /^\/?[\w-]+\/.+/.test(modulePath.trim()) && !modulePath.includes('#')
}

/**
 * Feature code of an opened route: by the module path its menu named (kept in `meta.modulePath`),
 * else by its path.
 */
export function resolveFeatureOfRoute(route) {
  const modulePath = route?.meta?.modulePath
  return isModulePath(modulePath) ? resolveFeatureByModule(modulePath) : resolveFeatureByRoute(route?.path)
}

/** Feature code of a menu path, or undefined. */
export function resolveFeatureByPath(path) {
  return matchPrefix(FEATURE_MENU_PATH_PREFIXES, path)
}

/** Feature code of a route path (the long-term list counts as its own sub-feature). */
export function resolveFeatureByRoute(path) {
  return matchPrefix(FEATURE_ROUTE_PREFIXES, path)
}

/** Sub-feature of a menu path, found by its last segment. */
export function resolveSubFeatureByPath(path) {
  if (typeof path !== 'string' || path === '') return undefined
  const tail = path.split('/').filter(Boolean).pop()
  return tail && Object.hasOwn(SUB_FEATURE_MENU_TAILS, tail) ? SUB_FEATURE_MENU_TAILS[tail] : undefined
}

/**
 * A code is off when the code itself or one of its dotted parents is present in the map with the
 * value false; no code, or no map, means on.
 */
export function isFeatureCodeEnabled(map, code) {
  if (!code) return true
  if (!map || typeof map !== 'object') return true
  const parts = String(code).split('.')
  for (let i = parts.length; i > 0; i -= 1) {
    const key = parts.slice(0, i).join('.')
    if (Object.hasOwn(map, key) && map[key] === false) return false
  }
  return true
}

/** Every known code and every key of the map, each with its effective value. */
export function resolveEffectiveFeatureMap(map) {
  const source = map && typeof map === 'object' ? map : {}
  const result = {}
  for (const code of [...ALL_FEATURE_CODES, ...Object.keys(source)]) {
    result[code] = isFeatureCodeEnabled(source, code)
  }
  return result
}

/** The service's list of {featureCode, enabled} as a map; every known code starts on. */
export function normalizeFeatureList(list) {
  const map = Object.fromEntries(ALL_FEATURE_CODES.map((code) => [code, true]))
  if (!Array.isArray(list)) return map
  for (const item of list) {
    if (!item || typeof item.featureCode !== 'string' || item.featureCode === '') continue
    map[item.featureCode] = item.enabled !== 'NO'
  }
  return map
}

/** The map as the service saves it, in the order of the vocabulary. */
export function toFeatureSaveList(map) {
  const source = map && typeof map === 'object' ? map : {}
  return ALL_FEATURE_CODES.filter((code) => Object.hasOwn(source, code)).map((code) => ({
    featureCode: code,
    enabled: source[code] === false ? 'NO' : 'YES',
  }))
}

/** Card code trimmed, lower-cased and without a trailing "portlet". */
export function normalizePortletCode(code) {
  return String(code ?? '')
    .trim()
    .toLowerCase()
    .replace(/portlet$/, '')
}

/** A card shows when it needs nothing, when there is no test, or when all it needs is on. */
export function isPortletEnabled(code, isEnabled) {
  const deps = PORTLET_FEATURE_DEPS[normalizePortletCode(code)]
  if (!deps || typeof isEnabled !== 'function') return true
  return deps.every((feature) => isEnabled(feature))
}
