// The low-code configuration of the stand-in: entities, their models and properties, views with
// their query conditions, result columns, form properties and buttons, button templates, the
// sample entity, the designed view forms and the data-permission rules (with an SQL fragment
// built from a rule, deterministically). Tests call `service.seedEntityConfig()` after a reset
// for the sample configuration; `make run` gets it with the demo.
import { DICTIONARIES } from '../data/dictionaries.mjs'
import { Refusal, numberField, textField } from '../records.mjs'
import { bodyText } from '../body-shape.mjs'
import { ENTITY_CONFIG_DEMO } from './entityconfig-demo.mjs'

const base = (entity) => `/entityconfig/${entity}/`
const B = Object.fromEntries(
  [
    'entity',
    'entityModel',
    'entityModelProperty',
    'entityView',
    'viewButtonTemplate',
    'viewButton',
    'template',
    'viewQueryCondition',
    'viewQueryResult',
    'viewProperty',
    'entityModelDataPermission',
  ].map((e) => [e, base(e)]),
)

// The dictionaries of the configuration pages (read through the system's dictionary routes).
const LOWCODE_DICTIONARIES = {
  EntityViewType: [
    ['LIST', '列表视图'],
    ['TREE', '树视图'],
    ['TREE_LIST', '树表视图'],
    ['REFERENCE', '参照视图'],
    ['TREE_REFERENCE', '树参照视图'],
    ['TREE_MULTIPLE_REFERENCE', '树多选参照视图'],
    ['TREE_LIST_REFERENCE', '树表参照视图'],
    ['TREE_LIST_MULTIPLE_REFERENCE', '树表多选参照视图'],
    ['DETAIL', '详情视图'],
    ['ADD', '新增视图'],
    ['MODIFY', '修改视图'],
    ['VIEW', '查看视图'],
  ],
  ViewButtonType: [
    ['LIST_PAGE', '列表页按钮'],
    ['LIST_ROW', '列表行按钮'],
    ['MODIFY_PAGE', '修改页按钮'],
  ],
  EntityModelPropertyType: [
    ['STRING', '字符串'],
    ['INTEGER', '整数'],
    ['LONG', '长整数'],
    ['DOUBLE', '双精度'],
    ['DECIMAL', '小数'],
    ['DATETIME', '日期时间'],
    ['DATA_DICTIONARY', '数据字典'],
    ['ENTITY', '实体'],
    ['ICON', '图标'],
    ['ORGANIZATION_SINGLE', '组织机构单选'],
    ['ORGANIZATION_MULTIPLE', '组织机构多选'],
    ['USER_SINGLE', '用户单选'],
    ['ATTACHMENT', '附件'],
    ['SERIAL_NO', '流水号'],
    ['TEXT', '长文本'],
    ['TIME', '时间'],
  ],
  // The widget types each widget family offers.
  TextDisplayComponent: [
    ['TEXT', '文本框'],
    ['TEXTAREA', '文本域'],
    ['RICH_TEXT', '富文本'],
  ],
  NumberDisplayComponent: [['TEXT', '文本框']],
  DateTimeDisplayComponent: [['DATETIME', '日期时间']],
  DataDictionaryDisplayComponent: [
    ['DROP_DOWN_LIST', '下拉列表'],
    ['RADIO_BUTTON_GROUP', '单选按钮组'],
  ],
  EntityDisplayComponent: [['TEXT', '文本框']],
  IconPickerDisplayComponent: [['ICON_PICKER', '图标选择']],
  OrganizationSingleSelectDisplayComponent: [['ORGANIZATION_SINGLE_SELECT', '组织机构单选']],
  OrganizationMultipleSelectDisplayComponent: [['ORGANIZATION_MULTIPLE_SELECT', '组织机构多选']],
  UserSingleSelectDisplayComponent: [['USER_SINGLE_SELECT', '用户单选']],
  AttachmentComponent: [
    ['MANAGE_AND_UPLOAD', '附件管理上传'],
    ['UPLOAD', '附件上传'],
    ['MANAGE', '附件管理'],
    ['VIEW', '附件查看'],
  ],
  TimeDisplayComponent: [['TEXT', '文本框']],
  DatetimeFormat: [
    ['DAY', '年月日'],
    ['MINITE', '年月日时分'],
    ['SECOND', '年月日时分秒'],
  ],
  TimeFormat: [
    ['SECOND', '时分秒'],
    ['MINITE', '时分'],
  ],
  TextPatternRule: [
    ['EQ', '等于'],
    ['LK', '模糊匹配'],
    ['RL', '以…开始'],
    ['LL', '以…结束'],
  ],
  ShowControl: [
    ['YES', '是'],
    ['NO', '否'],
    ['CUSTOM', '自定义'],
  ],
  TableColumnFormatMethod: [
    ['DATE', '日期'],
    ['DATETIME', '日期时间'],
    ['NUMBER', '数字'],
  ],
}
// The dictionaries are shared data the system routes answer from; ours are added to them.
for (const [code, items] of Object.entries(LOWCODE_DICTIONARIES)) {
  if (!DICTIONARIES[code]) DICTIONARIES[code] = items.map(([itemCode, label]) => ({ code: itemCode, label }))
}
const labelIn = (dictionary, code) => DICTIONARIES[dictionary]?.find((i) => i.code === code)?.label ?? ''
const yesNo = (code) => labelIn('YesOrNo', code)

const text = textField
const required = { type: 'string', minLength: 1 }
const order = numberField
const shownNames = (...names) => Object.fromEntries(names.map((n) => [n, text]))
const flags = (...names) => Object.fromEntries(names.map((n) => [n, text]))
const BUTTON_FIELDS = {
  buttonType: required,
  name: required,
  code: required,
  content: text,
  icon: text,
  ...flags('confirmFlag', 'permissionFlag', 'moreFlag'),
  confirmMessage: text,
  permissionCode: text,
  orderNo: order,
  ...shownNames('buttonTypeName', 'confirmFlagName', 'permissionFlagName', 'moreFlagName'),
}
const BUTTON_REQUIRED = ['buttonType', 'name', 'code', 'confirmFlag', 'permissionFlag', 'moreFlag']
const FIELD_BASICS = {
  view: required,
  name: required,
  code: required,
  dataType: required,
  dictionaryType: text,
  orderNo: order,
}

const SCHEMAS = {
  entity: {
    properties: {
      module: required,
      name: required,
      code: required,
      author: required,
      orderNo: order,
      remark: text,
      ...shownNames('moduleName'),
    },
    required: ['module', 'name', 'code', 'author'],
  },
  entityModel: {
    properties: {
      entity: required,
      parentModel: text,
      name: required,
      code: required,
      ...flags('mainModelFlag', 'selfReferenceFlag'),
      orderNo: order,
      remark: text,
      ...shownNames('parentModelName', 'mainModelFlagName', 'selfReferenceFlagName', 'entityName'),
    },
    required: ['entity', 'name', 'code', 'mainModelFlag', 'selfReferenceFlag'],
  },
  entityModelProperty: {
    properties: {
      entityModel: required,
      name: required,
      code: required,
      dataType: required,
      dictionaryType: text,
      serialNo: text,
      entityId: text,
      widgetType: text,
      formatPattern: text,
      maxLength: numberField,
      decimalLength: numberField,
      defaultValue: text,
      ...flags('nullFlag', 'uniqueFlag', 'mainFlag', 'parentPropertyFlag', 'databaseStoreFlag'),
      entityModelProperty: text,
      orderNo: order,
      remark: text,
      ...shownNames(
        'dataTypeName',
        'nullFlagName',
        'uniqueFlagName',
        'mainFlagName',
        'parentPropertyFlagName',
        'databaseStoreFlagName',
      ),
    },
    required: ['entityModel', 'name', 'code', 'dataType', 'uniqueFlag', 'mainFlag', 'parentPropertyFlag'],
  },
  entityView: {
    properties: {
      entity: required,
      entityModel: required,
      entityViewType: required,
      name: required,
      code: required,
      ...flags('mainViewFlag', 'mainReferenceViewFlag', 'enableAdvanceConfig'),
      orderNo: order,
      remark: text,
      ...flags(
        'beforeInit',
        'afterInit',
        'validateData',
        'beforeSave',
        'afterSave',
        'commonParamChange',
        'treePath',
        'advanceConfigRule',
        'advanceConfigOption',
      ),
      ...shownNames(
        'entityViewTypeName',
        'mainViewFlagName',
        'mainReferenceViewFlagName',
        'enableAdvanceConfigName',
        'entityModelName',
      ),
    },
    required: ['entity', 'entityModel', 'entityViewType', 'name', 'code'],
  },
  viewButtonTemplate: { properties: BUTTON_FIELDS, required: BUTTON_REQUIRED },
  viewButton: { properties: { ...BUTTON_FIELDS, view: required }, required: [...BUTTON_REQUIRED, 'view'] },
  template: {
    properties: {
      name: text,
      content: text,
      organizaiton: text,
      ...flags('time1', 'time2', 'time3', 'date1', 'day2', 'day3'),
      ...shownNames('organizaitonName'),
    },
  },
  viewProperty: {
    properties: {
      ...FIELD_BASICS,
      widgetType: text,
      formatPattern: text,
      defaultValue: text,
      ...flags('readonlyFlag', 'showFlag', 'requireFlag'),
      showExpression: text,
    },
    required: ['view', 'name', 'code', 'dataType', 'readonlyFlag', 'showFlag', 'requireFlag'],
  },
  viewQueryCondition: {
    properties: {
      ...FIELD_BASICS,
      widgetType: text,
      matchRule: text,
      formatPattern: text,
      defaultValue: text,
      ...flags('readonlyFlag', 'showFlag'),
    },
    required: ['view', 'name', 'code', 'dataType', 'readonlyFlag', 'showFlag'],
  },
  viewQueryResult: {
    properties: {
      ...FIELD_BASICS,
      width: numberField,
      ...flags('sortableFlag', 'showOverflowTooltipFlag', 'showFlag'),
      formatFunction: text,
    },
    required: ['view', 'name', 'code', 'dataType', 'sortableFlag', 'showOverflowTooltipFlag', 'showFlag'],
  },
  entityModelDataPermission: {
    properties: { modelId: required, tableName: text, rule: text, sqlPart: text, remark: text },
    required: ['modelId'],
  },
}

const DEFAULTS = {
  entityModel: { mainModelFlag: 'NO', selfReferenceFlag: 'NO' },
  entityModelProperty: {
    nullFlag: 'YES',
    uniqueFlag: 'NO',
    mainFlag: 'NO',
    parentPropertyFlag: 'NO',
    databaseStoreFlag: 'YES',
  },
  entityView: {
    mainViewFlag: 'NO',
    mainReferenceViewFlag: 'NO',
    enableAdvanceConfig: 'NO',
    advanceConfigRule: '',
    advanceConfigOption: '',
  },
  viewButtonTemplate: { confirmFlag: 'NO', permissionFlag: 'NO', moreFlag: 'NO' },
  viewButton: { confirmFlag: 'NO', permissionFlag: 'NO', moreFlag: 'NO' },
}

// What a view field starts as when it is made from a model property.
const FROM_PROPERTY = {
  viewQueryCondition: (p) => ({
    widgetType: p.widgetType || '',
    matchRule: p.dataType === 'STRING' ? 'LK' : '',
    formatPattern: p.formatPattern || '',
    defaultValue: '',
    readonlyFlag: 'NO',
    showFlag: 'YES',
  }),
  viewQueryResult: () => ({
    width: 120,
    sortableFlag: 'YES',
    formatFunction: '',
    showOverflowTooltipFlag: 'YES',
    showFlag: 'YES',
  }),
  viewProperty: (p) => ({
    widgetType: p.widgetType || '',
    formatPattern: p.formatPattern || '',
    defaultValue: p.defaultValue || '',
    readonlyFlag: 'NO',
    showFlag: 'YES',
    requireFlag: p.nullFlag === 'NO' ? 'YES' : 'NO',
    showExpression: '',
  }),
}
const VIEW_FIELDS = Object.keys(FROM_PROPERTY)

const byOrder = (a, b) => (Number(a.orderNo) || 0) - (Number(b.orderNo) || 0)

function shownOf(store, entity, row) {
  const name = (family, id) => (id ? (store.get(B[family], id)?.name ?? '') : '')
  switch (entity) {
    case 'entity':
      return { moduleName: store.get('/system/module/', row.module)?.name ?? '' }
    case 'entityModel':
      return {
        parentModelName: name('entityModel', row.parentModel),
        mainModelFlagName: yesNo(row.mainModelFlag),
        selfReferenceFlagName: yesNo(row.selfReferenceFlag),
        entityName: name('entity', row.entity),
      }
    case 'entityModelProperty':
      return {
        dataTypeName: labelIn('EntityModelPropertyType', row.dataType),
        nullFlagName: yesNo(row.nullFlag),
        uniqueFlagName: yesNo(row.uniqueFlag),
        mainFlagName: yesNo(row.mainFlag),
        parentPropertyFlagName: yesNo(row.parentPropertyFlag),
        databaseStoreFlagName: yesNo(row.databaseStoreFlag),
      }
    case 'entityView':
      return {
        entityViewTypeName: labelIn('EntityViewType', row.entityViewType),
        mainViewFlagName: yesNo(row.mainViewFlag),
        mainReferenceViewFlagName: yesNo(row.mainReferenceViewFlag),
        enableAdvanceConfigName: yesNo(row.enableAdvanceConfig),
        entityModelName: name('entityModel', row.entityModel),
      }
    case 'viewButtonTemplate':
    case 'viewButton':
      return {
        buttonTypeName: labelIn('ViewButtonType', row.buttonType),
        confirmFlagName: yesNo(row.confirmFlag),
        permissionFlagName: yesNo(row.permissionFlag),
        moreFlagName: yesNo(row.moreFlag),
      }
    case 'template':
      return { organizaitonName: store.get('/system/organization/', row.organizaiton)?.name ?? '' }
    default:
      return null
  }
}

// ---- data-permission rules -------------------------------------------------------------------

// How the condition builder asks for a value of each data type, and which operators apply.
function filterOptionOf(property) {
  const option = {
    value: property.code,
    label: property.name,
    renderType: 'TEXT',
    operatorKey: 'Text',
    collectionType: '',
    dictionaryType: '',
    multiple: false,
  }
  switch (property.dataType) {
    case 'INTEGER':
    case 'LONG':
    case 'DOUBLE':
    case 'DECIMAL':
      return { ...option, renderType: 'NUMBER', operatorKey: 'Number' }
    case 'DATA_DICTIONARY':
      return {
        ...option,
        renderType: 'SELECT',
        operatorKey: 'DataDictionary',
        dictionaryType: property.dictionaryType || '',
      }
    case 'ORGANIZATION_SINGLE':
    case 'ORGANIZATION_MULTIPLE':
      return {
        ...option,
        renderType: 'CASCADER',
        operatorKey: 'Collection',
        collectionType: 'Organization',
        multiple: true,
      }
    case 'USER_SINGLE':
      return { ...option, renderType: 'SELECT', operatorKey: 'User', collectionType: 'User' }
    default:
      return option
  }
}

const SYMBOLIC = /^\{@(CurrentUser|CurrentDepartment|CurrentUserGroup)@\}$/
const COMPARISONS = { EQ: '=', NE: '<>', NQ: '<>', GT: '>', GE: '>=', LT: '<', LE: '<=' }

// A value goes into a string literal only when it cannot leave it in any common dialect: quotes
// are doubled, and a backslash (an escape in some dialects, a plain character in others) or a
// control character is refused rather than guessed at.
const isUnsafeInLiteral = (text) =>
  [...text].some((c) => c === '\\' || c.charCodeAt(0) < 0x20 || c.charCodeAt(0) === 0x7f)
// The escape character of LIKE patterns: "%" and "_" in a value match themselves.
const LIKE_ESCAPE = '!'

const shortText = (text) => (text.length > 80 ? `${text.slice(0, 80)}…` : text)

/** A condition's value as text; anything but a text, a number or a boolean is refused. */
function textOf(value) {
  if (value === null || value === undefined) return ''
  if (!['string', 'number', 'boolean'].includes(typeof value)) throw new Refusal('条件的值必须是文本或数字')
  const text = String(value)
  if (isUnsafeInLiteral(text))
    throw new Refusal(`条件的值【${shortText(text)}】含有不能用于数据权限的字符（反斜杠或控制字符）`)
  return text
}

/** A value in SQL: the symbolic values stay for the back end to resolve, any other is quoted. */
function sqlValue(value) {
  const text = textOf(value)
  if (SYMBOLIC.test(text)) return text
  return `'${text.replace(/'/g, "''")}'`
}

/** Whether a property code can name a column of a data-permission rule: a plain word. */
export const isPermissionColumn = (code) => /^[A-Za-z_]\w*$/.test(String(code ?? ''))
const UNFIT_PROPERTY = (code) => `属性【${shortText(String(code ?? ''))}】不能用于数据权限`

/** A property code as a column: camel case to snake case; anything but a word is refused. */
function columnOf(property) {
  if (SYMBOLIC.test(property)) return property
  if (!isPermissionColumn(property)) throw new Refusal(UNFIT_PROPERTY(property))
  return property.replace(/[A-Z]/g, (c) => `_${c.toLowerCase()}`)
}

function conditionSql(condition) {
  if (!condition || typeof condition !== 'object' || Array.isArray(condition))
    throw new Refusal('规则格式不正确：条件必须是对象')
  const { property, operator, value } = condition
  if (typeof property !== 'string') throw new Refusal(NOT_TEXT('property'))
  const column = columnOf(property)
  const op = Array.isArray(operator) ? operator[operator.length - 1] : operator
  if (typeof op !== 'string') throw new Refusal(NOT_TEXT('operator'))
  const values = Array.isArray(value) ? value : [value]
  if (op === 'NL') return `${column} IS NULL`
  if (op === 'NN') return `${column} IS NOT NULL`
  if (COMPARISONS[op]) return `${column} ${COMPARISONS[op]} ${sqlValue(values[0])}`
  const like = (before, after) => {
    const pattern = textOf(values[0]).replace(/[!%_]/g, (c) => `${LIKE_ESCAPE}${c}`)
    return `${column} LIKE ${sqlValue(`${before}${pattern}${after}`)} ESCAPE '${LIKE_ESCAPE}'`
  }
  if (op === 'LK') return like('%', '%')
  if (op === 'RL') return like('', '%')
  if (op === 'LL') return like('%', '')
  if (op === 'IN' || op === 'CT') {
    if (values.length === 0) throw new Refusal('“包含”条件至少要有一个值')
    return `${column} IN (${values.map(sqlValue).join(', ')})`
  }
  throw new Refusal(`不支持的运算符：${shortText(String(op))}`)
}

// A rule's parts as the builder writes them; anything else (an object in place of a text) is refused.
const NOT_TEXT = (field) => `规则格式不正确：${field} 必须是文本`
const joiner = (logical) => {
  if (logical != null && typeof logical !== 'string') throw new Refusal(NOT_TEXT('logicalOperator'))
  return String(logical).toLowerCase() === 'or' ? ' OR ' : ' AND '
}

/**
 * The SQL fragment of a rule as the builder writes it: groups of conditions. A rule of another
 * shape (filters not a list, conditions not a list of objects) is refused, not half read.
 */
export function sqlOfRule(rule) {
  if (!rule || typeof rule !== 'object' || Array.isArray(rule)) throw new Refusal('规则格式不正确：规则必须是对象')
  const filters = rule.filters ?? []
  if (!Array.isArray(filters)) throw new Refusal('规则格式不正确：filters 必须是列表')
  const groups = filters.map((group) => {
    if (!group || typeof group !== 'object' || Array.isArray(group))
      throw new Refusal('规则格式不正确：条件组必须是对象')
    const conditions = group.conditions ?? []
    if (!Array.isArray(conditions)) throw new Refusal('规则格式不正确：conditions 必须是列表')
    return conditions.length ? `(${conditions.map(conditionSql).join(joiner(group.logicalOperator))})` : ''
  })
  return groups.filter(Boolean).join(joiner(rule.logicalOperator))
}

function treeWithLabels(rows, parentField) {
  const sorted = [...rows].sort(byOrder)
  const ids = new Set(sorted.map((r) => r.id))
  const grow = (row) => {
    const children = sorted.filter((r) => r[parentField] === row.id).map(grow)
    return { id: row.id, value: row.id, label: row.name, ...(children.length ? { children } : {}) }
  }
  return sorted.filter((r) => !ids.has(r[parentField])).map(grow)
}

function seed(store) {
  store.seed('/system/module/', ENTITY_CONFIG_DEMO.modules)
  for (const [entity, rows] of Object.entries(ENTITY_CONFIG_DEMO)) if (B[entity]) store.seed(B[entity], rows)
}

// What a designed form may not hold, as a back end checks it before storing: a field named after
// a member of every object, a list of more than 1000 items (a select that stalls the page), or a
// text with "{{…}}", which the form library fills in from its own data.
const DESIGN_LIST_LIMIT = 1000
const RESERVED_FIELDS = new Set([
  '__proto__',
  'constructor',
  'prototype',
  ...Object.getOwnPropertyNames(Object.prototype),
])
function designProblem(value, depth = 0) {
  if (depth > 64) return '嵌套过深'
  if (typeof value === 'string')
    return /\{\{[\s\S]*\}\}/.test(value) ? `文本不能含有“{{ }}”：${value.slice(0, 40)}` : ''
  if (Array.isArray(value)) {
    if (value.length > DESIGN_LIST_LIMIT) return `列表不能超过 ${DESIGN_LIST_LIMIT} 项`
    for (const item of value) {
      const problem = designProblem(item, depth + 1)
      if (problem) return problem
    }
    return ''
  }
  if (value && typeof value === 'object') {
    if (typeof value.field === 'string' && RESERVED_FIELDS.has(value.field)) return `字段名“${value.field}”是保留名`
    for (const [key, inner] of Object.entries(value)) {
      const problem = designProblem(key, depth + 1) || designProblem(inner, depth + 1)
      if (problem) return problem
    }
  }
  return ''
}

export default function register(service) {
  const { store } = service
  const types = {}
  for (const entity of Object.keys(SCHEMAS)) {
    types[entity] = service.records.define(B[entity], {
      schema: SCHEMAS[entity],
      defaults: () => ({ ...(DEFAULTS[entity] || {}) }),
      shown: (row) => shownOf(store, entity, row),
      sort: [['orderNo', 1]],
    })
  }
  // Every property of a model is offered to its data-permission rule: a code that cannot name a
  // column there is refused when the property is saved, not only when the SQL is generated.
  service.records.define(B.entityModelProperty, {
    beforeSave: (property) => {
      if (!isPermissionColumn(property.code)) throw new Refusal(UNFIT_PROPERTY(property.code))
      return property
    },
  })
  service.seedEntityConfig = () => seed(store)
  service.onDemo(() => seed(store))

  const idsOf = (text) =>
    String(text || '')
      .split(',')
      .filter(Boolean)

  // Generating tables and code: the back end's generator is not part of the stand-in; it checks
  // the entities and answers as the generator does.
  for (const [action, message] of [
    ['generateTable', '生成库表成功'],
    ['generateCode', '生成代码成功'],
  ]) {
    service.route('POST', `/pro/entityconfig/entity/${action}/:ids`, ({ params }) => {
      const ids = idsOf(params.ids)
      if (!ids.length || ids.some((id) => !store.get(B.entity, id))) return { status: 400, message: '记录不存在' }
      return { data: ids.length, message }
    })
  }

  const propertiesOf = (modelId) =>
    types.entityModelProperty
      .all()
      .filter((p) => p.entityModel === modelId)
      .sort(byOrder)
  service.route('GET', '/pro/entityconfig/entityModelProperty/:modelId/list', ({ params }) => ({
    data: propertiesOf(params.modelId).map((p) => types.entityModelProperty.show(p)),
  }))
  service.route('GET', '/pro/entityconfig/entityModelProperty/:modelId/getFullPropertyListForFilter', ({ params }) => ({
    data: propertiesOf(params.modelId).map(filterOptionOf),
  }))

  // The fields of a view (conditions, result columns, form properties).
  const viewOf = (id) => store.get(B.entityView, id)
  for (const kind of VIEW_FIELDS) {
    const type = types[kind]
    const fieldsOf = (viewId) =>
      type
        .all()
        .filter((f) => f.view === viewId)
        .sort(byOrder)
    const prefix = `/pro/entityconfig/${kind}/:viewId`
    const addFrom = (view, property, orderNo) =>
      type.insert({
        view: view.id,
        name: property.name,
        code: property.code,
        dataType: property.dataType,
        dictionaryType: property.dictionaryType || '',
        orderNo,
        ...FROM_PROPERTY[kind](property),
      })

    service.route('GET', `${prefix}/list`, ({ params }) => ({ data: fieldsOf(params.viewId) }))
    service.route('POST', `${prefix}/addFromModelProperty/:code`, ({ params }) => {
      const view = viewOf(params.viewId)
      const property = view && propertiesOf(view.entityModel).find((p) => p.code === params.code)
      if (!property) return { status: 400, message: '记录不存在' }
      if (fieldsOf(view.id).some((f) => f.code === property.code))
        return { status: 400, message: `【${property.name}】已存在` }
      return { data: addFrom(view, property, fieldsOf(view.id).length + 1), message: '添加成功' }
    })
    service.route('POST', `${prefix}/addBatchFromModelProperty`, ({ params }) => {
      const view = viewOf(params.viewId)
      if (!view) return { status: 400, message: '记录不存在' }
      const present = new Set(fieldsOf(view.id).map((f) => f.code))
      let next = present.size
      const added = propertiesOf(view.entityModel)
        .filter((p) => !present.has(p.code))
        .map((p) => addFrom(view, p, ++next))
      return { data: added.length, message: '添加成功' }
    })
    service.route('PUT', `${prefix}/updateSort`, ({ params, body }) => {
      if (!Array.isArray(body)) return { status: 400, message: '请求体必须是排序数组' }
      const fields = fieldsOf(params.viewId)
      for (const { index, code } of body) {
        const field = fields.find((f) => f.code === code)
        if (field) type.update(field.id, { orderNo: Number(index) + 1 })
      }
      return { message: '' }
    })
    service.route('DELETE', `${prefix}/clear`, ({ params }) => {
      for (const field of fieldsOf(params.viewId)) type.remove(field.id)
      return { message: '删除成功' }
    })
  }

  // Buttons of a view, by button type.
  const buttonsOf = (viewId, buttonType) =>
    types.viewButton
      .all()
      .filter((b) => b.view === viewId && b.buttonType === buttonType)
      .sort(byOrder)
  service.route('GET', '/pro/entityconfig/viewButton/:viewId/listByViewAndType', ({ params, query }) => ({
    data: buttonsOf(params.viewId, query.buttonType).map((b) => types.viewButton.show(b)),
  }))
  service.route('PUT', '/pro/entityconfig/viewButton/:viewId/updateButtonSort', ({ params, body }) => {
    if (!Array.isArray(body)) return { status: 400, message: '请求体必须是排序数组' }
    const buttons = types.viewButton.all().filter((b) => b.view === params.viewId)
    for (const { index, code } of body) {
      const button = buttons.find((b) => b.code === code)
      if (button) types.viewButton.update(button.id, { orderNo: Number(index) + 1 })
    }
    return { message: '' }
  })
  service.route('DELETE', '/pro/entityconfig/viewButton/:viewId/:buttonType/clear', ({ params }) => {
    for (const button of buttonsOf(params.viewId, params.buttonType)) types.viewButton.remove(button.id)
    return { message: '删除成功' }
  })
  service.route('POST', '/pro/entityconfig/viewButton/:viewId/:buttonType/addFromTemplate/', ({ params, body }) => {
    if (!viewOf(params.viewId)) return { status: 400, message: '记录不存在' }
    if (!Array.isArray(body)) return { status: 400, message: '请求体必须是模板编码数组' }
    const present = new Set(buttonsOf(params.viewId, params.buttonType).map((b) => b.code))
    let next = present.size
    const templates = types.viewButtonTemplate
      .all()
      .filter((t) => t.buttonType === params.buttonType && body.includes(t.code) && !present.has(t.code))
    for (const template of templates.sort(byOrder)) {
      const { id: _id, ownerId: _o, createTime: _c, updateTime: _u, ...fields } = template
      types.viewButton.insert({ ...fields, view: params.viewId, orderNo: ++next })
    }
    return { data: templates.length, message: '添加成功' }
  })

  // The designed form of a view.
  service.route('PUT', '/pro/entityconfig/entityView/updateAdvanceConfig', ({ body }) => {
    if (!body || typeof body !== 'object' || !body.id) return { status: 400, message: '请求体必须是带 id 的记录' }
    for (const [name, label] of [
      ['advanceConfigRule', '表单规则'],
      ['advanceConfigOption', '表单选项'],
    ]) {
      if (typeof body[name] !== 'string') return { status: 400, message: `【${label}】必须是文本` }
      let parsed
      try {
        parsed = JSON.parse(body[name])
      } catch {
        return { status: 400, message: `【${label}】不是有效的 JSON` }
      }
      const problem = designProblem(parsed)
      if (problem) return { status: 400, message: `【${label}】${problem}` }
    }
    const saved = types.entityView.update(body.id, {
      advanceConfigRule: body.advanceConfigRule,
      advanceConfigOption: body.advanceConfigOption,
    })
    return saved ? { data: types.entityView.show(saved), message: '保存成功' } : { status: 400, message: '记录不存在' }
  })

  // Data-permission rules: one per model.
  service.route('GET', '/pro/entityconfig/entityModelDataPermission/getOrInit', ({ query }) => {
    const model = store.get(B.entityModel, query.modelId)
    if (!model) return { status: 400, message: '实体模型不存在' }
    const found = types.entityModelDataPermission.all().find((r) => r.modelId === model.id)
    if (found) return { data: found }
    const created = types.entityModelDataPermission.insert({
      modelId: model.id,
      tableName: model.code,
      rule: '{}',
      sqlPart: '',
      remark: '',
    })
    return { data: created }
  })
  service.route('POST', '/pro/entityconfig/entityModelDataPermission/:modelId/generateSqlPart', ({ params, body }) => {
    if (!store.get(B.entityModel, params.modelId)) return { status: 400, message: '记录不存在' }
    let rule = body
    const text = bodyText(body) // the page sends the rule as its JSON text
    if (text !== null) {
      try {
        rule = JSON.parse(text || '{}')
      } catch {
        return { status: 400, message: '规则不是有效的 JSON' }
      }
    }
    return { data: sqlOfRule(rule) }
  })

  // The organisation and user-group trees as the condition builder's cascader shows them.
  service.route('GET', '/pro/system/organization/cascader', () => ({
    data: treeWithLabels(store.all('/system/organization/'), 'organization'),
  }))
  service.route('GET', '/pro/system/userGroup/cascader', () => ({
    data: treeWithLabels(store.all('/system/userGroup/'), 'userGroup'),
  }))
}
