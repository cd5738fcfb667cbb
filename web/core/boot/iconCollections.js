// Offline icon collections: icon sets in Iconify JSON form under web/assets/icons/ are registered
// with the icon library at load, so menus and pages draw them without any network access.
import { addCollection } from '@iconify/vue'

const collections = import.meta.glob('../../assets/icons/*.json', { eager: true, import: 'default' })

/** Registers every collection; answers the prefixes that were added. */
export function registerIconCollections(sets = Object.values(collections)) {
  const added = []
  for (const set of sets) {
    if (set && typeof set.prefix === 'string' && addCollection(set)) added.push(set.prefix)
  }
  return added
}
