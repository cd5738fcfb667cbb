// Personal feature switches: which menus, routes and desktop cards belong to which feature, and
// whether a feature counts as on. Everything here is pure so the menu filter, the tab pruning and
// the settings page agree on one reading of the switch map.
import { pathResolve } from './path.js'

/** Switch catalogue shown by the settings page; a group code is the parent of its dotted children. */
export const FEATURE_GROUPS = [
  { code: 'task', name: '任务', tip: '', children: [
    { code: 'task.calendar', name: '任务日历', tip: '关闭后隐藏任务日历菜单与入口（含首页九宫格、一级导航项），数据保留；重新开启后按原样恢复' },
    { code: 'task.taskList', name: '任务清单', tip: '关闭后隐藏任务清单菜单与入口（含首页九宫格、一级导航项），数据保留；重新开启后按原样恢复' },
    { code: 'task.attachment', name: '任务附件', tip: '关闭后隐藏任务详情的附件区域，已上传附件不会被删除' },
    { code: 'task.reminder', name: '任务提醒', tip: '关闭后隐藏任务表单与详情页的提醒区域、列表提醒列与日历的设置提醒入口，且不再推送提醒通知，已设置的提醒不会被删除' },
    { code: 'task.subTask', name: '子任务', tip: '关闭后不再提供新建入口，已创建的子任务仍照常展示' },
    { code: 'task.recurringTask', name: '重复任务', tip: '关闭后不再提供重复规则配置，已有的重复任务照常执行' },
    { code: 'task.longTermTask', name: '长期任务', tip: '关闭后隐藏专属入口，已有的长期任务照常展示' },
  ] },
  { code: 'taskLog', name: '时间日志', tip: '', children: [
    { code: 'taskLog.attachment', name: '日志附件', tip: '关闭后隐藏日志详情的附件区域与列表附件标识，已上传附件不会被删除' },
  ] },
  { code: 'tomato', name: '番茄钟', tip: '', children: [] },
  { code: 'review', name: '复盘', tip: '', children: [] },
  { code: 'dailyNote', name: '日悟', tip: '', children: [] },
  { code: 'habit', name: '习惯', tip: '', children: [] },
  { code: 'learning', name: '学习', tip: '', children: [] },
  { code: 'anniversary', name: '纪念日', tip: '', children: [] },
  { code: 'goal', name: '目标', tip: '', children: [] },
  { code: 'statistic', name: '统计', tip: '', children: [] },
]

/** Every known code, each group followed by its children. */
export const ALL_FEATURE_CODES = FEATURE_GROUPS.flatMap((g) => [g.code, ...g.children.map((c) => c.code)])

/** Menu path prefixes, tried in order; the first match names the feature. */
export const FEATURE_MENU_PATH_PREFIXES = [
  ['/assistive/task', 'task'],
  ['/assistive/taskLog', 'taskLog'],
  ['/assistive/habitTemplate', 'habit'],
  ['/personaltask/listByCalendar', 'task.calendar'],
  ['/personaltask', 'task'],
  ['/weekPlan', 'task'],
  ['/taskList', 'task.taskList'],
  ['/tasklog', 'taskLog'],
  ['/tool/tomatoClock', 'tomato'],
  ['/review', 'review'],
  ['/dailyNote', 'dailyNote'],
  ['/habit', 'habit'],
  ['/learning', 'learning'],
  ['/anniversary', 'anniversary'],
  ['/goal', 'goal'],
  ['/statistic', 'statistic'],
].map(([prefix, feature]) => ({ prefix, feature }))

/** Route prefixes: the long-term list has its own switch, then the menu prefixes. */
export const FEATURE_ROUTE_PREFIXES = [
  { prefix: '/personaltask/longTermTaskList', feature: 'task.longTermTask' },
  ...FEATURE_MENU_PATH_PREFIXES,
]

/** A menu whose last path segment is one of these belongs to a sub-feature. */
export const SUB_FEATURE_MENU_TAILS = { longTermTaskList: 'task.longTermTask' }

/** Desktop cards and the features they need, by normalised card code. */
export const PORTLET_FEATURE_DEPS = {
  todayhabit: ['habit'],
  todayreview: ['learning'],
  todayfocus: ['taskLog', 'tomato'],
  logstatisticday: ['taskLog'],
  logstatisticweek: ['taskLog'],
  logstatisticmonth: ['taskLog'],
  logstatisticweekdaily: ['taskLog'],
}

export const ANNIVERSARY_PAGE_PATH = '/anniversary/anniversary'
export const GOAL_PAGE_PATH = '/goal/goal'
const ANNIVERSARY_COMPONENT_PREFIX = 'anniversary/view/anniversary/'
const GOAL_COMPONENT_PREFIX = 'goal/view/goal/'

function matchPrefix(path, table) {
  if (typeof path !== 'string' || path === '') return undefined
  const hit = table.find(({ prefix }) => path === prefix || path.startsWith(prefix + '/'))
  return hit ? hit.feature : undefined
}

/** Feature of a menu path, or undefined. */
export function resolveFeatureByPath(path) {
  return matchPrefix(path, FEATURE_MENU_PATH_PREFIXES)
}

/** Feature of a route path (the long-term list counts as its own feature), or undefined. */
export function resolveFeatureByRoute(path) {
  return matchPrefix(path, FEATURE_ROUTE_PREFIXES)
}

/** Sub-feature named by the last segment of a menu path, or undefined. */
export function resolveSubFeatureByPath(path) {
  if (typeof path !== 'string' || path === '') return undefined
  const tail = path.split('/').filter(Boolean).pop()
  return tail && Object.hasOwn(SUB_FEATURE_MENU_TAILS, tail) ? SUB_FEATURE_MENU_TAILS[tail] : undefined
}

/**
 * Whether a code is on: no code means on; the code and each dotted parent are looked up and the
 * first one stored as false switches it off.
 */
export function isFeatureCodeEnabled(map, code) {
  if (!code) return true
  if (!map || typeof map !== 'object') return true
  const parts = String(code).split('.')
  for (let n = parts.length; n > 0; n--) {
    const key = parts.slice(0, n).join('.')
    if (Object.hasOwn(map, key) && map[key] === false) return false
  }
  return true
}

/** Every known code and every key of the map, each with its effective value. */
export function resolveEffectiveFeatureMap(map) {
  const out = {}
  const keys = [...ALL_FEATURE_CODES, ...Object.keys(map && typeof map === 'object' ? map : {})]
  for (const key of keys) out[key] = isFeatureCodeEnabled(map, key)
  return out
}

/** Service list [{featureCode, enabled}] to a map; everything is on unless it says "NO". */
export function normalizeFeatureList(list) {
  const map = Object.fromEntries(ALL_FEATURE_CODES.map((c) => [c, true]))
  for (const item of Array.isArray(list) ? list : []) {
    if (!item || typeof item.featureCode !== 'string' || item.featureCode === '') continue
    map[item.featureCode] = item.enabled !== 'NO'
  }
  return map
}

/** Map to the list the service saves, known codes only, in catalogue order. */
export function toFeatureSaveList(map) {
  const source = map && typeof map === 'object' ? map : {}
  return ALL_FEATURE_CODES.filter((c) => Object.hasOwn(source, c)).map((featureCode) => ({
    featureCode,
    enabled: source[featureCode] === false ? 'NO' : 'YES',
  }))
}

/** "todayfocusPortlet " -> "todayfocus". */
export function normalizePortletCode(code) {
  return String(code ?? '').trim().toLowerCase().replace(/portlet$/, '')
}

/** A card shows when it needs nothing, when there is no test, or when all it needs is on. */
export function isPortletEnabled(code, isEnabled) {
  const deps = PORTLET_FEATURE_DEPS[normalizePortletCode(code)]
  if (!deps || typeof isEnabled !== 'function') return true
  return deps.every((feature) => isEnabled(feature))
}

function startsWithComponent(component, prefix) {
  return typeof component === 'string' && component.startsWith(prefix)
}

/**
 * Drops menus of switched-off features. Parents whose children all went away go too; a childless
 * node that matches nothing stays. Works on route records whose paths may be relative.
 * @param {Array} routes
 * @param {{anniversaryEnabled?: boolean, goalEnabled?: boolean, features?: Record<string, boolean>}} options
 */
export function filterFeatureMenuRouters(routes, { anniversaryEnabled = true, goalEnabled = true, features = {} } = {}) {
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
      if (anniversaryEnabled === false && (fullPath === ANNIVERSARY_PAGE_PATH || startsWithComponent(component, ANNIVERSARY_COMPONENT_PREFIX))) continue
      if (goalEnabled === false && (fullPath === GOAL_PAGE_PATH || startsWithComponent(component, GOAL_COMPONENT_PREFIX))) continue
      if (isOff(resolveFeatureByPath(fullPath))) continue
      if (isOff(resolveSubFeatureByPath(fullPath))) continue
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

