// Type tests of the page application.

const tagOf = (value) => Object.prototype.toString.call(value)

export const isNumber = (value) => tagOf(value) === '[object Number]'
export const isString = (value) => tagOf(value) === '[object String]'
export const isFunction = (value) => typeof value === 'function'
export const isArray = (value) => Array.isArray(value)
export const isClient = () => typeof window !== 'undefined'

// A full web address, or a host form such as "www.example.test/path".
const URL_PATTERN =
  /^(?:(?:https?|ftp):\/\/)?(?:[\w-]+(?::[\w-]*)?@)?(?:localhost|(?:\d{1,3}\.){3}\d{1,3}|(?:[a-z\d](?:[a-z\d-]*[a-z\d])?\.)+[a-z]{2,})(?::\d{1,5})?(?:[/?#][^\s]*)?$/i

export function isUrl(value) {
  if (typeof value !== 'string') return false
  const text = value.trim()
  return text !== '' && URL_PATTERN.test(text)
}

/** The system prefers dark colours. */
export function isDark() {
  try {
    return Boolean(isClient() && window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches)
  } catch {
    return false
  }
}
