// The data-permission rule of a model: the operator sets of the condition builder, the option of
// our own for the current user's group, the value choices of a condition, and the rule text.

const NO_VALUE = 'none'

/** Operator sets: [value, label, takes a value?]. */
const OPERATOR_SETS = {
  Text: [
    ['EQ', '等于'],
    ['LK', '模糊匹配'],
    ['RL', '以…开始'],
    ['LL', '以…结束'],
    ['NE', '不等于'],
    ['NL', '为空', NO_VALUE],
    ['NN', '不为空', NO_VALUE],
  ],
  Number: [
    ['EQ', '等于'],
    ['GT', '大于'],
    ['GE', '大于等于'],
    ['LT', '小于'],
    ['LE', '小于等于'],
    ['NE', '不等于'],
    ['NL', '为空', NO_VALUE],
    ['NN', '不为空', NO_VALUE],
  ],
  DataDictionary: [
    ['EQ', '等于'],
    ['NQ', '不等于'],
  ],
  Collection: [['IN', '包含在……']],
  Contain: [['CT', '包含']],
  User: [['EQ', '等于']],
}

/** The operator sets as the builder takes them: {set: [{value, label, style?}]}; style "none" takes no value. */
export function operatorSets() {
  const out = {}
  for (const [set, operators] of Object.entries(OPERATOR_SETS)) {
    out[set] = operators.map(([value, label, style]) => (style ? { value, label, style } : { value, label }))
  }
  return out
}

export const CURRENT_USER = Object.freeze({ label: '当前用户', value: '{@CurrentUser@}' })
export const CURRENT_DEPARTMENT = Object.freeze({ label: '当前用户部门', value: '{@CurrentDepartment@}' })

/** The property option the editor adds to the model's own. */
export const CURRENT_USER_GROUP_OPTION = Object.freeze({
  label: '【当前用户组】',
  renderType: 'CASCADER',
  operatorKey: 'Contain',
  value: '{@CurrentUserGroup@}',
  collectionType: 'UserGroup',
  multiple: false,
})

/** The model's property options with ours appended. */
export const withCurrentUserGroup = (options) => [...(options || []), { ...CURRENT_USER_GROUP_OPTION }]

/** What each property option needs later to answer its value choices: value → {collectionType, dictionaryType}. */
export function propertyKinds(options) {
  const kinds = {}
  for (const option of options || [])
    kinds[option.value] = { collectionType: option.collectionType || '', dictionaryType: option.dictionaryType || '' }
  return kinds
}

/**
 * Where a condition's value choices come from, by the property's collection type:
 * {source: 'organization'|'userGroup'|'currentUser'|'dictionary'|'none', dictionaryType?}.
 */
export function valueSourceOf(kind = {}) {
  switch (kind.collectionType || '') {
    case 'Organization':
      return { source: 'organization' }
    case 'UserGroup':
      return { source: 'userGroup' }
    case 'User':
      return { source: 'currentUser' }
    case '':
      return kind.dictionaryType ? { source: 'dictionary', dictionaryType: kind.dictionaryType } : { source: 'none' }
    default:
      return { source: 'none' }
  }
}

/** Tree nodes of the service ({id|value, label|name, children}) as choices ({value, label, children}). */
export function treeChoices(nodes) {
  return (nodes || []).map((node) => {
    const choice = { value: node.value ?? node.id, label: node.label ?? node.name }
    if (Array.isArray(node.children) && node.children.length) choice.children = treeChoices(node.children)
    return choice
  })
}

/** The choices of a condition, given what its source answered (a tree or dictionary items). */
export function valueChoices(kind, answered) {
  const { source } = valueSourceOf(kind)
  if (source === 'organization') return [{ ...CURRENT_DEPARTMENT }, ...treeChoices(answered)]
  if (source === 'userGroup') return treeChoices(answered)
  if (source === 'currentUser') return [{ ...CURRENT_USER }]
  if (source === 'dictionary')
    return (answered || []).map((item) => ({ label: item.label ?? item.name, value: item.code }))
  return []
}

/** The rule text: the builder's data as JSON indented with tabs. */
export const ruleText = (data) => JSON.stringify(data ?? {}, null, '\t')

/** Whether a stored rule holds conditions worth loading into the builder ("" and "{}" do not). */
export function hasStoredRule(text) {
  if (typeof text !== 'string') return false
  const trimmed = text.trim()
  return trimmed !== '' && trimmed !== '{}'
}
