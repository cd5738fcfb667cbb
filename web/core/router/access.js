// Routes of the signed-in user, for the permission store: built from the menu tree with this
// application's pages, and the flattened copy that goes into the router.
import { buildAccessRoutes, flattenRoutes } from './menus.js'
import { frameComponents, loadPageMap } from './pages.js'

/** `{routers, addRouters}` of a menu tree (home route first, catch-all last in `addRouters`). */
export async function generateAccessRoutes(menus) {
  return buildAccessRoutes(menus, { ...frameComponents, pageMap: await loadPageMap() })
}

export { flattenRoutes }
