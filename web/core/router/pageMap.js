// The module map of every feature page, loaded on first use, keyed "module/view/entity/page.vue".
// Its own chunk: only the routes built from a signed-in user's menus need it, never the sign-in form.
import { createPageMap } from './menus.js'

export const pageMap = createPageMap(
  import.meta.glob(['../../modules/*/view/**/*.vue', '../../modules/*/view/**/*.tsx']),
)
