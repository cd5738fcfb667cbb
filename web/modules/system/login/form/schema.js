// Rules of the schema form: the model it starts from, automatic placeholders and column props.

const SELECT_LIKE = new Set(['Select', 'SelectV2', 'Cascader', 'TimePicker', 'DatePicker', 'TimeSelect'])
const INPUT_LIKE = new Set(['Input', 'Autocomplete', 'InputNumber', 'InputPassword'])
const RANGE_TYPES = new Set(['datetimerange', 'daterange', 'monthrange'])

/** One key per field with a component: its initial value, else the empty text. */
export function initialModel(schema, current = {}) {
  const model = { ...current }
  for (const item of schema || []) {
    if (!item.component || item.component === 'Divider' || item.field in model) continue
    model[item.field] = item.value !== undefined ? item.value : ''
  }
  return model
}

/**
 * Placeholder props of a field (`t` translates): inputs ask to type, selects and pickers to choose,
 * range pickers get start and end texts.
 */
export function placeholderProps(item, t) {
  const props = item.componentProps || {}
  if (props.placeholder || props.startPlaceholder) return {}
  if (INPUT_LIKE.has(item.component)) return { placeholder: t('common.inputText') }
  if (SELECT_LIKE.has(item.component)) {
    if (RANGE_TYPES.has(props.type) || props.isRange) {
      return {
        startPlaceholder: t('common.startTimeText'),
        endPlaceholder: t('common.endTimeText'),
        rangeSeparator: '-',
      }
    }
    return { placeholder: t('common.selectText') }
  }
  return {}
}

/** Props handed to a field's component: `clearable` unless it is a colour picker. */
export function componentPropsOf(item, t, autoSetPlaceholder = true) {
  const own = { ...(item.componentProps || {}) }
  delete own.options
  delete own.optionsAlias
  const base = item.component === 'ColorPicker' ? {} : { clearable: true }
  return { ...base, ...(autoSetPlaceholder ? placeholderProps(item, t) : {}), ...own }
}

/** Grid column props: 12 of 24 from the small breakpoint up, full width below. */
export function colPropsOf(item) {
  return item.colProps ? { ...item.colProps } : { xs: 24, sm: 12, md: 12, lg: 12, xl: 12 }
}

/** Options of a select, radio or check box with the label and value names of `optionsAlias`. */
export function optionsOf(item) {
  const props = item.componentProps || {}
  const alias = props.optionsAlias || {}
  const labelField = alias.labelField || 'label'
  const valueField = alias.valueField || 'value'
  return (props.options || []).map((option) => ({
    ...option,
    label: option[labelField],
    value: option[valueField],
  }))
}
