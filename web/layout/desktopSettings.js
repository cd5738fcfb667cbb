// "Desktop settings" of the user menu: the profile's desktop layout goes to the layout editor and
// a saved layout is written back into the profile, after which the desktop reloads.
import { apiOf } from '@/core/api'
const userProfile = apiOf('system', 'userProfile')

export const DESKTOP_CONFIG_CHANGED = 'desktop-config-changed'

// The layout editor belongs to the desktop pages; it is found by name so the frame works without it.
const editors = import.meta.glob('../modules/support/**/DesktopLayoutEditor.vue')

/** The layout editor component, or null while the desktop pages do not provide one. */
export async function findDesktopEditor() {
  const load = Object.values(editors)[0]
  if (!load) return null
  const mod = await load()
  return mod.default
}

/** `open()` answers the layout text (empty when absent) or null; `save(text)` writes it back. */
export function createDesktopSettings({ api = userProfile, target = window } = {}) {
  let profile = null
  return {
    async open() {
      try {
        const res = await api.get()
        profile = res?.data && typeof res.data === 'object' ? res.data : null
      } catch {
        return null
      }
      return profile ? profile.desktopConfig || '' : null
    },
    async save(text) {
      if (!profile) return false
      try {
        await api.modify({ ...profile, desktopConfig: text })
      } catch {
        return false
      }
      profile = { ...profile, desktopConfig: text }
      target.dispatchEvent(new CustomEvent(DESKTOP_CONFIG_CHANGED))
      return true
    },
  }
}
