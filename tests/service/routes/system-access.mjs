// Who may do what in the stand-in service: users in user groups, permission items granted to
// groups, and the button codes a user receives at sign-in from the groups they belong to. Also
// the user actions of the administration pages: password reset and unlocking.
//
// Assignments are plain rows (one per group and member, one per group and permission item) in
// families of their own, so they persist with the data file like every record.
import { randomBytes } from 'node:crypto'
import { pageOf } from '../query.mjs'
import { BUTTONS, MENUS, READ_ACTIONS, readOnlyPageCodes } from '../data/menus.mjs'
import { DEMO_ACCOUNT } from '../data/demo-user.mjs'

const USERS = '/system/user/'
const GROUPS = '/system/userGroup/'
const ITEMS = '/system/permissionItem/'
const GROUP_USERS = '/__system/groupUser/'
const GROUP_ITEMS = '/__system/groupPermission/'

// Modules whose buttons administer the system: a user holds their codes only through groups. The
// codes of the personal modules come with every account.
const ADMINISTRATION = new Set(['system', 'support', 'entityconfig', 'scheduler', 'monitor', 'ops'])
// Pages of records every user reads and only administrators keep: their other codes come through groups.
const READ_ONLY_PAGES = readOnlyPageCodes()
const isAdministration = (code) => {
  const [module, entity, action] = String(code).split(':')
  return ADMINISTRATION.has(module) || (READ_ONLY_PAGES.has(`${module}:${entity}`) && !READ_ACTIONS.includes(action))
}

// The button codes the assignment requests need (the buttons that lead to them).
const USER_GROUPS_CODE = { access: 'system:user:configUserGroup' }
const MEMBERS_CODE = { access: 'system:userGroup:configUser' }
const PERMISSIONS_CODE = { access: 'system:userGroup:configPermission' }

// Query keys of the member list that are not fields of a user.
const MEMBER_KEYS = ['ignoreUserGroup', 'userGroupId']

/** A JSON body that is a list of ids, or null. */
function idList(body) {
  if (!Array.isArray(body) || !body.every((id) => typeof id === 'string' || typeof id === 'number')) return null
  return [...new Set(body.map(String).filter(Boolean))]
}

/** A password handed out by a reset: random, never written anywhere but the user's mailbox. */
function temporaryPassword() {
  return randomBytes(9).toString('base64url')
}

function createAccess(store) {
  const rowsOf = (family, key, value) => store.all(family).filter((row) => row[key] === value)
  const link = (family, group, field, id) => store.put(family, { id: `${group}|${id}`, userGroup: group, [field]: id })

  const access = {
    groupsOfUser: (userId) => rowsOf(GROUP_USERS, 'user', userId).map((r) => r.userGroup),
    membersOf: (groupId) => rowsOf(GROUP_USERS, 'userGroup', groupId).map((r) => r.user),
    itemsOfGroup: (groupId) => rowsOf(GROUP_ITEMS, 'userGroup', groupId).map((r) => r.permissionItem),

    /** Replaces the user's groups. */
    setUserGroups(userId, groupIds) {
      for (const row of rowsOf(GROUP_USERS, 'user', userId)) store.delete(GROUP_USERS, row.id)
      for (const group of groupIds) link(GROUP_USERS, group, 'user', userId)
    },
    addMembers(groupId, userIds) {
      const present = new Set(access.membersOf(groupId))
      const added = userIds.filter((id) => !present.has(id))
      for (const id of added) link(GROUP_USERS, groupId, 'user', id)
      return added
    },
    removeMembers(groupId, userIds) {
      for (const id of userIds) store.delete(GROUP_USERS, `${groupId}|${id}`)
    },
    /** Replaces the group's permission items. */
    setGroupItems(groupId, itemIds) {
      for (const row of rowsOf(GROUP_ITEMS, 'userGroup', groupId)) store.delete(GROUP_ITEMS, row.id)
      for (const item of itemIds) link(GROUP_ITEMS, groupId, 'permissionItem', item)
    },
    forgetUser(userId) {
      for (const row of rowsOf(GROUP_USERS, 'user', userId)) store.delete(GROUP_USERS, row.id)
    },
    forgetGroup(groupId) {
      for (const family of [GROUP_USERS, GROUP_ITEMS])
        for (const row of rowsOf(family, 'userGroup', groupId)) store.delete(family, row.id)
    },
    forgetItem(itemId) {
      for (const row of rowsOf(GROUP_ITEMS, 'permissionItem', itemId)) store.delete(GROUP_ITEMS, row.id)
    },

    /**
     * The button codes of a user: the demo account administers the stand-in and holds every code;
     * anybody else holds the personal modules' codes and the codes of the enabled permission items
     * of their enabled groups.
     */
    buttonCodesOf(user) {
      if (!user) return []
      if (user.account === DEMO_ACCOUNT) return [...BUTTONS]
      return [...new Set([...BUTTONS.filter((code) => !isAdministration(code)), ...access.groupCodesOf(user)])]
    },

    /** The codes of the enabled permission items of the user's enabled groups. */
    groupCodesOf(user) {
      const codes = new Set()
      for (const groupId of access.groupsOfUser(user.id)) {
        const group = store.get(GROUPS, groupId)
        if (!group || group.status !== 'NORMAL') continue
        for (const itemId of access.itemsOfGroup(groupId)) {
          const item = store.get(ITEMS, itemId)
          if (item && item.status === 'NORMAL' && item.permissionCode) codes.add(item.permissionCode)
        }
      }
      return [...codes]
    },
  }
  return access
}

function isWebAddress(text) {
  try {
    return ['http:', 'https:'].includes(new URL(String(text)).protocol)
  } catch {
    return false
  }
}

/** The page code of a menu node ("system/view/user/list" → "system:user"), or null. */
function pageCodeOf(node) {
  const m = /^(\w+)\/view\/(\w+)\//.exec(node.component || '')
  return m ? `${m[1]}:${m[2]}` : null
}

/** The menus given, plus the branches of MENUS holding pages whose list the codes let one read. */
function withReadablePages(menus, codes) {
  const held = new Set(codes)
  const have = new Set(menus.map((node) => node.path))
  const readable = (node) => held.has(`${pageCodeOf(node)}:query`)
  const added = MENUS.filter((branch) => !have.has(branch.path))
    .map((branch) => ({ ...branch, children: (branch.children || []).filter(readable) }))
    .filter((branch) => branch.children.length > 0)
  return added.length ? [...menus, ...added] : menus
}

/** The permission code of an item: its parent's code and its own, joined by ":". */
function permissionCodeOf(store, item) {
  const parent = item.permissionItem ? store.get(ITEMS, item.permissionItem) : null
  const own = String(item.code ?? '')
  return parent?.permissionCode ? `${parent.permissionCode}:${own}` : own
}

export default function register(service) {
  const { store } = service
  const access = createAccess(store)
  service.access = access
  /** The codes the sign-in answer hands out, and which the service's permission check reads. */
  service.buttonCodesOf = (user) => access.buttonCodesOf(user)
  // Where the service core keeps its own grants, a user's groups add their codes to those.
  const permissions = service.permissions
  if (typeof permissions?.codesOf === 'function') {
    const granted = permissions.codesOf.bind(permissions)
    permissions.codesOf = (user) => [...new Set([...granted(user), ...(user ? access.groupCodesOf(user) : [])])]
    service.buttonCodesOf = (user) => permissions.codesOf(user)
    // ...and the menus of the pages the user may now read
    if (typeof permissions.menusOf === 'function') {
      const shown = permissions.menusOf.bind(permissions)
      permissions.menusOf = (user) => withReadablePages(shown(user), user ? permissions.codesOf(user) : [])
    }
  }
  /** Temporary passwords "mailed" to users by a reset: account -> the latest one. */
  const mailbox = new Map()
  service.mailbox = mailbox
  service.onReset(() => mailbox.clear())

  const users = () => service.records.define(USERS)
  const groups = () => service.records.define(GROUPS)
  const items = () => service.records.define(ITEMS)
  const missing = { status: 400, message: '记录不存在' }
  const notIds = { status: 400, message: '请求体必须是 id 数组' }
  const unknownAmong = (type, ids, user) => ids.find((id) => !type.get(id, user))

  // A user's groups.
  service.route(
    'GET',
    `/pro${USERS}:id/getUserGroup`,
    ({ params, user }) => {
      if (!users().get(params.id, user)) return missing
      return { data: access.groupsOfUser(params.id) }
    },
    USER_GROUPS_CODE,
  )
  service.route(
    'PUT',
    `/pro${USERS}:id/saveUserGroup`,
    ({ params, body, user }) => {
      if (!users().get(params.id, user)) return missing
      const ids = idList(body)
      if (!ids) return notIds
      if (unknownAmong(groups(), ids, user)) return { status: 400, message: '用户组不存在' }
      access.setUserGroups(params.id, ids)
      return { message: '保存成功' }
    },
    USER_GROUPS_CODE,
  )

  // Password reset: a temporary password goes to the user (here: the test mailbox), never to the
  // administrator's screen or a log; the user must choose a new one at the next sign-in.
  service.route('PUT', `/pro${USERS}:id/resetPassword`, ({ params, user }) => {
    const target = users().get(params.id, user)
    if (!target) return missing
    const password = temporaryPassword()
    service.setPassword(target.id, password)
    store.put(USERS, { ...target, forceChangePasswordFlag: 'YES' })
    mailbox.set(target.account, password)
    return { message: '密码已重置，新密码已发送给该用户' }
  })
  service.route('PUT', `/pro${USERS}:id/unlock`, ({ params, user }) => {
    const target = users().get(params.id, user)
    if (!target) return missing
    store.put(USERS, { ...target, status: target.status === 'LOCKED' ? 'NORMAL' : target.status, lockTime: '' })
    return { message: '解锁成功' }
  })

  // The users of a group (or every user with "全部用户"), paged like any list.
  service.route(
    'GET',
    `/pro${USERS}userGroup/:groupId`,
    ({ params, query, user }) => {
      if (!groups().get(params.groupId, user)) return missing
      let rows = users().query(query, user, { ownKeys: MEMBER_KEYS })
      if (query.ignoreUserGroup !== 'true') {
        const members = new Set(access.membersOf(params.groupId))
        rows = rows.filter((row) => members.has(row.id))
      }
      const page = pageOf(rows, query)
      return { data: { ...page, records: page.records.map((row) => users().show(row, user)) } }
    },
    MEMBERS_CODE,
  )

  // Members of a group: POST adds, PUT removes.
  service.route(
    'POST',
    `/pro${GROUPS}:groupId/user`,
    ({ params, body, user }) => {
      if (!groups().get(params.groupId, user)) return missing
      const ids = idList(body)
      if (!ids) return notIds
      if (unknownAmong(users(), ids, user)) return { status: 400, message: '用户不存在' }
      const added = access.addMembers(params.groupId, ids)
      return { data: added, message: `添加成功，新增 ${added.length} 人` }
    },
    MEMBERS_CODE,
  )
  service.route(
    'PUT',
    `/pro${GROUPS}:groupId/user`,
    ({ params, body, user }) => {
      if (!groups().get(params.groupId, user)) return missing
      const ids = idList(body)
      if (!ids) return notIds
      access.removeMembers(params.groupId, ids)
      return { message: '移除成功' }
    },
    MEMBERS_CODE,
  )

  // A group's permission items.
  service.route(
    'GET',
    `/pro${GROUPS}:id/getPermission`,
    ({ params, user }) => {
      if (!groups().get(params.id, user)) return missing
      return { data: access.itemsOfGroup(params.id) }
    },
    PERMISSIONS_CODE,
  )
  service.route(
    'PUT',
    `/pro${GROUPS}:id/savePermission`,
    ({ params, body, user }) => {
      if (!groups().get(params.id, user)) return missing
      const ids = idList(body)
      if (!ids) return notIds
      if (unknownAmong(items(), ids, user)) return { status: 400, message: '权限项不存在' }
      access.setGroupItems(params.id, ids)
      return { message: '保存成功' }
    },
    PERMISSIONS_CODE,
  )

  service.route('GET', `/pro${GROUPS}getByIdList`, ({ query, user }) => {
    const wanted = String(query.idList ?? query.ids ?? '')
      .split(',')
      .filter(Boolean)
    return {
      data: wanted
        .map((id) => groups().get(id, user))
        .filter(Boolean)
        .map((g) => groups().show(g, user)),
    }
  })

  // Removing a user, group or item takes its assignments with it; an item's code follows its parent.
  service.records.define(USERS, { afterRemove: (id) => access.forgetUser(id) })
  service.records.define(GROUPS, { afterRemove: (id) => access.forgetGroup(id) })
  service.records.define(ITEMS, {
    afterRemove: (id) => access.forgetItem(id),
    beforeSave: (item) => {
      // a menu opens its link in a frame or a browser: only web addresses
      if (item.externalLink && !isWebAddress(item.externalLink))
        throw new service.records.Refusal('【外部链接】只能是 http 或 https 地址')
      return { ...item, permissionCode: permissionCodeOf(store, item) }
    },
  })
}
