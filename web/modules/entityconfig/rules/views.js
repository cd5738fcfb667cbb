// Entity views: which configuration page a view type opens, the fields its dialog shows, the code
// a type suggests, and the questions and sort arrays of the configuration areas.

export const VIEW_TYPE = Object.freeze({
  LIST: 'LIST',
  TREE: 'TREE',
  TREE_LIST: 'TREE_LIST',
  REFERENCE: 'REFERENCE',
  TREE_REFERENCE: 'TREE_REFERENCE',
  TREE_MULTIPLE_REFERENCE: 'TREE_MULTIPLE_REFERENCE',
  TREE_LIST_REFERENCE: 'TREE_LIST_REFERENCE',
  TREE_LIST_MULTIPLE_REFERENCE: 'TREE_LIST_MULTIPLE_REFERENCE',
  DETAIL: 'DETAIL',
  ADD: 'ADD',
  MODIFY: 'MODIFY',
  VIEW: 'VIEW',
})
const T = VIEW_TYPE

export const LIST_VIEW_CONFIG_ROUTE = '/entityconfig/listViewConfig'
export const DETAIL_VIEW_CONFIG_ROUTE = '/entityconfig/detailViewConfig'
export const ADVANCE_VIEW_CONFIG_ROUTE = '/entityconfig/advanceViewConfig'

const NOTHING_TO_CONFIGURE = [T.TREE, T.TREE_LIST, T.TREE_REFERENCE, T.TREE_MULTIPLE_REFERENCE]
const LIST_CONFIGURED = [T.LIST, T.REFERENCE, T.TREE_LIST_REFERENCE]
const DETAIL_CONFIGURED = [T.DETAIL, T.ADD, T.MODIFY, T.VIEW]

/**
 * What "配置" does for a view: `{message, type}` to show, or `{route}` with the query
 * `{id, viewType}` to open.
 */
export function configTargetOf(view = {}) {
  const viewType = view.entityViewType
  const query = { id: view.id, viewType }
  if (NOTHING_TO_CONFIGURE.includes(viewType)) return { message: '无需配置', type: 'info' }
  if (LIST_CONFIGURED.includes(viewType)) return { route: { path: LIST_VIEW_CONFIG_ROUTE, query } }
  if (DETAIL_CONFIGURED.includes(viewType)) return { route: { path: DETAIL_VIEW_CONFIG_ROUTE, query } }
  return { message: '未设置视图配置模板', type: 'error' }
}

/** Whether the list configuration page has the page and row button areas ("LIST" only). */
export const hasButtonAreas = (viewType) => viewType === T.LIST

/**
 * Lower camel case of a code: lower case, and every run of "_" or "-" followed by a letter becomes
 * that letter in upper case ("TREE_LIST" → "treeList").
 */
export function toCamelCase(code) {
  return String(code ?? '')
    .toLowerCase()
    .replace(/[_-]+([a-z])/g, (_, letter) => letter.toUpperCase())
}

const REFERENCE_TYPES = [
  T.REFERENCE,
  T.TREE_REFERENCE,
  T.TREE_MULTIPLE_REFERENCE,
  T.TREE_LIST_REFERENCE,
  T.TREE_LIST_MULTIPLE_REFERENCE,
]

/** The conditional fields of the view dialog, by the chosen view type. */
export function shownViewFields(viewType) {
  return {
    code: [T.LIST, T.TREE_LIST].includes(viewType),
    mainViewFlag: [T.LIST, T.TREE_LIST].includes(viewType),
    mainReferenceViewFlag: REFERENCE_TYPES.includes(viewType),
    beforeSave: [T.ADD, T.MODIFY].includes(viewType),
    afterSave: [T.ADD, T.MODIFY].includes(viewType),
    commonParamChange: [T.LIST, T.REFERENCE, T.TREE_LIST_REFERENCE].includes(viewType),
    treePath: [T.TREE_LIST, T.TREE_LIST_REFERENCE, T.TREE_LIST_MULTIPLE_REFERENCE].includes(viewType),
    enableAdvanceConfig: [T.ADD, T.MODIFY, T.VIEW].includes(viewType),
  }
}

/** Choosing a view type names the view after it: {code, name}. */
export function namesForViewType(viewType, label) {
  return { code: toCamelCase(viewType), name: label ?? '' }
}

// ---- the configuration areas ---------------------------------------------------------------------

/** The word a button type goes by in the areas' titles and questions. */
export const buttonTypeWord = (buttonType) => (buttonType === 'LIST_ROW' ? '行' : '页')

/** Questions of the field areas: add all, remove one, clear. */
export const AREA_QUESTIONS = Object.freeze({
  viewQueryCondition: {
    addAll: '此操作将把所有属性批量添加作为查询条件,已添加和配置的查询条件不会覆盖，是否继续?',
    remove: '此操作将移除查询条件, 是否继续?',
    clear: '此操作将移除所有查询条件,已配置信息丢失且不可恢复，是否继续?',
  },
  viewQueryResult: {
    addAll: '此操作将把所有属性批量添加作为查询结果,已添加和配置的查询结果不会覆盖，是否继续?',
    remove: '此操作将移除该列, 是否继续?',
    clear: '此操作将移除所有查询结果属性,已配置信息丢失且不可恢复，是否继续?',
  },
  viewProperty: {
    addAll: '此操作将把所有属性批量添加作为视图属性,已添加和配置的属性不会覆盖，是否继续?',
    remove: '此操作将移除视图属性, 是否继续?',
    clear: '此操作将移除所有属性,已配置信息丢失且不可恢复，是否继续?',
  },
})

/** Questions of a button area. */
export function buttonQuestions(buttonType) {
  const word = buttonTypeWord(buttonType)
  return {
    remove: `此操作将移除${word}按钮, 是否继续?`,
    clear: `此操作将移除所有${word}按钮,已配置信息丢失且不可恢复，是否继续?`,
  }
}

/** The order of an area as the service takes it: [{index, code}] from 0. */
export function sortArrayOf(entries) {
  return (entries || []).map((entry, index) => ({ index, code: entry.code }))
}

/** Whether an area may take a dragged property: not when it already holds that code. */
export function acceptsProperty(entries, property) {
  return !(entries || []).some((entry) => entry.code === property?.code)
}
