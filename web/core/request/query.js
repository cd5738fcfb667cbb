// Query strings the client builds by hand: GET parameters go into the address itself so the
// service sees exactly the values the page meant (no brackets for lists, %20 for spaces).

/**
 * "?" followed by name=value pairs for every parameter that is neither undefined nor null, in key
 * order; values are percent-encoded and a list becomes its comma-joined text. Empty when nothing
 * is left, so the address gets no bare "?".
 */
export function buildGetQuery(params) {
  if (!params || typeof params !== 'object') return ''
  const pairs = []
  for (const key of Object.keys(params)) {
    const value = params[key]
    if (value === undefined || value === null) continue
    const text = Array.isArray(value) ? value.join(',') : String(value)
    pairs.push(`${key}=${encodeURIComponent(text)}`)
  }
  return pairs.length ? `?${pairs.join('&')}` : ''
}

/** Appends a ready query ("?a=1") to an address that may already carry one. */
export function appendQuery(url, query) {
  if (!query) return url
  return url.includes('?') ? `${url}&${query.slice(1)}` : `${url}${query}`
}

/** Standard form encoding (application/x-www-form-urlencoded) of a flat object. */
export function formEncode(data) {
  if (!data || typeof data !== 'object') return data ?? ''
  const form = new URLSearchParams()
  for (const [key, value] of Object.entries(data)) {
    if (value === undefined || value === null) continue
    form.append(key, Array.isArray(value) ? value.join(',') : String(value))
  }
  return form.toString()
}
