// Who may do what. A user holds button codes ("system:user:modify" = module:entity:action), the same
// codes the menus give the page; the service checks them itself on every request to an
// administration module, so a page that shows no button is not the only guard.
//
// The code a request needs follows from its path and method, for every record type alike:
//   /pro/<module>/<entity>/...  → "<module>:<entity>:<action>", where the action is
//   - a path segment that names an action ("enable", "resetPassword", "setTop", …) or an alias of
//     one ("exportExcel" → export, "importExcel"/"batchImport" → import, "addSingleByCopy" →
//     addByCopy, "init" → add, "savePermission" → configPermission, "saveUserGroup" → configUser);
//   - else the method: GET query, POST add (copies: addByCopy), PUT modify, DELETE remove.
// Only modules of administration are checked (record types that are shared, see records.mjs);
// personal records are guarded by their owner instead. A route states its own rule with
// `service.route(method, path, handler, {access: 'everyone' | '<code>'})`: 'everyone' for what
// every signed-in user may call on such a module (dictionaries, holidays, the notices to read);
// a record type whose records every desktop reads says `records.define(url, {everyoneReads: true})`
// (its GET operations need no code; its writes still do).
//
// Which codes a user holds: `permissions.codesOf(user)`. Administrators (a grant record in the
// family "/__grants/", {id: userId, administrator: true}) hold every code of the menus; everyone
// else the codes of the personal pages (the notices they read come through open routes).
import { ACTIONS, BUTTONS, MENUS, READ_ACTIONS, pageCodes, readOnlyPageCodes } from './data/menus.mjs'
import { isSharedModule } from './records.mjs'

export const NO_PERMISSION = '您没有权限访问此资源'
const GRANTS = '/__grants/'

const ALIASES = {
  exportExcel: 'export',
  importExcel: 'import',
  batchImport: 'import',
  addSingleByCopy: 'addByCopy',
  init: 'add',
  savePermission: 'configPermission',
  getPermission: 'configPermission',
  saveUserGroup: 'configUser',
  getUserGroup: 'configUser',
}
const BY_METHOD = { GET: 'query', HEAD: 'query', POST: 'add', PUT: 'modify', DELETE: 'remove' }
const KNOWN_ACTIONS = new Set(ACTIONS)
// Menu branches only administrators see.
const ADMINISTRATION_MENUS = new Set(['/system', '/monitor', '/ops'])

// A node of the menu data marked `administration` (a branch or a single page) is for administrators only.
function withoutAdministration(nodes) {
  return nodes
    .filter((node) => !ADMINISTRATION_MENUS.has(node.path) && !node.administration)
    .map((node) => (Array.isArray(node.children) ? { ...node, children: withoutAdministration(node.children) } : node))
}

const USER_MENUS = withoutAdministration(MENUS)
// Pages of administration modules that every user reads (the notices to read) are served by
// routes open to everyone and need no code: a reading code would also open the administration
// list and its records (drafts, disabled notices, other scopes), which share the page code.
// Records every user reads but only administrators keep (the habit templates): reading codes only.
const READ_ONLY_PAGES = readOnlyPageCodes()
const USER_BUTTONS = [...new Set(pageCodes(USER_MENUS))]
  .filter((page) => !isSharedModule(page.split(':')[0]))
  .flatMap((page) => (READ_ONLY_PAGES.has(page) ? READ_ACTIONS : ACTIONS).map((action) => `${page}:${action}`))

/**
 * The button code a request needs, or null when the path is not of an administration module.
 * `pattern` is the matched route's path pattern ("/pro/system/user/:id/enable"): its ":name" parts
 * are ids, never actions. A family without an entity part ("/pro/ops/", "/pro/ops/:id") is
 * guarded by the page code it names (`pageCode`), else by a code no menu gives: its writes are
 * never open to whoever signs in.
 */
function requiredCode(method, pattern, records) {
  const [prefix, module, second, ...more] = pattern.split('/').filter(Boolean)
  if (prefix !== 'pro' || !module) return null
  const named = second && !second.startsWith(':') ? records?.type(`/${module}/${second}/`) : null
  const moduleWide = named ? null : records?.type(`/${module}/`)
  const type = named || moduleWide
  if (type ? type.owned : !isSharedModule(module)) return null
  if (type?.options.everyoneReads && (method === 'GET' || method === 'HEAD')) return null
  // the segments after the family: for a family without an entity part, all after the module
  const entity = moduleWide || !second || second.startsWith(':') ? null : second
  const rest = entity ? more : [second, ...more].filter(Boolean)
  let action = null
  for (const segment of rest) {
    if (KNOWN_ACTIONS.has(segment)) action = segment
    else if (ALIASES[segment]) action = ALIASES[segment]
  }
  // A POST to "id1,id2," copies records.
  if (!action && method === 'POST' && rest.length === 1 && rest[0].startsWith(':')) action = 'addByCopy'
  // a type served under another name than its page's names its page code (`pageCode`)
  const page = type?.options.pageCode || (entity ? `${module}:${entity}` : `${module}:`)
  return `${page}:${action || BY_METHOD[method] || 'modify'}`
}

export function createPermissions(service) {
  const permissions = {
    /** Whether the user is an administrator. */
    isAdministrator(user) {
      return Boolean(user && service.store.get(GRANTS, user.id)?.administrator)
    },
    /** Makes a user an administrator (true) or not (false). */
    grantAdministrator(userId, administrator = true) {
      if (administrator) service.store.put(GRANTS, { id: userId, administrator: true })
      else service.store.delete(GRANTS, userId)
    },
    /** The button codes a user holds. */
    codesOf(user) {
      return permissions.isAdministrator(user) ? [...BUTTONS] : [...USER_BUTTONS]
    },
    /** The menu tree a user sees. */
    menusOf(user) {
      return permissions.isAdministrator(user) ? MENUS : USER_MENUS
    },
    /** What the sign-in answer carries besides the user: {menuPermission, buttonPermission}. */
    accessOf(user) {
      return { menuPermission: permissions.menusOf(user), buttonPermission: permissions.codesOf(user) }
    },
    /** Whether a signed-in user may make a request that `route` ({pattern, access}) answers. */
    allows(user, method, pathname, { pattern, access } = {}) {
      if (access === 'everyone') return true
      const code = access || requiredCode(method, typeof pattern === 'string' ? pattern : pathname, service.records)
      return !code || permissions.codesOf(user).includes(code)
    },
  }
  return permissions
}
