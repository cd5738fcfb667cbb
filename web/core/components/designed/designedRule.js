// What a designed form may hold. A designed rule list is stored by one administrator and drawn in
// other users' dialogs by the form library, which turns some texts into functions and hands unknown
// element types and props to the page as they are (an `img` with `onerror`, a `div` with
// `innerHTML`, an `iframe` with `srcdoc`). So a stored design is never drawn as it comes: it is
// rebuilt from an allow-list of the widgets the designer lays out (its field types, the grid and our
// own widgets), the rule keys they use and the props each one offers; everything else is dropped.

/** Props every field widget may have. */
const FIELD_PROPS = ['disabled', 'readonly', 'placeholder', 'clearable']

/** The widgets a designed form may hold: type -> the props it may have besides FIELD_PROPS. */
const FIELD_TYPES = {
  input: ['type', 'maxlength', 'rows', 'autosize', 'showWordLimit', 'showPassword'],
  inputNumber: ['min', 'max', 'precision', 'step', 'stepStrictly', 'controls', 'controlsPosition'],
  radio: ['input', 'type', 'textColor', 'fill'],
  checkbox: ['input', 'type', 'min', 'max', 'textColor', 'fill'],
  select: [
    'multiple',
    'collapseTags',
    'multipleLimit',
    'filterable',
    'allowCreate',
    'noMatchText',
    'noDataText',
    'reserveKeyword',
    'defaultFirstOption',
  ],
  switch: ['width', 'activeText', 'inactiveText', 'activeValue', 'inactiveValue', 'activeColor', 'inactiveColor'],
  rate: [
    'max',
    'allowHalf',
    'voidColor',
    'disabledVoidColor',
    'voidIconClass',
    'disabledVoidIconClass',
    'showScore',
    'textColor',
    'scoreTemplate',
  ],
  timePicker: [
    'isRange',
    'editable',
    'startPlaceholder',
    'endPlaceholder',
    'arrowControl',
    'align',
    'format',
    'valueFormat',
    'rangeSeparator',
  ],
  slider: ['range', 'min', 'max', 'step', 'showInput', 'showInputControls', 'showStops', 'vertical', 'height'],
  datePicker: [
    'type',
    'editable',
    'startPlaceholder',
    'endPlaceholder',
    'format',
    'valueFormat',
    'align',
    'rangeSeparator',
    'unlinkPanels',
  ],
  colorPicker: ['showAlpha', 'colorFormat', 'predefine'],
  cascader: [
    'options',
    'props',
    'showAllLevels',
    'collapseTags',
    'collapseTagsTooltip',
    'separator',
    'filterable',
    'tagType',
  ],
  elTransfer: ['data', 'filterable', 'filterPlaceholder', 'targetOrder', 'titles', 'buttonTexts'],
  tree: [
    'data',
    'props',
    'emptyText',
    'renderAfterExpand',
    'defaultExpandAll',
    'expandOnClickNode',
    'checkOnClickNode',
    'autoExpandParent',
    'checkStrictly',
    'accordion',
    'indent',
    'nodeKey',
    'showCheckbox',
  ],
  elTreeSelect: [
    'data',
    'props',
    'multiple',
    'collapseTags',
    'multipleLimit',
    'renderAfterExpand',
    'defaultExpandAll',
    'expandOnClickNode',
    'checkOnClickNode',
    'nodeKey',
  ],
  // the application's own widgets
  DictionarySelect: ['code'],
  DictionaryRadioGroup: ['code'],
  OrganizationSingleSelect: [],
  OrganizationMultipleSelect: [],
  UserSingleSelect: [],
  IconPicker: [],
  RichText: [],
  AttachmentUploader: ['entityId', 'entityType', 'moduleCode'],
  AttachmentManager: ['entityId', 'entityType', 'moduleCode'],
  AttachmentViewer: ['entityId', 'entityType', 'moduleCode'],
  AttachmentManagerAndUploader: ['entityId', 'entityType', 'moduleCode'],
}

const GRID_SIZES = ['span', 'offset', 'push', 'pull']
const DEVICES = ['xs', 'sm', 'md', 'lg', 'xl']

/** The grid: a row of columns. They hold other rules and no value. */
const LAYOUT_TYPES = {
  fcRow: ['gutter', 'type', 'justify', 'align'],
  col: [...GRID_SIZES, ...DEVICES],
}

/** Every element type a designed form may have (the form library compares them ignoring case). */
export const DESIGNED_TYPES = Object.freeze([...Object.keys(FIELD_TYPES), ...Object.keys(LAYOUT_TYPES)])
const typeNamed = new Map(DESIGNED_TYPES.map((type) => [type.toLowerCase(), type]))

/** Keys of one validation rule, and the value each has. */
const VALIDATE_KEYS = {
  required: 'boolean',
  message: 'string',
  trigger: 'string',
  type: 'string',
  mode: 'string',
  min: 'number',
  max: 'number',
  len: 'number',
  pattern: 'string',
}

// Texts the form library revives as functions wherever it finds them: after trimming (as it
// does), "function…", its "$FN:"/"$FNX:"/"$EXEC:"/"$GLOBAL:" prefixes, and its serialised form.
const REVIVED_TEXT = /^\s*(function|\$[A-Z]+:)|FORM-CREATE-PREFIX/

/** Whether the form library would turn `text` into a function. */
export function isRevivedText(text) {
  return typeof text === 'string' && REVIVED_TEXT.test(text)
}

// The form library fills "{{…}}" in any text from its own data (translations, the form's values,
// storage), reaching even the engine's functions ("{{$t.constructor}}" shows a function's source).
const TEMPLATE_TEXT = /\{\{[\s\S]*\}\}/

/** Whether the form library would fill `text` in from its data. */
export function isTemplateText(text) {
  return typeof text === 'string' && TEMPLATE_TEXT.test(text)
}

// A field named after a member every object has ("__proto__", "constructor", "toString", …) is
// not a field of the form's model: the library draws no fields at all in its column.
const isReservedFieldName = (name) => name === 'prototype' || name in Object.prototype

/** The most items a list in a rule may hold: a select of 20,000 options stalls the page for half a minute. */
export const MAX_LIST_ITEMS = 1000
// deeper than any rule the allow-list keeps (its rule and data nesting bounds together)
const MAX_VISIT_DEPTH = 64

/**
 * Why a rule list cannot be saved as a designed form ('' when it can): a reserved field name, a
 * list longer than MAX_LIST_ITEMS, or a text the library would fill in. Drawing drops the same.
 */
export function designedRuleProblem(rules) {
  let problem = ''
  const textProblem = (value) => (isTemplateText(value) ? `文本不能含有“{{ }}”：${value.slice(0, 40)}` : '')
  const visit = (value, depth) => {
    if (problem || depth > MAX_VISIT_DEPTH) return
    if (typeof value === 'string') problem = textProblem(value)
    else if (Array.isArray(value)) {
      if (value.length > MAX_LIST_ITEMS) problem = `列表不能超过 ${MAX_LIST_ITEMS} 项（现有 ${value.length} 项）`
      else value.forEach((item) => visit(item, depth + 1))
    } else if (value && typeof value === 'object') {
      if (typeof value.field === 'string' && isReservedFieldName(value.field))
        problem = `字段名“${value.field}”是保留名，请换一个字段名`
      else for (const inner of Object.values(value)) visit(inner, depth + 1)
    }
  }
  visit(rules, 0)
  return problem
}

const isPlainObject = (value) =>
  value !== null &&
  typeof value === 'object' &&
  !Array.isArray(value) &&
  Object.getPrototypeOf(value) === Object.prototype

// Nesting kept inside a prop's data (options trees, cascader settings) and inside the layout.
const MAX_DATA_DEPTH = 8
const MAX_RULE_DEPTH = 12
// Keys that would reach an object's prototype when the library copies the rule.
const FORBIDDEN_KEYS = new Set(['__proto__', 'prototype', 'constructor'])

/** A scalar kept as it is: a finite number, a boolean, null or a text the library leaves alone. */
function scalar(value) {
  if (value === null || typeof value === 'boolean') return value
  if (typeof value === 'number') return Number.isFinite(value) ? value : undefined
  if (typeof value === 'string') return isRevivedText(value) || isTemplateText(value) ? undefined : value
  return undefined
}

/** Plain data (scalars, lists and objects of them): the value of a prop, an option, a default. */
function plainData(value, depth = 0) {
  if (Array.isArray(value)) {
    if (depth >= MAX_DATA_DEPTH || value.length > MAX_LIST_ITEMS) return undefined
    return value.map((item) => plainData(item, depth + 1)).filter((item) => item !== undefined)
  }
  if (isPlainObject(value)) {
    if (depth >= MAX_DATA_DEPTH) return undefined
    const out = {}
    for (const [key, inner] of Object.entries(value)) {
      if (FORBIDDEN_KEYS.has(key) || isRevivedText(key)) continue
      const kept = plainData(inner, depth + 1)
      if (kept !== undefined) out[key] = kept
    }
    return out
  }
  return scalar(value)
}

const text = (value) =>
  typeof value === 'string' && !isRevivedText(value) && !isTemplateText(value) ? value : undefined

/** The allowed keys of `source`, each through `keep`; keys whose value is dropped are left out. */
function pick(source, keys, keep) {
  if (!isPlainObject(source)) return undefined
  const out = {}
  for (const key of keys) {
    if (!Object.hasOwn(source, key)) continue
    const kept = keep(source[key], key)
    if (kept !== undefined) out[key] = kept
  }
  return out
}

function validation(list) {
  if (!Array.isArray(list)) return undefined
  return list
    .map((item) =>
      pick(item, Object.keys(VALIDATE_KEYS), (value, key) =>
        typeof value === VALIDATE_KEYS[key] ? scalar(value) : undefined,
      ),
    )
    .filter((item) => item && Object.keys(item).length)
}

const gridSizes = (value) =>
  isPlainObject(value)
    ? pick(value, GRID_SIZES, (n) => (typeof n === 'number' ? scalar(n) : undefined))
    : typeof value === 'number'
      ? scalar(value)
      : undefined

// Rule keys every widget may have, and what each may hold.
const COMMON_KEYS = {
  field: text,
  title: text,
  info: text,
  name: text,
  ref: text,
  _fc_drag_tag: text,
  _fc_id: text,
  hidden: (value) => (typeof value === 'boolean' ? value : undefined),
  display: (value) => (typeof value === 'boolean' ? value : undefined),
  $required: (value) => (typeof value === 'boolean' ? value : text(value)),
  value: (value) => plainData(value),
  options: (value) => (Array.isArray(value) ? plainData(value) : undefined),
  validate: validation,
  col: (value) => pick(value, [...GRID_SIZES, ...DEVICES], gridSizes),
  wrap: (value) => pick(value, ['labelWidth'], text),
}

const tooLong = (list) => Array.isArray(list) && list.length > MAX_LIST_ITEMS

/** One rule as data the form library draws and never runs; undefined for a rule not allowed. */
function drawableRuleOf(rule, depth) {
  if (!isPlainObject(rule) || typeof rule.type !== 'string') return undefined
  const type = typeNamed.get(rule.type.toLowerCase())
  if (!type) return undefined
  // a field the library cannot draw takes its whole column with it: it goes, the others stay
  if (typeof rule.field === 'string' && isReservedFieldName(rule.field)) return undefined
  if (tooLong(rule.options) || tooLong(rule.props?.options) || tooLong(rule.props?.data)) return undefined
  const out = { type: rule.type }
  const isLayout = Object.hasOwn(LAYOUT_TYPES, type)
  for (const [key, keep] of Object.entries(COMMON_KEYS)) {
    if (!Object.hasOwn(rule, key)) continue
    const kept = keep(rule[key])
    if (kept !== undefined) out[key] = kept
  }
  const propNames = isLayout ? LAYOUT_TYPES[type] : [...FIELD_PROPS, ...FIELD_TYPES[type]]
  const props = pick(rule.props, propNames, (value, key) =>
    isLayout && DEVICES.includes(key) ? gridSizes(value) : plainData(value),
  )
  if (props) out.props = props
  if (isLayout && Array.isArray(rule.children) && depth < MAX_RULE_DEPTH) {
    out.children = rule.children.map((child) => drawableRuleOf(child, depth + 1)).filter((child) => child !== undefined)
  }
  return out
}

/** A stored rule list as the allow-list keeps it (anything but a list is an empty form). */
export function drawableRule(rules) {
  if (!Array.isArray(rules)) return []
  return rules.map((rule) => drawableRuleOf(rule, 0)).filter((rule) => rule !== undefined)
}

const oneOf =
  (...allowed) =>
  (value) =>
    allowed.includes(value) ? value : undefined
const flag = (value) => (typeof value === 'boolean' ? value : undefined)
const FORM_KEYS = {
  labelPosition: oneOf('left', 'right', 'top'),
  size: oneOf('large', 'default', 'small'),
  labelWidth: text,
  labelSuffix: text,
  inline: flag,
  hideRequiredAsterisk: flag,
  showMessage: flag,
  inlineMessage: flag,
}
const button = (value) =>
  typeof value === 'boolean'
    ? value
    : pick(value, ['show', 'innerText'], (v, key) => (key === 'show' ? flag(v) : text(v)))

/** Stored form options as the allow-list keeps them: the form's layout and the library's buttons. */
export function drawableOptions(options) {
  if (!isPlainObject(options)) return {}
  const out = {}
  const form = pick(options.form, Object.keys(FORM_KEYS), (value, key) => FORM_KEYS[key](value))
  if (form) out.form = form
  for (const key of ['submitBtn', 'resetBtn']) {
    const kept = Object.hasOwn(options, key) ? button(options[key]) : undefined
    if (kept !== undefined) out[key] = kept
  }
  return out
}
