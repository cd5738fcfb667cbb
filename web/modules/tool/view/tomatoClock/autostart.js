// The Pomodoro page's address: "autostart=1" starts a phase, "taskId" links a task. The page
// exists once whatever its query (the workspace keys it by path), so a later quick start from the
// tray, or a task's "番茄钟" button, reaches this same page as a change of the query and finds the
// running phase there.
import { watch } from 'vue'

const queryText = (value) => (Array.isArray(value) ? value[0] : value) ?? ''

/**
 * Honours "autostart=1" on creation and each time it arrives again, then takes it off the route,
 * so that neither the page's tab nor a reload starts a phase by itself. `start` does nothing while
 * a phase runs: a quick start then simply shows the running phase.
 */
export function useAutostart(route, router, start) {
  const ownPath = route.path
  function honour() {
    if (route.path !== ownPath || queryText(route.query.autostart) !== '1') return
    start()
    const rest = { ...route.query }
    delete rest.autostart
    router.replace({ path: ownPath, query: rest, hash: route.hash }).catch(() => {
      // the address keeps its query; the page has started already and asks nothing more of it
    })
  }
  honour()
  watch(() => route.query.autostart, honour)
}

/**
 * Calls `onTask(id)` when the address names another task after the page was created (a task's
 * "番茄钟" button while the page is open).
 */
export function watchTaskQuery(route, onTask) {
  const ownPath = route.path
  watch(
    () => queryText(route.query.taskId),
    (id) => {
      if (route.path === ownPath && id) onTask(String(id))
    },
  )
}
