// Where the back-end service lives. The Part of the address after the host is fixed ("/pro"); the
// host is a setting, looked up in this order:
//   1. `window.__ORVELA_SERVICE_URL__`, set before the page's scripts run by whoever hosts the page
//      (the desktop shell from its configuration, the browser tests from the fake service's address);
//   2. the build setting VITE_ORVELA_SERVICE_URL;
//   3. the page's own origin when it was loaded over http(s) (the page served by the service itself);
//   4. none: addresses stay relative ("/pro/...").
// Only http and https hosts are taken; anything else is ignored as if unset.

const API_PREFIX = '/pro'

function webOrigin(value) {
  if (typeof value !== 'string' || value.trim() === '') return ''
  try {
    const parsed = new URL(value.trim())
    if (parsed.protocol !== 'http:' && parsed.protocol !== 'https:') return ''
    // Keep a path prefix the setting may carry (a service behind a reverse proxy).
    return `${parsed.origin}${parsed.pathname}`.replace(/\/+$/, '')
  } catch {
    return ''
  }
}

function buildSetting() {
  try {
    return import.meta.env?.VITE_ORVELA_SERVICE_URL
  } catch {
    return undefined
  }
}

/** The service host with trailing slashes removed, or "" when none is configured. */
export function resolveServiceHost() {
  const win = typeof window === 'undefined' ? undefined : window
  return webOrigin(win?.__ORVELA_SERVICE_URL__) || webOrigin(buildSetting()) || webOrigin(win?.location?.origin) || ''
}

/**
 * The full address of a path under "/pro". Every run of slashes in the path becomes one; a query
 * already in the path is left as it is (its values may hold "//").
 */
export function getBackendBaseUrl(path = '') {
  const text = path === undefined || path === null ? '' : String(path)
  const cut = text.indexOf('?')
  const route = cut < 0 ? text : text.slice(0, cut)
  const query = cut < 0 ? '' : text.slice(cut)
  let joined = `${API_PREFIX}/${route}`.replace(/\/{2,}/g, '/')
  if (route === '') joined = API_PREFIX
  return `${resolveServiceHost()}${joined}${query}`
}
