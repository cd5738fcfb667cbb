import { describe, expect, test } from 'vitest'
import organization from '@/modules/system/view/organization/entity.js'
import permissionItem from '@/modules/system/view/permissionItem/entity.js'
import dictionaryType from '@/modules/system/view/dictionaryType/entity.js'
import dictionaryItem from '@/modules/system/view/dictionaryItem/entity.js'
import param from '@/modules/system/view/param/entity.js'
import moduleEntity from '@/modules/system/view/module/entity.js'
import log from '@/modules/system/view/log/entity.js'
import queryPlan from '@/modules/system/view/queryPlan/entity.js'
import user from '@/modules/system/view/user/entity.js'
import userGroup from '@/modules/system/view/userGroup/entity.js'
import { buildRules, queryConditionOf } from './entity.js'

const headers = (e) => e.columns.map((c) => (c.sortable === false ? `${c.label}*` : c.label))
const filters = (e) =>
  e.filters
    .filter((f) => f.kind !== 'hidden')
    .map((f) => (f.kind === 'dict' ? `${f.label}(${f.code}${f.multiple ? '' : ',单选'})` : f.label))
// row actions by their key: a generated action's name, a page action's code
const keys = (actions) => actions.map((a) => (typeof a === 'object' ? a.code : a))
const required = (e, mode = 'add') => Object.values(buildRules(e.forms[mode].fields)).map((r) => r[0].message)

describe('administration entity descriptions', () => {
  test.each([
    {
      entity: organization,
      headers: ['名称', '编码', '类型*', '状态*', '上级组织', '排序'],
      filters: ['名称', '编码', '类型(OrganizationType)', '状态(Status)', '查询全部'],
      initial: { status: ['NORMAL'], ignoreParent: false, organization: '' },
      toolbar: ['refresh', 'add', 'batchRemove', 'addByCopy', 'downloadImportTemplate', 'import', 'export'],
      more: ['enable', 'disable'],
      required: ['【上级组织】不能为空', '【名称】不能为空', '【类型】不能为空', '【状态】不能为空'],
    },
    {
      entity: permissionItem,
      headers: ['名称', '编码', '类型*', '权限编码', '视图编码', '组件', '状态*', '上级', '排序'],
      filters: ['名称', '编码', '类型(PermissionType)', '权限编码', '状态(Status)', '查询全部'],
      initial: { status: ['NORMAL'], permissionItem: '' },
      toolbar: ['refresh', 'add', 'batchRemove', 'addByCopy'],
      more: ['enable', 'disable'],
      required: ['【上级】不能为空', '【名称】不能为空', '【编码】不能为空', '【类型】不能为空'],
    },
    {
      entity: dictionaryType,
      headers: ['名称', '编码', '排序', '上级'],
      filters: ['名称', '编码', '查询全部'],
      initial: { dictionaryType: '' },
      toolbar: ['refresh', 'add', 'batchRemove', 'addByCopy'],
      more: [],
      required: ['【上级】不能为空', '【名称】不能为空', '【编码】不能为空'],
    },
    {
      entity: dictionaryItem,
      headers: ['名称', '编码', '状态*', '排序'],
      filters: ['名称', '编码', '查询全部'],
      initial: { dictionaryType: '' },
      toolbar: ['refresh', 'add', 'batchRemove', 'addByCopy'],
      more: ['enable', 'disable'],
      required: ['【字典类型】不能为空', '【名称】不能为空', '【编码】不能为空', '【状态】不能为空'],
    },
    {
      entity: param,
      headers: ['参数名称', '参数编码', '参数值', '排序'],
      filters: ['参数名称', '参数编码'],
      initial: { paramName: '', paramKey: '' },
      toolbar: ['refresh', 'add', 'batchRemove', 'addByCopy'],
      more: [],
      required: ['【参数名称】不能为空', '【参数编码】不能为空'],
    },
    {
      entity: moduleEntity,
      headers: ['名称', '编码', '缩略码', '包路径', '应用*', '排序号'],
      filters: ['应用(AppCode,单选)', '名称', '编码'],
      initial: { app: '' },
      toolbar: ['refresh', 'add', 'batchRemove', 'addByCopy'],
      more: [],
      required: [
        '【应用】不能为空',
        '【名称】不能为空',
        '【编码】不能为空',
        '【缩略码】不能为空',
        '【包路径】不能为空',
      ],
    },
    {
      entity: log,
      headers: [
        '内容',
        '日志类型*',
        '请求时间',
        '请求路径',
        '请求方法',
        '操作人标识',
        '操作人账号',
        '操作人姓名',
        '操作人ip',
        '响应结果',
        '执行耗时ms',
      ],
      filters: ['日志类型(LogType)', '操作人账号', '操作人姓名', '操作人ip', '操作结果(ExecuteResult)'],
      initial: { logType: [], responseCode: [] },
      toolbar: ['refresh', 'batchRemove'],
      more: [],
      required: [],
    },
    {
      entity: queryPlan,
      headers: ['名称', '编码', '视图编码', '排序'],
      filters: ['名称', '编码', '视图编码'],
      initial: { name: '' },
      toolbar: ['refresh', 'add', 'batchRemove', 'addByCopy'],
      more: [],
      required: ['【名称】不能为空', '【编码】不能为空', '【视图编码】不能为空'],
    },
    {
      entity: user,
      headers: ['姓名', '账号', '组织机构', '性别*', '手机号', '邮箱', '职位', '出生日期', '状态*', '锁定时间', '排序'],
      filters: ['姓名', '账号', '状态(UserStatus)', '查询全部'],
      initial: { status: ['NORMAL'], organization: '', ignoreParent: false },
      toolbar: ['refresh', 'add', 'batchRemove', 'addByCopy', 'downloadImportTemplate', 'import', 'export'],
      rows: ['configUserGroup', 'modify'],
      more: ['remove', 'enable', 'disable', 'resetPassword', 'unlock'],
      required: [
        '【组织机构】不能为空',
        '【姓名】不能为空',
        '【账号】不能为空',
        '【性别】不能为空',
        '【状态】不能为空',
        '【强制修改密码】不能为空',
      ],
    },
    {
      entity: userGroup,
      headers: ['名称', '编码', '上级', '状态*', '排序'],
      filters: ['名称', '编码', '状态(Status)', '查询全部'],
      initial: { status: ['NORMAL'], userGroup: '' },
      toolbar: ['refresh', 'add', 'batchRemove', 'addByCopy'],
      rows: ['configUser', 'configPermission'],
      more: ['modify', 'remove', 'enable', 'disable'],
      required: ['【上级】不能为空', '【名称】不能为空', '【状态】不能为空'],
    },
  ])('$entity.entityType', ({ entity, headers: h, filters: f, initial, toolbar, rows, more, required: req }) => {
    expect(entity.pageCode).toBe(`system:${entity.entityType}:`)
    expect(headers(entity)).toEqual(h)
    expect(filters(entity)).toEqual(f)
    expect(queryConditionOf(entity.filters)).toMatchObject(initial)
    expect(entity.toolbar).toEqual(toolbar)
    if (rows) expect(keys(entity.rowActions)).toEqual(rows)
    expect(keys(entity.moreActions)).toEqual(more)
    expect(required(entity)).toEqual(req)
  })

  test('the organisation modify form is a designed rule list of two columns, 800px, with 状态 as a select', () => {
    const { rule, width } = organization.forms.modify
    expect(width).toBe('800px')
    expect(rule.map((r) => [r.field, r.type, r.col.span])).toEqual([
      ['organization', 'OrganizationSingleSelect', 12],
      ['name', 'input', 12],
      ['code', 'input', 12],
      ['type', 'DictionarySelect', 12],
      ['status', 'DictionarySelect', 12],
      ['orderNo', 'input', 12],
      ['remark', 'input', 12],
    ])
    expect(rule.filter((r) => r.validate).map((r) => r.validate[0].message)).toEqual([
      '【组织机构】不能为空',
      '【名称】不能为空',
      '【类型】不能为空',
      '【状态】不能为空',
    ])
    expect(
      Object.fromEntries(
        rule.filter((r) => ['type', 'status'].includes(r.field)).map((r) => [r.field, [r.value, r.props.code]]),
      ),
    ).toEqual({
      type: ['DEPARTMENT', 'OrganizationType'],
      status: ['NORMAL', 'Status'],
    })
    // designed forms are plain data: they survive a JSON round trip unchanged
    expect(JSON.parse(JSON.stringify(rule))).toEqual(rule)
  })
})
