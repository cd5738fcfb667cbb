// The sample low-code configuration: a leave request entity on the platform's base model, with
// its properties, five views (list, tree, reference, add, modify), the list's conditions, columns
// and buttons, the add view's form properties, the button templates, a data-permission rule; and
// the sample entity, described with a modify view laid out in the designer, with one record.
// Plain data, read by entityconfig.mjs.

const property = (id, code, name, dataType, widgetType, extra = {}) => ({
  id,
  entityModel: 'em-leave',
  code,
  name,
  dataType,
  widgetType,
  dictionaryType: '',
  serialNo: '',
  entityId: '',
  formatPattern: '',
  maxLength: null,
  decimalLength: null,
  defaultValue: '',
  nullFlag: 'YES',
  uniqueFlag: 'NO',
  entityModelProperty: '',
  mainFlag: 'NO',
  parentPropertyFlag: 'NO',
  databaseStoreFlag: 'YES',
  remark: '',
  ...extra,
})
const view = (id, entityViewType, name, code, extra = {}) => ({
  id,
  entity: 'ent-leave',
  entityModel: 'em-leave',
  entityViewType,
  name,
  code,
  mainViewFlag: 'NO',
  mainReferenceViewFlag: 'NO',
  enableAdvanceConfig: 'NO',
  remark: '',
  beforeInit: '',
  afterInit: '',
  validateData: '',
  beforeSave: '',
  afterSave: '',
  commonParamChange: '',
  treePath: '',
  advanceConfigRule: '',
  advanceConfigOption: '',
  ...extra,
})
const button = (id, buttonType, code, name, orderNo, extra = {}) => ({
  id,
  buttonType,
  code,
  name,
  content: '',
  icon: '',
  confirmFlag: 'NO',
  confirmMessage: '',
  permissionFlag: 'NO',
  permissionCode: '',
  moreFlag: 'NO',
  orderNo,
  ...extra,
})

const NAME = property('emp-name', 'name', '名称', 'STRING', 'TEXT', {
  maxLength: 64,
  nullFlag: 'NO',
  mainFlag: 'YES',
  orderNo: 1,
})
const DAYS = property('emp-days', 'days', '天数', 'INTEGER', 'TEXT', { orderNo: 2 })
const ORG = property('emp-org', 'organization', '部门', 'ORGANIZATION_SINGLE', 'ORGANIZATION_SINGLE_SELECT', {
  orderNo: 3,
})
const STATUS = property('emp-status', 'status', '状态', 'DATA_DICTIONARY', 'DROP_DOWN_LIST', {
  dictionaryType: 'Status',
  maxLength: 32,
  defaultValue: 'NORMAL',
  orderNo: 4,
})
const START = property('emp-start', 'startTime', '开始时间', 'DATETIME', 'DATETIME', {
  formatPattern: 'MINITE',
  orderNo: 5,
})
const REMARK = property('emp-remark', 'remark', '备注', 'TEXT', 'TEXTAREA', { orderNo: 6 })

// The sample entity as the configuration describes it: its modify view was laid out in the designer.
const sample = (id, code, name, dataType, widgetType, orderNo, extra = {}) =>
  property(id, code, name, dataType, widgetType, { entityModel: 'em-template', orderNo, ...extra })
const SAMPLE_PROPERTIES = [
  sample('emp-t-name', 'name', '名称', 'STRING', 'TEXT', 1, { maxLength: 64 }),
  sample('emp-t-content', 'content', '描述', 'TEXT', 'TEXTAREA', 2),
  sample('emp-t-org', 'organizaiton', '组织机构', 'ORGANIZATION_SINGLE', 'ORGANIZATION_SINGLE_SELECT', 3),
  sample('emp-t-day3', 'day3', '年月日时分秒', 'DATETIME', 'DATETIME', 4, { formatPattern: 'SECOND' }),
]
const designedCell = (rule) => ({
  type: 'col',
  props: { span: 12 },
  _fc_drag_tag: 'col',
  hidden: false,
  display: true,
  children: [rule],
})
const designedRow = (...rules) => ({
  type: 'fcRow',
  _fc_drag_tag: 'fcRow',
  hidden: false,
  display: true,
  children: rules.map(designedCell),
})
const SAMPLE_MODIFY_RULE = [
  designedRow(
    {
      type: 'input',
      field: 'name',
      title: '名称',
      value: '',
      props: {},
      validate: [{ required: true, message: '【名称】不能为空', trigger: 'blur' }],
    },
    { type: 'OrganizationSingleSelect', field: 'organizaiton', title: '组织机构', value: '', props: {} },
  ),
  designedRow(
    { type: 'input', field: 'content', title: '描述', value: '', props: { type: 'textarea', rows: 4 } },
    {
      type: 'datePicker',
      field: 'day3',
      title: '年月日时分秒',
      value: '',
      props: { type: 'datetime', valueFormat: 'YYYY-MM-DD HH:mm:ss' },
    },
  ),
]
const SAMPLE_MODIFY_OPTION = {
  form: {
    labelPosition: 'right',
    size: 'default',
    labelWidth: '120px',
    hideRequiredAsterisk: false,
    showMessage: true,
    inlineMessage: false,
  },
  submitBtn: false,
}

const formProperty = (id, viewId, p, orderNo, extra = {}) => ({
  id,
  view: viewId,
  name: p.name,
  code: p.code,
  dataType: p.dataType,
  dictionaryType: p.dictionaryType,
  widgetType: p.widgetType,
  formatPattern: p.formatPattern,
  readonlyFlag: 'NO',
  defaultValue: p.defaultValue,
  showFlag: 'YES',
  showExpression: '',
  requireFlag: 'NO',
  orderNo,
  ...extra,
})

export const ENTITY_CONFIG_DEMO = {
  modules: [
    { id: 'mod-oa', app: 'PLATFORM', name: '办公', code: 'oa', abbreviation: 'oa', packagePath: 'oa', orderNo: 2 },
  ],
  entity: [
    // The platform's base entity: its models are the parents of every other model.
    {
      id: '1',
      module: 'mod-oa',
      name: '基础实体',
      code: 'base',
      author: '平台',
      orderNo: 0,
      remark: '基础模型所在的实体',
    },
    { id: 'ent-leave', module: 'mod-oa', name: '请假单', code: 'leave', author: '演示管理员', orderNo: 1, remark: '' },
    {
      id: 'ent-template',
      module: 'mod-oa',
      name: '示例实体',
      code: 'template',
      author: '平台',
      orderNo: 2,
      remark: '每种字段各一个',
    },
  ],
  entityModel: [
    {
      id: 'em-base',
      entity: '1',
      parentModel: '',
      name: '基础模型',
      code: 'BaseModel',
      mainModelFlag: 'NO',
      selfReferenceFlag: 'NO',
      orderNo: 1,
      remark: '',
    },
    {
      id: 'em-leave',
      entity: 'ent-leave',
      parentModel: 'em-base',
      name: '请假单',
      code: 'leave',
      mainModelFlag: 'YES',
      selfReferenceFlag: 'NO',
      orderNo: 1,
      remark: '',
    },
    {
      id: 'em-template',
      entity: 'ent-template',
      parentModel: 'em-base',
      name: '示例实体',
      code: 'template',
      mainModelFlag: 'YES',
      selfReferenceFlag: 'NO',
      orderNo: 1,
      remark: '',
    },
  ],
  entityModelProperty: [NAME, DAYS, ORG, STATUS, START, REMARK, ...SAMPLE_PROPERTIES],
  entityView: [
    view('ev-list', 'LIST', '列表视图', 'list', { mainViewFlag: 'YES', orderNo: 1 }),
    view('ev-tree', 'TREE', '树视图', 'tree', { orderNo: 2 }),
    view('ev-reference', 'REFERENCE', '参照视图', 'reference', { mainReferenceViewFlag: 'YES', orderNo: 3 }),
    view('ev-add', 'ADD', '新增视图', 'add', { enableAdvanceConfig: 'YES', orderNo: 4 }),
    view('ev-modify', 'MODIFY', '修改视图', 'modify', { enableAdvanceConfig: 'YES', orderNo: 5 }),
    view('ev-template-modify', 'MODIFY', '修改视图', 'modify', {
      entity: 'ent-template',
      entityModel: 'em-template',
      enableAdvanceConfig: 'YES',
      orderNo: 1,
      advanceConfigRule: JSON.stringify(SAMPLE_MODIFY_RULE),
      advanceConfigOption: JSON.stringify(SAMPLE_MODIFY_OPTION),
    }),
  ],
  viewQueryCondition: [
    {
      id: 'vqc-name',
      view: 'ev-list',
      name: '名称',
      code: 'name',
      dataType: 'STRING',
      dictionaryType: '',
      widgetType: 'TEXT',
      matchRule: 'LK',
      formatPattern: '',
      defaultValue: '',
      readonlyFlag: 'NO',
      showFlag: 'YES',
      orderNo: 1,
    },
  ],
  viewQueryResult: [
    {
      id: 'vqr-name',
      view: 'ev-list',
      name: '名称',
      code: 'name',
      dataType: 'STRING',
      dictionaryType: '',
      width: 160,
      sortableFlag: 'YES',
      formatFunction: '',
      showOverflowTooltipFlag: 'YES',
      showFlag: 'YES',
      orderNo: 1,
    },
    {
      id: 'vqr-days',
      view: 'ev-list',
      name: '天数',
      code: 'days',
      dataType: 'INTEGER',
      dictionaryType: '',
      width: 80,
      sortableFlag: 'YES',
      formatFunction: '',
      showOverflowTooltipFlag: 'NO',
      showFlag: 'YES',
      orderNo: 2,
    },
  ],
  viewProperty: [
    formProperty('vp-add-name', 'ev-add', NAME, 1, { requireFlag: 'YES' }),
    formProperty('vp-add-days', 'ev-add', DAYS, 2),
    formProperty('vp-add-status', 'ev-add', STATUS, 3),
    formProperty('vp-mod-name', 'ev-modify', NAME, 1, { requireFlag: 'YES' }),
    formProperty('vp-mod-org', 'ev-modify', ORG, 2),
    formProperty('vp-mod-start', 'ev-modify', START, 3),
    formProperty('vp-mod-remark', 'ev-modify', { ...REMARK, widgetType: 'TEXTAREA' }, 4, { readonlyFlag: 'YES' }),
  ],
  viewButtonTemplate: [
    button('vbt-add', 'LIST_PAGE', 'add', '新增', 1, { icon: 'ep:plus', permissionFlag: 'YES', permissionCode: 'add' }),
    button('vbt-remove', 'LIST_PAGE', 'batchRemove', '删除', 2, {
      icon: 'ep:delete',
      confirmFlag: 'YES',
      confirmMessage: '此操作将删除选中的记录, 是否继续?',
    }),
    button('vbt-export', 'LIST_PAGE', 'export', '导出', 3, { moreFlag: 'YES' }),
    button('vbt-modify', 'LIST_ROW', 'modify', '修改', 1, { content: 'this.modify(row.id)' }),
    button('vbt-row-remove', 'LIST_ROW', 'remove', '删除', 2, {
      content: 'this.remove(row.id)',
      confirmFlag: 'YES',
      confirmMessage: '确定删除该记录吗?',
    }),
    button('vbt-save', 'MODIFY_PAGE', 'save', '保存', 1, { content: 'this.save()' }),
  ],
  viewButton: [
    { ...button('vb-list-add', 'LIST_PAGE', 'add', '新增', 1, { icon: 'ep:plus' }), view: 'ev-list' },
    {
      ...button('vb-list-modify', 'LIST_ROW', 'modify', '修改', 1, { content: 'this.modify(row.id)' }),
      view: 'ev-list',
    },
  ],
  entityModelDataPermission: [
    {
      id: 'emdp-leave',
      modelId: 'em-leave',
      tableName: 'leave',
      remark: '只看本部门的请假单',
      rule: JSON.stringify(
        {
          filters: [
            {
              conditions: [{ property: 'organization', operator: 'IN', value: ['{@CurrentDepartment@}'] }],
              logicalOperator: 'and',
            },
          ],
          logicalOperator: 'and',
        },
        null,
        '\t',
      ),
      sqlPart: '(organization IN ({@CurrentDepartment@}))',
    },
  ],
  template: [
    {
      id: 'tpl-1',
      name: '示例记录',
      content: '每种字段各一个',
      organizaiton: 'org-rd',
      time1: '09:30:15',
      time2: '09:30',
      time3: '09',
      date1: '2026-12-14 00:00:00',
      day2: '2026-12-14 09:30:00',
      day3: '2026-12-14 09:30:15',
    },
  ],
}
