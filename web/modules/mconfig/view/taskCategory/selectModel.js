// What the category select holds, as plain rules: the options of a list answer, the value it
// picks by itself, and how an outside value becomes the selection.

/** {value, label} of every category that has an id. */
export function categoryOptions(list) {
  if (!Array.isArray(list)) return []
  return list
    .filter((row) => row && row.id !== undefined && row.id !== null && row.id !== '')
    .map((row) => ({ value: row.id, label: row.name ?? '' }))
}

/** The id to emit when the user has exactly one category; null otherwise. */
export function soleCategoryValue(options, multiple) {
  if (options.length !== 1) return null
  return multiple ? [options[0].value] : options[0].value
}

const empty = (v) => v === undefined || v === null || v === '' || (Array.isArray(v) && v.length === 0)

/**
 * The selection after an outside change of the bound value: empty clears, a list is taken as it
 * is, a single id given to a multiple select is added to what it holds.
 */
export function selectionFromModel(modelValue, multiple, current) {
  if (empty(modelValue)) return multiple ? [] : ''
  if (!multiple) return Array.isArray(modelValue) ? (modelValue[0] ?? '') : modelValue
  if (Array.isArray(modelValue)) return [...modelValue]
  const held = Array.isArray(current) ? current : []
  return held.includes(modelValue) ? [...held] : [...held, modelValue]
}
