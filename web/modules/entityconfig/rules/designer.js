// The advanced form of a view: the designer's form options, the widgets of ours it offers, the
// initial rule built from the view's form properties, and reading and writing the stored texts.
// Stored rules are plain JSON: they are read with JSON.parse and never revived into functions, and
// pass the allow-list of designed forms when read and when saved, so no stored text becomes code in
// another user's dialog.
import { drawableOptions, drawableRule } from '@/core/components/designed/designedRule.js'
import { dateFormatter } from '@/core/utils/date.js'

/** The one name of the rich-text widget: designer menu, initial rules and renderer alike. */
export const RICH_TEXT_WIDGET = 'RichText'

/** Form options the designer starts with. */
export function designerFormOptions() {
  return {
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
}

// The designer's own widgets whose rules a designed form may not hold (the allow-list drops them
// on saving and drawing): HTML and text blocks, images, buttons, tags and the other decorations,
// tabs, cards and tables, nested forms, its own rich-text editor and signature pad, and the upload
// widget (it posts to any address set in the form). They are left out of its menus.
const DESIGNER_ITEMS_LEFT_OUT = Object.freeze([
  'upload',
  'fcEditor',
  'signaturePad',
  'group',
  'subForm',
  'tableForm',
  'tableFormColumn',
  'elAlert',
  'elButton',
  'text',
  'fcTitle',
  'html',
  'elDivider',
  'elTag',
  'elImage',
  'fcTable',
  'elTabs',
  'elTabPane',
  'space',
  'elCard',
  'elCollapse',
  'elCollapseItem',
])

/**
 * The designer's settings: only what a designed form may hold is offered (no events, linkage,
 * custom props, styles or translations, which the allow-list would drop), and none of its panels
 * that talk to an outside service.
 */
export function designerConfig() {
  return {
    hiddenMenu: ['subform', 'aide'],
    hiddenItem: [...DESIGNER_ITEMS_LEFT_OUT],
    hiddenFormConfig: ['formCreateFormName', 'class', 'formCreate_event'],
    hiddenItemConfig: { select: ['remote', 'remoteMethod'] },
    showEventForm: false,
    showControl: false,
    showCustomProps: false,
    showStyleForm: false,
    showLanguage: false,
    // its AI panel posts the whole design to an outside service
    showAi: false,
  }
}

/** The widgets of ours in the designer's "自定义" menu, in order: [name, label, props]. */
export const CUSTOM_WIDGETS = Object.freeze([
  ['DictionarySelect', '字典下拉', ['code']],
  ['DictionaryRadioGroup', '单选按钮组', ['code']],
  ['OrganizationSingleSelect', '组织机构单选', []],
  ['OrganizationMultipleSelect', '组织机构多选', []],
  ['UserSingleSelect', '用户单选', []],
  ['IconPicker', '图标', []],
  [RICH_TEXT_WIDGET, '富文本', []],
  ['AttachmentUploader', '附件上传', []],
  ['AttachmentManager', '附件管理', []],
  ['AttachmentViewer', '附件查看', []],
  ['AttachmentManagerAndUploader', '附件管理上传', []],
])

/**
 * The designer's description of one custom widget: icon, label, name, a new field "uni" + a counter
 * of that widget starting at 1, the title = the label, and the editable properties.
 */
export function customWidgetDescription([name, label, editable]) {
  let counter = 0
  return {
    icon: 'icon-select',
    label,
    name,
    rule() {
      counter += 1
      return { type: name, field: `uni${counter}`, title: label, info: '', props: {} }
    },
    props() {
      return editable.map((prop) => ({ type: 'input', field: prop, title: '字典类型编码' }))
    },
  }
}

const ATTACHMENT_PROPS = { entityId: '@EntityId@', entityType: '@EntityType@', moduleCode: '@ModuleCode@' }

/** The widget of one form property by its widget type: {type, props}. */
export function widgetOf(property, formatter = dateFormatter) {
  switch (property.widgetType) {
    case 'TEXT':
      return { type: 'input', props: {} }
    case 'TEXTAREA':
      return { type: 'input', props: { type: 'textarea', rows: 4 } }
    case 'RICH_TEXT':
      return { type: RICH_TEXT_WIDGET, props: {} }
    case 'DROP_DOWN_LIST':
      return { type: 'DictionarySelect', props: { code: property.dictionaryType ?? '' } }
    case 'RADIO_BUTTON_GROUP':
      return { type: 'DictionaryRadioGroup', props: { code: property.dictionaryType ?? '' } }
    case 'ORGANIZATION_SINGLE_SELECT':
      return { type: 'OrganizationSingleSelect', props: {} }
    case 'ORGANIZATION_MULTIPLE_SELECT':
      return { type: 'OrganizationMultipleSelect', props: {} }
    case 'USER_SINGLE_SELECT':
      return { type: 'UserSingleSelect', props: {} }
    case 'ICON_PICKER':
      return { type: 'IconPicker', props: {} }
    case 'DATETIME':
      return {
        type: 'datePicker',
        props: {
          valueFormat: formatter.getDatetimeFormat(property.formatPattern),
          type: formatter.getDatetimeType(property.formatPattern),
        },
      }
    case 'MANAGE_AND_UPLOAD':
      return { type: 'AttachmentManagerAndUploader', props: { ...ATTACHMENT_PROPS } }
    case 'UPLOAD':
      return { type: 'AttachmentUploader', props: { ...ATTACHMENT_PROPS } }
    case 'MANAGE':
      return { type: 'AttachmentManager', props: { entityId: '@EntityId@' }, ref: 'attachmentManager' }
    case 'VIEW':
      return { type: 'AttachmentViewer', props: { entityId: '@EntityId@' } }
    default:
      return { type: 'input', props: {} }
  }
}

/** One form property as a designer rule. */
export function propertyRule(property, formatter = dateFormatter) {
  const { type, props, ref } = widgetOf(property, formatter)
  const rule = {
    type,
    field: property.code,
    title: property.name,
    value: property.defaultValue ?? '',
    props: { ...props },
  }
  if (ref) rule.ref = ref
  if (property.requireFlag === 'YES')
    rule.validate = [{ required: true, message: `【${property.name}】不能为空`, trigger: 'blur' }]
  if (property.readonlyFlag === 'YES') rule.props.readonly = true
  return rule
}

const layout = (type, extra) => ({ type, ...extra, _fc_drag_tag: type, hidden: false, display: true, children: [] })

/** The designer's names of the grid: a row ("fcRow", its drag tag too) of columns ("col"). */
export const ROW = 'fcRow'
export const COLUMN = 'col'

/** The initial rule of a view: its form properties in order, two to a row. */
export function initialRule(properties, formatter = dateFormatter) {
  const rows = []
  ;(properties || []).forEach((property, i) => {
    if (i % 2 === 0) rows.push(layout(ROW, {}))
    const column = layout(COLUMN, { props: { span: 12 } })
    column.children.push(propertyRule(property, formatter))
    rows[rows.length - 1].children.push(column)
  })
  return rows
}

/** Whether a stored rule text holds a designed form ("" and "[]" do not). */
export function hasDesignedRule(text) {
  if (typeof text !== 'string' || !text.trim()) return false
  const rule = parseStored(text, [])
  return Array.isArray(rule) && rule.length > 0
}

/** A stored text read as plain JSON; `fallback` when it is empty or not JSON. */
export function parseStored(text, fallback) {
  if (typeof text !== 'string' || !text.trim()) return fallback
  try {
    return JSON.parse(text)
  } catch {
    return fallback
  }
}

/** What the designer's save sends: the design as the allow-list keeps it. */
export function advanceConfigBody(id, rule, option) {
  return {
    id,
    advanceConfigRule: JSON.stringify(drawableRule(rule)),
    advanceConfigOption: JSON.stringify(drawableOptions(option)),
  }
}

/** A stored design read for drawing: {rule, options}, each as the allow-list keeps it. */
export function storedDesign(ruleText, optionText) {
  return { rule: drawableRule(parseStored(ruleText, [])), options: drawableOptions(parseStored(optionText, {})) }
}
