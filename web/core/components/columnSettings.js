// Column settings of a list: which column props are visible, stored as a raw JSON array under the
// list's table key. Anything but an array of texts counts as nothing stored.

function storage() {
  try {
    return globalThis.localStorage || null
  } catch {
    return null
  }
}

export function readVisibleProps(key) {
  try {
    const raw = storage()?.getItem(key)
    if (raw == null) return null
    const value = JSON.parse(raw)
    return Array.isArray(value) && value.every((v) => typeof v === 'string') ? value : null
  } catch {
    return null
  }
}

export function writeVisibleProps(key, props) {
  try {
    storage()?.setItem(key, JSON.stringify(props))
  } catch {
    /* a full or missing storage keeps the columns for this visit only */
  }
}

/** The props to show: the stored ones, else those the page marks `show`. */
export function initialVisibleProps(key, columns) {
  return readVisibleProps(key) ?? columns.filter((c) => c.show).map((c) => c.prop)
}

/** The page's columns in their own order, each visible exactly when its prop is listed. */
export function markVisible(columns, props) {
  const set = new Set(props)
  return columns.map((c) => ({ ...c, show: set.has(c.prop) }))
}

/** State of the "全选" box for the ticked props. */
export function selectAllState(columns, props) {
  const ticked = columns.filter((c) => props.includes(c.prop)).length
  return { all: ticked > 0 && ticked === columns.length, indeterminate: ticked > 0 && ticked < columns.length }
}
