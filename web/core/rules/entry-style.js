import { ENTRY_STYLE } from '../constants/task.js'

/** "LIGHT" for a text that reads LIGHT once trimmed and upper-cased, "FULL" for anything else. */
export function normalizeEntryStyle(value) {
  if (typeof value === 'string' && value.trim().toUpperCase() === ENTRY_STYLE.LIGHT) return ENTRY_STYLE.LIGHT
  return ENTRY_STYLE.FULL
}
