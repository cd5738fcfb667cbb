// Administration records of the stand-in service: organisations, permission items, dictionary
// types and items, parameters, modules, query plans and the operation log. The generic records
// (records.mjs) give the common operations; this file adds trees with labels, list filters as the
// pages send them (parent node, "查询全部", several codes joined by ",", "(LK)" texts), sorting,
// the shown names, dictionaries from the stored items, Excel files and the cache rebuild. Tests
// call `service.seedSystem()` after a reset to put the sample records in place.

import { DICTIONARIES } from '../data/dictionaries.mjs'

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
const SUBTREE_OF = { organization: 'organization', permissionItem: 'permissionItem', dictionaryType: 'dictionaryType', userGroup: 'userGroup', user: 'organization' }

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

function seed(store) {
  store.seed(BASE.organization, [
    { id: 'org-hq', name: '总部', code: 'HQ', type: 'COMPANY', status: 'NORMAL', organization: '', orderNo: 1 },
    { id: 'org-rd', name: '研发部', code: 'RD', type: 'DEPARTMENT', status: 'NORMAL', organization: 'org-hq', orderNo: 1 },
    { id: 'org-mk', name: '市场部', code: 'MK', type: 'DEPARTMENT', status: 'NORMAL', organization: 'org-hq', orderNo: 2 },
    { id: 'org-mk-east', name: '华东组', code: 'MK-E', type: 'DEPARTMENT', status: 'DISABLED', organization: 'org-mk', orderNo: 1 },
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
  store.seed(BASE.permissionItem, [
    { id: 'pi-root', name: '系统管理', code: 'system', type: 'MENU', viewType: 'INTERNAL', viewCode: 'system', component: '#', status: 'NORMAL', permissionItem: '', permissionCode: 'system', orderNo: 1 },
    { id: 'pi-user', name: '用户', code: 'user', type: 'PAGE', viewCode: 'user', status: 'NORMAL', permissionItem: 'pi-root', permissionCode: 'system:user', orderNo: 1 },
  ])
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
  ])
  // the demo account (seeded by the session routes) belongs to the head office
  const demo = store.get(BASE.user, 'u-demo')
  if (demo) store.put(BASE.user, { ...demo, organization: 'org-hq', gender: 'MALE', orderNo: 1 })
  store.seed(BASE.user, [
    { id: 'u-rd-1', account: 'rd1', name: '研发一号', organization: 'org-rd', gender: 'FEMALE', status: 'NORMAL', forceChangePasswordFlag: 'NO', orderNo: 2 },
    { id: 'u-mk-1', account: 'mk1', name: '市场一号', organization: 'org-mk-east', gender: 'MALE', status: 'NORMAL', forceChangePasswordFlag: 'NO', orderNo: 3 },
  ])
  store.seed(BASE.module, [
    { id: 'mod-system', app: 'PLATFORM', name: '系统管理', code: 'system', abbreviation: 'sys', packagePath: 'system', orderNo: 1 },
  ])
  store.seed(BASE.queryPlan, [{ id: 'qp-1', name: '正常组织', code: 'normalOrganization', viewCode: 'organization', content: '{"status":"NORMAL"}', orderNo: 1 }])
  store.seed(BASE.log, [
    { id: 'log-1', content: '登录', logType: 'LOGIN', requestTime: '2026-12-14 09:00:00', requestPath: '/system/user/login', requestMethod: 'POST', operatorId: 'u-demo', operatorAccount: 'demo', operatorName: '演示用户', operatorIp: '127.0.0.1', responseCode: 'SUCCESS', timeConsuming: 12, orderNo: 1 },
  ])
}

function dictionaryOf(store, code) {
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

/** The names the lists show beside the stored codes and ids. */
function decorate(store, entity, row) {
  const out = { ...row }
  if ('status' in row) out.statusName = labelIn(store, entity === 'user' ? 'UserStatus' : 'Status', row.status)
  if (entity === 'organization') out.typeName = labelIn(store, 'OrganizationType', row.type)
  if (entity === 'permissionItem') out.typeName = labelIn(store, 'PermissionType', row.type)
  if (entity === 'user') {
    out.genderName = labelIn(store, 'Gender', row.gender)
    out.organizationName = store.get(BASE.organization, row.organization)?.name ?? ''
  }
  if (entity === 'module') out.appName = labelIn(store, 'AppCode', row.app)
  if (entity === 'log') {
    out.logTypeName = labelIn(store, 'LogType', row.logType)
    out.responseCodeName = labelIn(store, 'ExecuteResult', row.responseCode)
  }
  if (TREES.includes(entity)) out[`${entity}Name`] = store.get(BASE[entity], row[entity])?.name ?? ''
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
  return (row, parent, query) => {
    if (tree && query.ignoreParent === 'true') return subtreeIds(store.all(BASE[tree]), tree, parent).has(row[parentField])
    return row[parentField] === parent
  }
}

function treeOf(store, entity) {
  const rows = [...store.all(BASE[entity])].sort((a, b) => (a.orderNo ?? 0) - (b.orderNo ?? 0))
  const ids = new Set(rows.map((r) => r.id))
  // records added without the entity's own parent field may name their parent as parentId
  const parentOf = (row) => row[entity] || row.parentId || ''
  const grow = (row) => ({
    ...row,
    label: row.name,
    children: rows.filter((r) => parentOf(r) === row.id).map(grow),
  })
  return rows.filter((r) => !ids.has(parentOf(r))).map(grow)
}

function excelFile(name) {
  const stamp = new Date()
  const pad = (n) => String(n).padStart(2, '0')
  const time = `${stamp.getFullYear()}${pad(stamp.getMonth() + 1)}${pad(stamp.getDate())}${pad(stamp.getHours())}${pad(stamp.getMinutes())}${pad(stamp.getSeconds())}`
  const fileName = `${name}${time}.xlsx`
  return {
    raw: {
      status: 200,
      headers: {
        'Content-Type': 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
        'Content-Disposition': `attachment; filename*=UTF-8''${encodeURIComponent(fileName)}`,
      },
      // A stand-in body: the page only saves what it receives.
      body: Buffer.from(`PK stand-in workbook ${fileName}`),
    },
  }
}

export default function register(service) {
  const { store } = service
  // The administration records are put in place on request, so that tests of the generic
  // records start from an empty store.
  service.seedSystem = () => seed(store)
  service.onDemo(() => seed(store))

  // The lists use the service's one query engine; each type adds its shown names and the filter
  // its tree node sets.
  for (const entity of Object.keys(BASE)) {
    const parentField = PARENT_FIELD[entity]
    service.records.define(BASE[entity], {
      shown: (row) => decorate(store, entity, row),
      filters: parentField ? { [parentField]: parentFilter(store, entity) } : {},
      // every page reads the dictionaries for its labels; only administrators change them
      everyoneReads: entity === 'dictionaryType' || entity === 'dictionaryItem',
    })
  }
  for (const entity of TREES) {
    service.route('GET', `/pro${BASE[entity]}tree`, () => ({ data: treeOf(store, entity) }))
  }

  service.route('GET', '/pro/system/dictionaryType/getItem', ({ query }) => ({ data: dictionaryOf(store, query.code) || [] }), { access: 'everyone' })
  service.route('GET', '/pro/system/dictionaryType/getByCode/:code', ({ params }) => {
    const type = store.all(BASE.dictionaryType).find((t) => t.code === params.code)
    return type ? { data: type } : { status: 400, message: '记录不存在' }
  }, { access: 'everyone' })

  service.route('PUT', '/pro/system/systemManage/rebuildSystemCache', () => ({ message: '重建缓存成功' }))

  service.route('GET', '/pro/system/organization/exportExcel', () => excelFile('组织机构'))
  service.route('GET', '/pro/system/organization/downloadImportTemplate', () => excelFile('组织机构导入模板'))
  service.route('POST', '/pro/system/organization/importExcel', () => ({ message: '导入成功' }))
}
