// "autostart=1" starts one phase when the page is created for it. The workspace keeps one page per
// address (query included), so a later quick start arrives as a new page; this one never starts
// again by itself, not even when its tab is shown again. The query is dropped from the address
// bar only (the route stays, so the page is not created anew), so a reload starts nothing.

const queryText = (value) => (Array.isArray(value) ? value[0] : value) ?? ''

function dropAutostartFromAddress(route, router) {
  try {
    const rest = { ...route.query }
    delete rest.autostart
    const target = router.resolve({ path: route.path, query: rest })
    const hashAt = window.location.href.indexOf('#')
    const base = hashAt >= 0 ? window.location.href.slice(0, hashAt) : window.location.href
    window.history.replaceState({ ...(window.history.state || {}), current: target.fullPath }, '', `${base}#${target.fullPath}`)
  } catch {
    // the address keeps its query; a reload would then offer one more start
  }
}

/** Runs `start` once when the address asks for it, then takes the request off the address. */
export function applyAutostart(route, router, start) {
  if (queryText(route.query.autostart) !== '1') return
  start()
  dropAutostartFromAddress(route, router)
}
