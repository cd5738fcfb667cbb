// What icons draw from: the SVG sprite and the offline icon collections. Both come with the first
// Icon component set up (the component calls `installIconAssets`), not with the boot: the sign-in
// form draws none of them.
import { mountSvgSprite } from './svgSprite.js'
import { registerIconCollections } from './iconCollections.js'

export { iconCollectionsVersion } from './iconCollections.js'

let installed = false

/** Mounts the sprite and registers the collections, once per page. */
export function installIconAssets() {
  if (installed) return
  installed = true
  mountSvgSprite(import.meta.glob('../../assets/svgs/**/*.svg', { query: '?raw', import: 'default', eager: true }))
  registerIconCollections()
}
