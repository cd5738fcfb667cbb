// Keeping the task list current: a silent reload at local midnight (the day groups and "today"
// move on), and when the page comes back into view after the answers went stale or the day changed.
import { onActivated, onBeforeUnmount, onMounted } from 'vue'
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

  // A kept page hears the window only while shown, so a return to it runs the same check.
  function reloadIfStale() {
    const last = loader.lastLoadedAt.value
    const current = new Date()
    const otherDay = new Date(last).toDateString() !== current.toDateString()
    if (current.getTime() - last >= REQUEST_TTL_MS || otherDay) silentReload()
  }
  usePageListener(document, 'visibilitychange', () => {
    if (document.visibilityState === 'visible') reloadIfStale()
  })
  let activations = 0
  onActivated(() => {
    if (activations++ > 0) reloadIfStale()
  })

  onMounted(scheduleMidnight)
  onBeforeUnmount(() => clearTimeout(midnightTimer))
}
