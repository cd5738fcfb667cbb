export const DEFAULT_DICTATION_LIMIT = 500

/** Appends dictated text on a new line, cut to the limit: {text, truncated}. */
export function appendDictationText(current, dictated, maxLength = DEFAULT_DICTATION_LIMIT) {
  const base = current === null || current === undefined ? '' : String(current)
  const addition = dictated === null || dictated === undefined ? '' : String(dictated).trim()
  if (addition === '') return { text: base, truncated: false }
  const head = base.replace(/\s+$/, '')
  const joined = head === '' ? addition : `${head}\n${addition}`
  const limit = typeof maxLength === 'number' && maxLength > 0 ? maxLength : DEFAULT_DICTATION_LIMIT
  if (joined.length <= limit) return { text: joined, truncated: false }
  return { text: joined.slice(0, limit), truncated: true }
}
