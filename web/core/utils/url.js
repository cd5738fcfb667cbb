// Addresses that come from the service or from users may only open as web pages.
export function isWebUrl(value) {
  if (typeof value !== 'string' || value.trim() === '') return false
  let parsed
  try {
    parsed = new URL(value.trim())
  } catch {
    return false
  }
  return parsed.protocol === 'http:' || parsed.protocol === 'https:'
}
