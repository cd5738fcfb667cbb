// Offline icon collections: icon sets in Iconify JSON form under web/assets/icons/ are registered
// with the icon library at start, so menus and pages draw them without any network access. The
// icon library itself loads only when there is a set to register.
import { ref } from 'vue'
import generated from 'virtual:offline-icons'

// Hand-placed sets (web/assets/icons/*.json) and the sets generated at build time from the icon
// names the code and the demo menus use.
const bundled = [
  ...Object.values(import.meta.glob('../../assets/icons/*.json', { eager: true, import: 'default' })),
  ...generated,
]

/** Bumped after each registration so icons drawn earlier look again. */
export const iconCollectionsVersion = ref(0)

/** Registers every collection; answers the prefixes that were added. */
export async function registerIconCollections(sets = bundled) {
  const valid = sets.filter(
    (set) => set && typeof set.prefix === 'string' && set.icons && typeof set.icons === 'object',
  )
  if (valid.length === 0) return []
  const { addCollection } = await import('@iconify/vue')
  const added = valid.filter((set) => addCollection(set)).map((set) => set.prefix)
  iconCollectionsVersion.value += 1
  return added
}
