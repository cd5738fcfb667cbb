// Where the shell's "navigate-to" event sends the router: an open tab with exactly the payload's
// path comes back with its own query; anything else is followed as it is.

/** @returns {string|{path: string, query: object}|null} null for an empty payload */
export function resolveNavigateTarget(payload, visitedViews) {
  if (typeof payload !== 'string' || payload === '') return null
  const tab = (visitedViews || []).find((view) => view && view.path === payload)
  return tab ? { path: tab.path, query: tab.query || {} } : payload
}

/** The route of pop-up windows: they show one notice and need no server push. */
export function isPopupRoute(path) {
  return path === '/notification'
}
