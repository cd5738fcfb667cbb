// What a page keeps with its tab so that the live-page bound never costs the user anything.
//
// Only the most recently shown pages stay alive (LIVE_PAGE_LIMIT in the tagsView store); a page
// dropped beyond that bound is drawn anew when its tab is shown again. The page's view state
// (filters, page number, sort, an unsent entry line) is kept in the tagsView store under the tab,
// so the new instance starts where the user left the old one. A page that holds running work is
// not dropped at all while it runs.
import { getCurrentInstance, isRef, onUnmounted, watch } from 'vue'
import { useTagsViewStore } from '@/core/stores/tagsView.js'
import { currentRoute } from '@/core/mixins/context.js'

// The page's tab: the route shown when the page (or a part of it) is created.
function tabOfCaller() {
  const route = currentRoute()
  if (!getCurrentInstance() || !route?.name) return null
  return { fullPath: route.fullPath, name: String(route.name) }
}

const read = (target, field) => (isRef(target[field]) ? target[field].value : target[field])
function write(target, field, value) {
  if (isRef(target[field])) target[field].value = value
  else target[field] = value
}

/**
 * Keeps `fields` of `target` (a reactive object, or an object of refs) as the view state `key`
 * of the calling page's tab: a page created again for the same tab starts with the values kept,
 * and every change is kept. Values are copied as JSON (plain data only). Call during setup.
 */
export function useTabViewState(key, target, fields = Object.keys(target)) {
  const tab = tabOfCaller()
  if (!tab) return
  const tags = useTagsViewStore()
  const kept = tags.viewStateOf(tab.fullPath, key)
  if (kept && typeof kept === 'object') for (const field of fields) if (field in kept) write(target, field, kept[field])
  watch(
    () => fields.map((field) => read(target, field)),
    (values) =>
      tags.keepViewState(tab.fullPath, tab.name, key, Object.fromEntries(fields.map((field, i) => [field, values[i]]))),
    { deep: true },
  )
}

/**
 * Keeps the calling page alive while `busy()` is true (its tab still open), outside the live-page
 * bound: a running Pomodoro phase or timer must not be dropped with its page. Call during setup.
 */
export function useKeepAliveWhileBusy(busy) {
  const tab = tabOfCaller()
  if (!tab) return
  const tags = useTagsViewStore()
  watch(busy, (value) => tags.setPageBusy(tab.name, Boolean(value)), { immediate: true })
  onUnmounted(() => tags.setPageBusy(tab.name, false))
}
