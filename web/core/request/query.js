// Query strings of the client: GET parameters go into the address itself so the service sees
// exactly the values the page meant (no brackets for lists, %20 for spaces). The encoding is qs's.
import qs from 'qs'

// The parameters as the service reads them, in key order: undefined and null left out, a list as
// its comma-joined text, anything else as its text.
const asTexts = (params) =>
  Object.fromEntries(
    Object.entries(params)
      .filter(([, value]) => value !== undefined && value !== null)
      .map(([key, value]) => [key, Array.isArray(value) ? value.join(',') : String(value)]),
  )

/**
 * "?" followed by name=value pairs for every parameter that is neither undefined nor null, in key
 * order; values are percent-encoded and a list becomes its comma-joined text. Empty when nothing
 * is left, so the address gets no bare "?".
 */
export function buildGetQuery(params) {
  if (!params || typeof params !== 'object') return ''
  const query = qs.stringify(asTexts(params), { encodeValuesOnly: true })
  return query ? `?${query}` : ''
}

/** Appends a ready query ("?a=1") to an address that may already carry one. */
export function appendQuery(url, query) {
  if (!query) return url
  return url.includes('?') ? `${url}&${query.slice(1)}` : `${url}${query}`
}

/** Standard form encoding (application/x-www-form-urlencoded) of a flat object. */
export function formEncode(data) {
  if (!data || typeof data !== 'object') return data ?? ''
  return qs.stringify(asTexts(data), { format: 'RFC1738' })
}
