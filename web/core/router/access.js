// Routes of the signed-in user, for the permission store: built from the menu tree with this
// application's pages, and the flattened copy that goes into the router.
import { buildAccessRoutes, flattenRoutes } from './menus.js'
import { menuComponents } from './pages.js'

/** `{routers, addRouters}` of a menu tree (home route first, catch-all last in `addRouters`). */
export function generateAccessRoutes(menus) {
  return buildAccessRoutes(menus, menuComponents)
}

export { flattenRoutes }
