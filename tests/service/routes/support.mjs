// Content and desktop administration: the portlet catalog and its parameters, desktop templates,
// content templates and serial-number rules, with the display names their lists show. The
// catalog and the templates themselves are seeded by the desktop routes (every desktop reads them).
import { textField } from '../records.mjs'
import { DICTIONARIES } from '../data/dictionaries.mjs'

const PORTLET = '/support/portlet/'
const PORTLET_PARAM = '/support/portletParam/'
const DESKTOP_TEMPLATE = '/support/desktopTemplate/'
const CONTENT_TEMPLATE = '/support/contentTemplate/'
const SERIAL_NO = '/support/serialNo/'
const MODULE = '/system/module/'

Object.assign(DICTIONARIES, {
  ContentTemplateCategory: [
    { code: 'NOTICE', label: '通告' },
    { code: 'MESSAGE', label: '消息' },
    { code: 'MAIL', label: '邮件' },
  ],
  ContentTemplateType: [
    { code: 'TEXT', label: '文本' },
    { code: 'HTML', label: '富文本' },
    { code: 'NONE', label: '无内容' },
  ],
  SerialNoResetStrategy: [
    { code: 'NEVER', label: '不重置' },
    { code: 'DAILY', label: '每天' },
    { code: 'MONTHLY', label: '每月' },
    { code: 'YEARLY', label: '每年' },
  ],
})
const labelOf = (dictionary, code) => DICTIONARIES[dictionary]?.find((i) => i.code === code)?.label ?? ''

const required = { type: 'string', minLength: 1 }
const requiredNumber = { anyOf: [{ type: 'number' }, { type: 'string', pattern: '^\\d+$' }] }
const status = { enum: ['NORMAL', 'DISABLED'] }
const orderNo = { anyOf: [{ type: 'null' }, { type: 'string' }, { type: 'number' }] }

export default function register(service) {
  const { records, store } = service

  records.define(PORTLET, {
    schema: {
      properties: {
        category: required,
        name: required,
        code: required,
        width: requiredNumber,
        height: requiredNumber,
        status,
        orderNo,
        remark: textField,
      },
      required: ['category', 'name', 'code', 'width', 'height', 'status'],
    },
    defaults: () => ({ status: 'NORMAL' }),
    shown: (p) => ({ statusName: labelOf('Status', p.status), categoryName: labelOf('PortletCategory', p.category) }),
  })
  records.define(PORTLET_PARAM, {
    schema: {
      properties: { portlet: required, name: required, code: required, value: textField, orderNo, remark: textField },
      required: ['portlet', 'name', 'code'],
    },
    shown: (p) => ({ portletName: store.get(PORTLET, p.portlet)?.name ?? '' }),
    sort: [['orderNo', 1]],
  })
  records.define(DESKTOP_TEMPLATE, {
    // the layout is stored as the text the editor saved, whatever it holds: a template that does
    // not parse stays as it is until someone saves a new one
    schema: {
      properties: { name: required, code: required, config: textField, status, orderNo, remark: textField },
      required: ['name', 'code', 'status'],
    },
    defaults: () => ({ status: 'NORMAL', config: '' }),
    shown: (t) => ({ statusName: labelOf('Status', t.status) }),
  })
  records.define(CONTENT_TEMPLATE, {
    schema: {
      properties: {
        category: required,
        name: required,
        code: required,
        type: required,
        content: textField,
        orderNo,
        remark: textField,
      },
      required: ['category', 'name', 'code', 'type'],
    },
    shown: (t) => ({
      categoryName: labelOf('ContentTemplateCategory', t.category),
      typeName: labelOf('ContentTemplateType', t.type),
    }),
    sort: [['orderNo', 1]],
  })
  records.define(SERIAL_NO, {
    schema: {
      properties: {
        module: required,
        name: required,
        code: required,
        prefix: textField,
        dateFormat: textField,
        length: requiredNumber,
        connector: textField,
        currentValue: requiredNumber,
        resetStrategy: required,
        orderNo,
        remark: textField,
      },
      required: ['module', 'name', 'code', 'length', 'currentValue', 'resetStrategy'],
    },
    defaults: () => ({ currentValue: '0', resetStrategy: 'NEVER' }),
    shown: (r) => ({
      resetStrategyName: labelOf('SerialNoResetStrategy', r.resetStrategy),
      moduleName: store.get(MODULE, r.module)?.name ?? '',
    }),
    sort: [['orderNo', 1]],
  })

  service.onDemo(() => {
    store.seed(CONTENT_TEMPLATE, [
      {
        id: 'ct-welcome',
        category: 'MESSAGE',
        name: '欢迎消息',
        code: 'welcome',
        type: 'TEXT',
        content: '欢迎加入，先从左侧菜单安排你的第一项任务。',
        orderNo: '01',
      },
      {
        id: 'ct-release',
        category: 'NOTICE',
        name: '版本说明',
        code: 'release',
        type: 'HTML',
        content: '## 本次更新\n\n- 新增：\n- 改进：\n\n## 注意事项\n\n升级后请重新登录。',
        orderNo: '02',
      },
      { id: 'ct-blank', category: 'MAIL', name: '空白邮件', code: 'blank', type: 'NONE', content: '', orderNo: '03' },
    ])
    if (!store.get(MODULE, 'mod-support')) {
      store.put(MODULE, {
        id: 'mod-support',
        app: 'PLATFORM',
        name: '内容支撑',
        code: 'support',
        abbreviation: 'sup',
        packagePath: 'support',
        orderNo: 2,
      })
    }
    store.seed(SERIAL_NO, [
      {
        id: 'sn-notice',
        module: 'mod-support',
        name: '通告编号',
        code: 'noticeNo',
        prefix: 'TG',
        dateFormat: 'yyyyMMdd',
        length: '4',
        connector: '-',
        currentValue: '12',
        resetStrategy: 'DAILY',
        orderNo: '01',
      },
      {
        id: 'sn-template',
        module: 'mod-support',
        name: '模板编号',
        code: 'templateNo',
        prefix: 'MB',
        dateFormat: '',
        length: '6',
        connector: '',
        currentValue: '3',
        resetStrategy: 'NEVER',
        orderNo: '02',
      },
    ])
  })
}
