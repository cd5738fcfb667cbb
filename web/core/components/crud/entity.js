// The description language of generated CRUD pages: one plain object per entity (columns,
// filters, form fields, checks, buttons) that CrudList, CrudTreeList and CrudFormDialog render.
import { requiredRule } from '../../mixins/dialogMixins.js'

/** A list column; `sortable: false` marks one the server cannot sort. */
export function column(prop, label, options = {}) {
  return { prop, label, show: true, showOverflowTooltip: true, ...options }
}

/** Text filter with its comparison operator ("LK" unless told). */
export function textFilter(prop, label, options = {}) {
  return { prop, label, kind: 'text', operator: 'LK', value: '', ...options }
}

/** Dictionary filter, multiple choice unless `multiple: false`. */
export function dictFilter(prop, label, code, options = {}) {
  return { prop, label, kind: 'dict', code, multiple: true, value: options.multiple === false ? '' : [], ...options }
}

/** "查询全部": list the rows below the whole subtree, not only the selected node. */
export function ignoreParentFilter() {
  return { prop: 'ignoreParent', label: '查询全部', kind: 'check', value: false }
}

/** Date filter; `valueFormat` is what the query sends (the day, unless told). */
export function dateFilter(prop, label, options = {}) {
  return { prop, label, kind: 'date', value: '', ...options }
}

/** A filter edited with a form widget (a picker, for instance) that binds one value. */
export function widgetFilter(prop, label, widget, options = {}) {
  return { prop, label, kind: 'widget', widget, value: '', ...options }
}

/** A parent filter the tree fills; not shown. */
export function parentFilter(prop) {
  return { prop, kind: 'hidden', value: '' }
}

/** Initial filter values of a filter list. */
export function queryConditionOf(filters) {
  const out = {}
  for (const f of filters || []) out[f.prop] = Array.isArray(f.value) ? [...f.value] : f.value
  return out
}

/** A form field; `widget` names the editor, `required` true or the label its message uses. */
export function field(prop, label, widget = 'input', options = {}) {
  return { prop, label, widget, ...options }
}

/** Element form rules: required fields get "【label】不能为空". */
export function buildRules(fields) {
  const rules = {}
  for (const f of fields || []) {
    if (!f.required) continue
    rules[f.prop] = [requiredRule(typeof f.required === 'string' ? f.required : f.label)]
  }
  return rules
}

/** Fields shown for the record as it stands (a field may depend on others). */
export function visibleFields(fields, record) {
  return (fields || []).filter((f) => typeof f.visible !== 'function' || f.visible(record || {}))
}

const STANDARD_TOOLBAR = ['refresh', 'add', 'batchRemove', 'addByCopy']
const EXCEL_TOOLBAR = ['downloadImportTemplate', 'import', 'export']

/**
 * Completes a description with the defaults of generated pages: permission prefix, the standard
 * buttons, the dialog forms per mode.
 */
export function defineEntity(desc) {
  const pageCode = desc.pageCode || `${desc.moduleCode}:${desc.entityType}:`
  const toolbar = desc.toolbar || [...STANDARD_TOOLBAR, ...(desc.excel ? EXCEL_TOOLBAR : [])]
  const rowActions = desc.rowActions ?? ['modify', 'remove']
  const moreActions = desc.moreActions ?? (desc.status ? ['enable', 'disable'] : [])
  const form = desc.form || { fields: [] }
  const forms = {
    add: { width: '500px', ...form, ...(desc.forms?.add || {}) },
    modify: { width: '500px', ...form, ...(desc.forms?.modify || {}) },
    view: { width: '500px', ...form, ...(desc.forms?.view || {}) },
  }
  return {
    nameKey: 'name',
    filters: [],
    columns: [],
    permissions: true,
    ...desc,
    pageCode,
    toolbar,
    rowActions,
    moreActions,
    forms,
  }
}

/** The permission code of an action, or null when the page shows it to everybody. */
export function permissionOf(entity, action) {
  if (entity.permissions === false || action === 'refresh' || action === 'query') return null
  return `${entity.pageCode}${action}`
}

/** Row buttons' texts. */
export const ACTION_LABELS = {
  refresh: '刷新',
  add: '新增',
  batchRemove: '删除',
  addByCopy: '复制新增',
  downloadImportTemplate: '下载模板',
  import: '批量导入 ',
  export: '批量导出 ',
  modify: '修改',
  remove: '删除',
  enable: '启用',
  disable: '停用',
}

/** The permission action behind a toolbar button ("batchRemove" is guarded as "remove"). */
export function permissionAction(action) {
  return action === 'batchRemove' ? 'remove' : action
}
