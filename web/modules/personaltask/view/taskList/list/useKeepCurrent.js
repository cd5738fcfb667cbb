// Keeping the task list current: a silent reload at local midnight (the day groups and "today"
// move on) and when the window comes back into view after the answers went stale or the day
// changed: the list and its counts are asked afresh while the rows shown stay. (The kept page
// shown again is asked afresh by the loader's page load.)
import { onBeforeUnmount, onMounted } from 'vue'
import { usePageListener } from '@/core/composables/usePageListener.js'
import { REQUEST_TTL_MS } from '../useTaskListLoader.js'

/** `now` is the moment the list's date rules read; midnight moves it on. */
export function useKeepCurrent({ loader, now }) {
  const silentReload = () => loader.loadTasks(false, { silent: true, keepCounts: true })

  let midnightTimer = null
  function scheduleMidnight() {
    const current = new Date()
    const next = new Date(current.getFullYear(), current.getMonth(), current.getDate() + 1)
    midnightTimer = setTimeout(
      async () => {
        now.value = new Date()
        await silentReload()
        scheduleMidnight()
      },
      Math.max(1, next.getTime() - current.getTime()),
    )
  }

  function reloadIfStale() {
    const last = loader.lastLoadedAt.value
    const current = new Date()
    const otherDay = new Date(last).toDateString() !== current.toDateString()
    if (current.getTime() - last >= REQUEST_TTL_MS || otherDay) silentReload()
  }
  usePageListener(document, 'visibilitychange', () => {
    if (document.visibilityState === 'visible') reloadIfStale()
  })

  onMounted(scheduleMidnight)
  onBeforeUnmount(() => clearTimeout(midnightTimer))
}
