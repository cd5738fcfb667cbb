// Administration records of the stand-in service: organisations, permission items, dictionary
// types and items, parameters, modules, query plans and the operation log. The generic records
// (records.mjs) give the common operations; this file adds trees with labels, list filters as the
// pages send them (parent node, "查询全部", several codes joined by ",", "(LK)" texts), sorting,
// the shown names, dictionaries from the stored items, Excel files and the cache rebuild. Tests
// call `service.seedSystem()` after a reset to put the sample records in place.

import { DICTIONARIES } from '../data/dictionaries.mjs'
import { Refusal, numberField, textField, timeField } from '../records.mjs'
import { excelAnswer, uploadedSheetRows } from '../excel.mjs'

const BASE = {
  organization: '/system/organization/',
  permissionItem: '/system/permissionItem/',
  dictionaryType: '/system/dictionaryType/',
  dictionaryItem: '/system/dictionaryItem/',
  param: '/system/param/',
  module: '/system/module/',
  queryPlan: '/system/queryPlan/',
  log: '/system/log/',
  userGroup: '/system/userGroup/',
  user: '/system/user/',
}

// The tree families keep their parent id in a field named after the entity.
const TREES = ['organization', 'permissionItem', 'dictionaryType', 'userGroup']
// The list filter a tree node sets, and the tree whose subtree "查询全部" spans (none for the
// dictionary items, which belong to one type).
const PARENT_FIELD = {
  organization: 'organization',
  permissionItem: 'permissionItem',
  dictionaryType: 'dictionaryType',
  userGroup: 'userGroup',
  dictionaryItem: 'dictionaryType',
  user: 'organization',
}
const SUBTREE_OF = {
  organization: 'organization',
  permissionItem: 'permissionItem',
  dictionaryType: 'dictionaryType',
  userGroup: 'userGroup',
  user: 'organization',
}

// Dictionaries not kept as records (besides the shared ones); records of a type with the same
// code take precedence.
const STATIC_DICTIONARIES = {
  OrganizationType: [
    { code: 'COMPANY', label: '公司' },
    { code: 'DEPARTMENT', label: '部门' },
  ],
  PermissionType: [
    { code: 'MENU', label: '菜单' },
    { code: 'PAGE', label: '页面' },
    { code: 'BUTTON', label: '按钮' },
  ],
  MenuViewType: [
    { code: 'INTERNAL', label: '内部' },
    { code: 'EXTERNAL', label: '外部' },
  ],
  AppCode: [
    { code: 'PLATFORM', label: '平台' },
    { code: 'ORVELA', label: 'Orvela' },
  ],
  LogType: [
    { code: 'OPERATION', label: '操作日志' },
    { code: 'LOGIN', label: '登录日志' },
  ],
  ExecuteResult: [
    { code: 'SUCCESS', label: '成功' },
    { code: 'FAIL', label: '失败' },
  ],
}

const text = textField
const required = { type: 'string', minLength: 1 }
const order = numberField
// Names the service shows beside stored codes and ids; a page sends a record back as it got it.
const shownNames = (...names) => Object.fromEntries(names.map((n) => [n, text]))

// Where a form names a field otherwise than the common vocabulary, its refusals do too.
const LABELS = { organization: { organization: '上级组织' }, user: { name: '姓名' } }

/** The complete record shape of each administration type (ajv; `required` as the forms demand). */
const SCHEMAS = {
  organization: {
    properties: {
      organization: text,
      name: required,
      code: text,
      type: required,
      status: required,
      orderNo: order,
      remark: text,
      ...shownNames('typeName', 'statusName', 'organizationName'),
    },
    required: ['name', 'type', 'status'],
  },
  user: {
    properties: {
      organization: required,
      name: required,
      account: { type: 'string', pattern: '^\\S+$' },
      gender: text,
      birthday: timeField,
      telephone: text,
      email: text,
      position: text,
      status: required,
      forceChangePasswordFlag: text,
      orderNo: order,
      lockTime: timeField,
      ...shownNames('organizationName', 'genderName', 'statusName'),
    },
    required: ['organization', 'name', 'account', 'status'],
  },
  userGroup: {
    properties: {
      userGroup: text,
      name: required,
      code: text,
      status: required,
      orderNo: order,
      remark: text,
      ...shownNames('userGroupName', 'statusName'),
    },
    required: ['name', 'status'],
  },
  permissionItem: {
    properties: {
      permissionItem: text,
      name: required,
      code: required,
      type: required,
      viewType: text,
      viewCode: text,
      component: text,
      externalLink: text,
      internalOpenFlag: text,
      icon: text,
      status: text,
      orderNo: order,
      permissionCode: text,
      ...shownNames('typeName', 'statusName', 'permissionItemName'),
    },
    required: ['name', 'code', 'type'],
  },
  dictionaryType: {
    properties: {
      dictionaryType: text,
      name: required,
      code: required,
      orderNo: order,
      ...shownNames('dictionaryTypeName'),
    },
    required: ['name', 'code'],
  },
  dictionaryItem: {
    properties: {
      dictionaryType: required,
      name: required,
      code: required,
      status: required,
      orderNo: order,
      ...shownNames('statusName'),
    },
    required: ['dictionaryType', 'name', 'code', 'status'],
  },
  param: {
    properties: { paramName: required, paramKey: required, paramValue: text, orderNo: order },
    required: ['paramName', 'paramKey'],
  },
  module: {
    properties: {
      app: required,
      name: required,
      code: required,
      abbreviation: required,
      packagePath: required,
      orderNo: order,
      remark: text,
      ...shownNames('appName'),
    },
    required: ['app', 'name', 'code', 'abbreviation', 'packagePath'],
  },
  queryPlan: {
    properties: { name: required, code: required, viewCode: required, content: text, orderNo: order, remark: text },
    required: ['name', 'code', 'viewCode'],
  },
  log: {
    properties: {
      content: text,
      logType: text,
      requestTime: timeField,
      requestParam: text,
      requestPath: text,
      requestMethod: text,
      operatorId: text,
      operatorAccount: text,
      operatorName: text,
      operatorIp: text,
      responseCode: text,
      responseData: text,
      timeConsuming: order,
      orderNo: order,
      ...shownNames('logTypeName', 'responseCodeName'),
    },
  },
}

const BUTTON_NAMES = {
  query: '查询',
  add: '新增',
  modify: '修改',
  remove: '删除',
  addByCopy: '复制新增',
  resetPassword: '重置密码',
  unlock: '手工解锁',
  configUserGroup: '用户组',
  configUser: '用户',
  configPermission: '权限',
}

// What a new record starts with (the add dialogs' `init` and records added without these fields).
const DEFAULTS = {
  organization: { type: 'DEPARTMENT', status: 'NORMAL' },
  user: { status: 'NORMAL', forceChangePasswordFlag: 'NO' },
  userGroup: { status: 'NORMAL' },
  permissionItem: { status: 'NORMAL', internalOpenFlag: 'YES' },
  dictionaryItem: { status: 'NORMAL' },
}

function seed(store, access) {
  store.seed(BASE.organization, [
    { id: 'org-hq', name: '总部', code: 'HQ', type: 'COMPANY', status: 'NORMAL', organization: '', orderNo: 1 },
    {
      id: 'org-rd',
      name: '研发部',
      code: 'RD',
      type: 'DEPARTMENT',
      status: 'NORMAL',
      organization: 'org-hq',
      orderNo: 1,
    },
    {
      id: 'org-mk',
      name: '市场部',
      code: 'MK',
      type: 'DEPARTMENT',
      status: 'NORMAL',
      organization: 'org-hq',
      orderNo: 2,
    },
    {
      id: 'org-mk-east',
      name: '华东组',
      code: 'MK-E',
      type: 'DEPARTMENT',
      status: 'DISABLED',
      organization: 'org-mk',
      orderNo: 1,
    },
  ])
  store.seed(BASE.dictionaryType, [
    { id: 'dt-root', name: '系统字典', code: 'SYSTEM', dictionaryType: '', orderNo: 1 },
    { id: 'dt-status', name: '状态', code: 'Status', dictionaryType: 'dt-root', orderNo: 1 },
    { id: 'dt-gender', name: '性别', code: 'Gender', dictionaryType: 'dt-root', orderNo: 2 },
  ])
  store.seed(BASE.dictionaryItem, [
    { id: 'di-normal', name: '正常', code: 'NORMAL', status: 'NORMAL', dictionaryType: 'dt-status', orderNo: 1 },
    { id: 'di-disabled', name: '停用', code: 'DISABLED', status: 'NORMAL', dictionaryType: 'dt-status', orderNo: 2 },
    { id: 'di-male', name: '男', code: 'MALE', status: 'NORMAL', dictionaryType: 'dt-gender', orderNo: 1 },
    { id: 'di-female', name: '女', code: 'FEMALE', status: 'NORMAL', dictionaryType: 'dt-gender', orderNo: 2 },
  ])
  // A menu of pages, each with its buttons; the codes are the parents' codes joined by ":".
  const item = (id, parent, code, name, type, extra = {}) => ({
    id,
    name,
    code,
    type,
    status: 'NORMAL',
    permissionItem: parent,
    permissionCode: parent ? `${store.get(BASE.permissionItem, parent)?.permissionCode}:${code}` : code,
    orderNo: 1,
    ...extra,
  })
  const items = []
  const add = (...args) => {
    const row = item(...args)
    items.push(row)
    store.put(BASE.permissionItem, row)
  }
  add('pi-root', '', 'system', '系统管理', 'MENU', {
    viewType: 'INTERNAL',
    viewCode: 'system',
    component: '#',
    icon: 'ep:setting',
  })
  const pages = [
    [
      'user',
      '用户',
      'system/view/user/treeList',
      ['add', 'modify', 'remove', 'resetPassword', 'unlock', 'configUserGroup'],
    ],
    [
      'organization',
      '组织机构',
      'system/view/organization/treeList',
      ['query', 'add', 'modify', 'remove', 'addByCopy'],
    ],
    [
      'userGroup',
      '用户组',
      'system/view/userGroup/treeList',
      ['add', 'modify', 'remove', 'configUser', 'configPermission'],
    ],
  ]
  pages.forEach(([code, name, component, buttons], i) => {
    add(`pi-${code}`, 'pi-root', code, name, 'MENU', {
      viewType: 'INTERNAL',
      viewCode: code,
      component,
      orderNo: i + 1,
    })
    buttons.forEach((button, j) =>
      add(`pi-${code}-${button}`, `pi-${code}`, button, BUTTON_NAMES[button], 'BUTTON', { orderNo: j + 1 }),
    )
  })
  add('pi-help', 'pi-root', 'help', '帮助中心', 'MENU', {
    viewType: 'EXTERNAL',
    externalLink: 'https://help.example.com/',
    internalOpenFlag: 'NO',
    orderNo: 9,
  })
  store.seed(BASE.permissionItem, items)
  store.seed(
    BASE.param,
    Array.from({ length: 12 }, (_, i) => ({
      id: `param-${i + 1}`,
      paramName: `参数${String(i + 1).padStart(2, '0')}`,
      paramKey: `key.${i + 1}`,
      paramValue: String(i + 1),
      orderNo: i + 1,
    })),
  )
  store.seed(BASE.userGroup, [
    { id: 'ug-all', name: '全部用户组', code: 'ALL', status: 'NORMAL', userGroup: '', orderNo: 1 },
    { id: 'ug-admin', name: '管理员', code: 'ADMIN', status: 'NORMAL', userGroup: 'ug-all', orderNo: 1 },
    { id: 'ug-clerk', name: '组织录入员', code: 'CLERK', status: 'NORMAL', userGroup: 'ug-all', orderNo: 2 },
  ])
  // the demo account (seeded by the session routes) belongs to the head office
  const demo = store.get(BASE.user, 'u-demo')
  if (demo) store.put(BASE.user, { ...demo, organization: 'org-hq', gender: 'MALE', orderNo: 1 })
  store.seed(BASE.user, [
    {
      id: 'u-rd-1',
      account: 'rd1',
      name: '研发一号',
      organization: 'org-rd',
      gender: 'FEMALE',
      status: 'NORMAL',
      forceChangePasswordFlag: 'NO',
      orderNo: 2,
    },
    {
      id: 'u-mk-1',
      account: 'mk1',
      name: '市场一号',
      organization: 'org-mk-east',
      gender: 'MALE',
      status: 'NORMAL',
      forceChangePasswordFlag: 'NO',
      orderNo: 3,
    },
    {
      id: 'u-clerk',
      account: 'clerk',
      name: '录入员',
      organization: 'org-mk',
      gender: 'FEMALE',
      status: 'NORMAL',
      forceChangePasswordFlag: 'NO',
      orderNo: 4,
    },
    {
      id: 'u-locked',
      account: 'locked1',
      name: '锁定用户',
      organization: 'org-rd',
      gender: 'MALE',
      status: 'LOCKED',
      lockTime: '2026-12-14 08:30:00',
      forceChangePasswordFlag: 'NO',
      orderNo: 5,
    },
  ])
  // The administrators' group holds every item; the clerks may list and add organisations only.
  access.setGroupItems(
    'ug-admin',
    items.map((i) => i.id),
  )
  access.setUserGroups('u-demo', ['ug-all', 'ug-admin'])
  access.setGroupItems('ug-clerk', ['pi-root', 'pi-organization', 'pi-organization-query', 'pi-organization-add'])
  access.setUserGroups('u-clerk', ['ug-all', 'ug-clerk'])
  access.setUserGroups('u-rd-1', ['ug-all', 'ug-clerk'])
  store.seed(BASE.module, [
    {
      id: 'mod-system',
      app: 'PLATFORM',
      name: '系统管理',
      code: 'system',
      abbreviation: 'sys',
      packagePath: 'system',
      orderNo: 1,
    },
  ])
  store.seed(BASE.queryPlan, [
    {
      id: 'qp-1',
      name: '正常组织',
      code: 'normalOrganization',
      viewCode: 'organization',
      content: '{"status":"NORMAL"}',
      orderNo: 1,
    },
  ])
  store.seed(BASE.log, [
    {
      id: 'log-1',
      content: '登录',
      logType: 'LOGIN',
      requestTime: '2026-12-14 09:00:00',
      requestPath: '/system/user/login',
      requestMethod: 'POST',
      operatorId: 'u-demo',
      operatorAccount: 'demo',
      operatorName: '演示用户',
      operatorIp: '127.0.0.1',
      responseCode: 'SUCCESS',
      timeConsuming: 12,
      orderNo: 1,
    },
    {
      id: 'log-2',
      content: '新增组织机构',
      logType: 'OPERATION',
      requestTime: '2026-12-14 09:05:12',
      requestParam: '{"name":"市场部"}',
      requestPath: '/system/organization/',
      requestMethod: 'POST',
      operatorId: 'u-demo',
      operatorAccount: 'demo',
      operatorName: '演示用户',
      operatorIp: '127.0.0.1',
      responseCode: 'SUCCESS',
      responseData: '{"message":"新增成功"}',
      timeConsuming: 35,
      orderNo: 2,
    },
    {
      id: 'log-3',
      content: '重置密码',
      logType: 'OPERATION',
      requestTime: '2026-12-14 09:20:40',
      requestPath: '/system/user/u-rd-1/resetPassword',
      requestMethod: 'PUT',
      operatorId: 'u-demo',
      operatorAccount: 'demo',
      operatorName: '演示用户',
      operatorIp: '127.0.0.1',
      responseCode: 'SUCCESS',
      timeConsuming: 48,
      orderNo: 3,
    },
    {
      id: 'log-4',
      content: '登录',
      logType: 'LOGIN',
      requestTime: '2026-12-14 10:02:03',
      requestPath: '/system/user/login',
      requestMethod: 'POST',
      operatorId: '',
      operatorAccount: 'locked1',
      operatorName: '锁定用户',
      operatorIp: '127.0.0.1',
      responseCode: 'FAIL',
      responseData: '{"message":"账号已停用或锁定"}',
      timeConsuming: 9,
      orderNo: 4,
    },
  ])
}

// Each list row shows a few dictionary labels: the dictionaries are read once per change of the
// dictionary tables, not once per row (with a heavy account's tables, reading them per row made a
// page of users take seconds).
const dictionaryCache = new WeakMap() // store → { stamp, byCode }

function dictionaryOf(store, code) {
  const stamp = `${store.changes(BASE.dictionaryType)}|${store.changes(BASE.dictionaryItem)}`
  let cache = dictionaryCache.get(store)
  if (cache?.stamp !== stamp) dictionaryCache.set(store, (cache = { stamp, byCode: new Map() }))
  if (!cache.byCode.has(code)) cache.byCode.set(code, readDictionary(store, code))
  return cache.byCode.get(code)
}

function readDictionary(store, code) {
  const type = store.all(BASE.dictionaryType).find((t) => t.code === code)
  if (type) {
    const items = store
      .all(BASE.dictionaryItem)
      .filter((i) => i.dictionaryType === type.id && i.status === 'NORMAL')
      .sort((a, b) => (a.orderNo ?? 0) - (b.orderNo ?? 0))
      .map((i) => ({ code: i.code, label: i.name }))
    if (items.length) return items
  }
  return STATIC_DICTIONARIES[code] || DICTIONARIES[code] || null
}

function labelIn(store, dictionary, code) {
  return (dictionaryOf(store, dictionary) || []).find((i) => i.code === code)?.label ?? ''
}

// The name a row shows of another record (a user's organisation, a node's parent): the names of
// that family are read once per change of it, not one store read per row (a list of 1,500 users
// read the store 1,500 times for their organisations).
const nameCache = new WeakMap() // store → Map(family → { stamp, byId })

function nameIn(store, family, id) {
  if (id === undefined || id === null || id === '') return ''
  if (!nameCache.has(store)) nameCache.set(store, new Map())
  const kept = nameCache.get(store)
  const stamp = store.changes(family)
  if (kept.get(family)?.stamp !== stamp) {
    kept.set(family, { stamp, byId: new Map(store.all(family).map((r) => [String(r.id), r.name ?? ''])) })
  }
  return kept.get(family).byId.get(String(id)) ?? ''
}

/** The names the lists show beside the stored codes and ids. */
function decorate(store, entity, row) {
  const out = { ...row }
  if ('status' in row) out.statusName = labelIn(store, entity === 'user' ? 'UserStatus' : 'Status', row.status)
  if (entity === 'organization') out.typeName = labelIn(store, 'OrganizationType', row.type)
  if (entity === 'permissionItem') out.typeName = labelIn(store, 'PermissionType', row.type)
  if (entity === 'user') {
    out.genderName = labelIn(store, 'Gender', row.gender)
    out.organizationName = nameIn(store, BASE.organization, row.organization)
  }
  if (entity === 'module') out.appName = labelIn(store, 'AppCode', row.app)
  if (entity === 'log') {
    out.logTypeName = labelIn(store, 'LogType', row.logType)
    out.responseCodeName = labelIn(store, 'ExecuteResult', row.responseCode)
  }
  if (TREES.includes(entity)) out[`${entity}Name`] = nameIn(store, BASE[entity], row[entity])
  return out
}

function subtreeIds(rows, field, rootId) {
  const ids = new Set([rootId])
  let grew = true
  while (grew) {
    grew = false
    for (const row of rows) {
      if (!ids.has(row.id) && ids.has(row[field])) {
        ids.add(row.id)
        grew = true
      }
    }
  }
  return ids
}

/** The list filter of a tree node: its own rows, or with `ignoreParent` its whole subtree. */
function parentFilter(store, entity) {
  const parentField = PARENT_FIELD[entity]
  const tree = SUBTREE_OF[entity]
  // the subtree is found once per query (the filter is asked row by row), again when the tree changed
  let kept = null
  return (row, parent, query) => {
    if (tree && query.ignoreParent === 'true') {
      const stamp = `${store.changes(BASE[tree])}|${parent}`
      if (kept?.stamp !== stamp) kept = { stamp, ids: subtreeIds(store.all(BASE[tree]), tree, parent) }
      return kept.ids.has(row[parentField])
    }
    return row[parentField] === parent
  }
}

function treeOf(store, entity) {
  const rows = [...store.all(BASE[entity])].sort((a, b) => (a.orderNo ?? 0) - (b.orderNo ?? 0))
  const ids = new Set(rows.map((r) => r.id))
  // records added without the entity's own parent field may name their parent as parentId
  const parentOf = (row) => row[entity] || row.parentId || ''
  // each row's children found by its id, not by a pass over every row per row
  const childrenOf = new Map()
  for (const r of rows) {
    if (!childrenOf.has(parentOf(r))) childrenOf.set(parentOf(r), [])
    childrenOf.get(parentOf(r)).push(r)
  }
  const grow = (row) => ({
    ...row,
    label: row.name,
    children: (childrenOf.get(row.id) || []).map(grow),
  })
  return rows.filter((r) => !ids.has(parentOf(r))).map(grow)
}

// The spreadsheets of the organisation and user lists: header, field, width. An import reads the
// same headers; names in the sheet (parent organisation, dictionary labels) become ids and codes.
const SHEETS = {
  organization: {
    label: '组织机构',
    columns: [
      ['名称', 'name', 20],
      ['编码', 'code', 14],
      ['类型', 'typeName', 10],
      ['状态', 'statusName', 10],
      ['上级组织', 'organizationName', 20],
      ['排序', 'orderNo', 8],
    ],
    required: ['name', 'typeName', 'organizationName'],
  },
  user: {
    label: '用户',
    columns: [
      ['姓名', 'name', 14],
      ['账号', 'account', 14],
      ['组织机构', 'organizationName', 20],
      ['性别', 'genderName', 8],
      ['手机号', 'telephone', 14],
      ['邮箱', 'email', 24],
      ['职位', 'position', 12],
      ['状态', 'statusName', 10],
      ['排序', 'orderNo', 8],
    ],
    required: ['name', 'account', 'organizationName'],
  },
}

/** Sheet rows → record drafts; throws a Refusal naming the first line that cannot be read. */
function draftsFromSheet(store, entity, rows) {
  const { columns, required } = SHEETS[entity]
  const [header, ...lines] = rows
  if (!header) throw new Refusal('导入文件没有内容')
  const at = Object.fromEntries(columns.map(([title, field]) => [field, header.cells.indexOf(title)]))
  const missing = required.filter((field) => at[field] < 0)
  if (missing.length)
    throw new Refusal(`导入文件缺少列：${missing.map((f) => columns.find((c) => c[1] === f)[0]).join('、')}`)
  const organizations = store.all(BASE.organization)
  const codeOf = (dictionary, label) => (dictionaryOf(store, dictionary) || []).find((i) => i.label === label)?.code
  return lines.map(({ number, cells }) => {
    const cell = (field) => (at[field] >= 0 ? String(cells[at[field]] ?? '').trim() : '')
    const parent = organizations.find((o) => o.name === cell('organizationName'))
    if (!parent) throw new Refusal(`第 ${number} 行：组织机构“${cell('organizationName')}”不存在`)
    const status = cell('statusName')
      ? codeOf(entity === 'user' ? 'UserStatus' : 'Status', cell('statusName'))
      : 'NORMAL'
    const order = cell('orderNo') === '' ? null : Number(cell('orderNo'))
    if (entity === 'organization') {
      return {
        name: cell('name'),
        code: cell('code'),
        type: codeOf('OrganizationType', cell('typeName')) ?? '',
        status: status ?? '',
        organization: parent.id,
        orderNo: order,
      }
    }
    const gender = cell('genderName') ? (codeOf('Gender', cell('genderName')) ?? '') : ''
    return {
      name: cell('name'),
      account: cell('account'),
      organization: parent.id,
      gender,
      telephone: cell('telephone'),
      email: cell('email'),
      position: cell('position'),
      status: status ?? '',
      forceChangePasswordFlag: 'YES',
      orderNo: order,
    }
  })
}

function serveSheets(service, entity) {
  const { store } = service
  const type = service.records.define(BASE[entity])
  const { label, columns } = SHEETS[entity]
  const base = `/pro${BASE[entity]}`
  service.route('GET', `${base}exportExcel`, ({ query, user }) =>
    excelAnswer(
      label,
      service.clock.now(),
      columns,
      type.query(query, user).map((row) => type.show(row, user)),
    ),
  )
  service.route('GET', `${base}downloadImportTemplate`, () =>
    excelAnswer(`${label}导入模板`, service.clock.now(), columns, []),
  )
  service.route(
    'POST',
    `${base}importExcel`,
    ({ prepared, user }) => {
      const { rows, refusal } = prepared
      if (refusal) return refusal
      const drafts = draftsFromSheet(store, entity, rows)
      // every line is checked before any is stored; a refusal still rolls the whole request back
      const accounts = new Set(type.all(user).map((u) => u.account))
      drafts.forEach((draft, i) => {
        const problem = type.check(draft)
        if (problem) throw new Refusal(`第 ${i + 2} 行：${problem}`)
        if (entity !== 'user') return
        // an account named twice in one file is taken as much as one already stored
        if (accounts.has(draft.account)) throw new Refusal(`第 ${i + 2} 行：账号 ${draft.account} 已存在`)
        accounts.add(draft.account)
      })
      for (const draft of drafts) type.insert(draft, user)
      return { data: drafts.length, message: `成功导入 ${drafts.length} 条${label}` }
    },
    { prepare: ({ body }) => uploadedSheetRows(body, '导入文件无法读取，请使用下载的模板') },
  )
}

export default function register(service) {
  const { store } = service
  // The administration records are put in place on request, so that tests of the generic
  // records start from an empty store.
  service.seedSystem = () => seed(store, service.access)
  service.onDemo(() => seed(store, service.access))

  // The lists use the service's one query engine; each type adds its shown names and the filter
  // its tree node sets.
  for (const entity of Object.keys(BASE)) {
    const parentField = PARENT_FIELD[entity]
    service.records.define(BASE[entity], {
      schema: SCHEMAS[entity],
      labels: LABELS[entity],
      defaults: () => ({ ...(DEFAULTS[entity] || {}) }),
      shown: (row) => decorate(store, entity, row),
      filters: parentField ? { [parentField]: parentFilter(store, entity) } : {},
      // every page reads the dictionaries for its labels; only administrators change them
      everyoneReads: entity === 'dictionaryType' || entity === 'dictionaryItem',
    })
  }
  for (const entity of TREES) {
    service.route('GET', `/pro${BASE[entity]}tree`, () => ({ data: treeOf(store, entity) }))
  }

  service.route(
    'GET',
    '/pro/system/dictionaryType/getItem',
    ({ query }) => ({ data: dictionaryOf(store, query.code) || [] }),
    { access: 'everyone' },
  )
  service.route(
    'GET',
    '/pro/system/dictionaryType/getByCode/:code',
    ({ params }) => {
      const type = store.all(BASE.dictionaryType).find((t) => t.code === params.code)
      return type ? { data: type } : { status: 400, message: '记录不存在' }
    },
    { access: 'everyone' },
  )

  service.route('PUT', '/pro/system/systemManage/rebuildSystemCache', () => ({ message: '重建缓存成功' }))

  for (const entity of Object.keys(SHEETS)) serveSheets(service, entity)
}
