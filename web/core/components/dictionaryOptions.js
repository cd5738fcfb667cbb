// Option rules of the dictionary widgets.

/** The server's items, then the extra options whose code they lack; the fallback when empty. */
export function mergeOptions(items, extraOptions = [], fallbackOptions = []) {
  const list = Array.isArray(items) ? items : []
  if (list.length === 0) return [...fallbackOptions]
  const codes = new Set(list.map((i) => i.code))
  return [...list, ...extraOptions.filter((o) => !codes.has(o.code))]
}

/** What a select shows for a bound value. */
export function shownValue(value, multiple) {
  if (multiple) {
    if (Array.isArray(value)) return [...value]
    if (value === '' || value == null) return []
    return String(value)
      .split(',')
      .filter((v) => v !== '')
  }
  return value === null || value === undefined ? '' : value
}

export function labelOf(options, code) {
  return options.find((o) => o.code === code)?.label ?? ''
}
