// Required fields of every form: a text of blanks only (spaces, full-width spaces, tabs, line
// breaks) is no text, and is refused with the form's own required text, as an empty field is.

/** Whether a form value is missing: nothing, a text of blanks only, or an empty list. */
export function isBlank(value) {
  if (value === null || value === undefined) return true
  if (typeof value === 'string') return !/\S/u.test(value)
  if (Array.isArray(value)) return value.length === 0
  return false
}

/**
 * The form rule of a required field: "【label】不能为空" unless the form words it its own way
 * (`message`), checked on `trigger` ('blur' unless told; null: on every change and on save).
 */
export function requiredRule(label, { trigger = 'blur', message = `【${label}】不能为空` } = {}) {
  const rule = {
    required: true,
    message,
    validator: (_rule, value, callback) => (isBlank(value) ? callback(new Error(message)) : callback()),
  }
  if (trigger !== null) rule.trigger = trigger
  return rule
}
