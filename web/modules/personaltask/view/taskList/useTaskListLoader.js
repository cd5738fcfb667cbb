// Loads the task list's views: the three date views share one `listWithChildren` answer for a
// minute, inbox and long-term keep their own; counts for the rail; newer loads win over older ones.
import { computed, ref } from 'vue'
import { usePageLoad } from '@/core/composables/usePageLoad.js'
import { createRequestSeq } from '@/core/helpers/requestSeq.js'
import { filterView, countText as formatCount, TASK_VIEWS } from '../../rules/taskViews.js'
import { listOf } from '@/core/utils/answer.js'
import { applyRows } from '@/core/mixins/keyedRows.js'

export const REQUEST_TTL_MS = 60_000
const SHARED_VIEWS = ['week', 'today', 'next7Days']
const labelOf = (view) => TASK_VIEWS.find((v) => v.key === view)?.label ?? view

/**
 * @param {{api: object, activeView: import('vue').Ref<string>, now: import('vue').Ref<Date>,
 *   weekOffset: import('vue').Ref<number>, visibleViews: import('vue').Ref<string[]>,
 *   hideCompleted: import('vue').Ref<boolean>, clock?: () => number}} options
 */
export function useTaskListLoader({
  api,
  activeView,
  now,
  weekOffset,
  visibleViews,
  hideCompleted,
  clock = () => Date.now(),
}) {
  const tasks = ref([])
  // A shown load (`tasks`) owns the skeleton and the failure; a silent one (`quiet`) keeps what is
  // shown whatever it answers. The kept page shown again asks afresh in place (the rows shown stay),
  // and a failed list loads again when shown again or when the service is back.
  const { loading: loadingOf, failed, load } = usePageLoad({ reload: () => loadTasks(true, { keepCounts: true }) })
  const loading = computed(() => Boolean(loadingOf.tasks))
  const loadError = computed(() => Boolean(failed.tasks) && !loadingOf.tasks)
  const loadedCounts = ref({})
  const lastLoadedAt = ref(0)
  const viewCounts = loadedCounts
  let cache = new Map() // cache key -> { at, promise }
  const loadSeq = createRequestSeq()
  const countSeq = createRequestSeq()

  const cacheKey = (view) => (SHARED_VIEWS.includes(view) ? 'shared' : view)
  const requestFor = (key) => {
    if (key === 'shared') return api.listWithChildren()
    if (key === 'inbox') return api.getCollectionBoxList()
    return api.getLongTermList()
  }

  function getViewRequest(view) {
    const key = cacheKey(view)
    const cached = cache.get(key)
    const at = clock()
    if (cached && typeof cached.at === 'number' && at - cached.at < REQUEST_TTL_MS) return cached.promise
    const entry = { at }
    entry.promise = Promise.resolve()
      .then(() => requestFor(key))
      .then(listOf)
      .catch((err) => {
        // a failed request is asked again next time, unless a newer one already took its place
        if (cache.get(key) === entry) cache.delete(key)
        throw err
      })
    cache.set(key, entry)
    return entry.promise
  }

  function invalidateRequests() {
    cache = new Map()
    countSeq.next()
  }

  const filterOptions = (at) => ({ now: at, weekOffset: weekOffset.value, hideCompleted: hideCompleted.value })

  function writeCount(view, list, at = now.value) {
    const count = filterView(list, view, filterOptions(at)).length
    // an equal count writes nothing: the page reading the counts is not drawn again for it
    if (loadedCounts.value[view] !== count) loadedCounts.value = { ...loadedCounts.value, [view]: count }
  }

  async function refreshCounts(force = false, views = visibleViews.value, keepCounts = false) {
    const asked = force ? views : views.filter((v) => typeof loadedCounts.value[v] !== 'number')
    if (!asked.length) return
    const seq = countSeq.next()
    if (force && !keepCounts) {
      const blanked = { ...loadedCounts.value }
      for (const v of asked) delete blanked[v]
      loadedCounts.value = blanked
    }
    const at = now.value
    await Promise.all(
      asked.map(async (view) => {
        try {
          const list = await getViewRequest(view)
          if (!countSeq.isLatest(seq)) return
          writeCount(view, list, at)
        } catch {
          // a failed count keeps what the rail showed
        }
      }),
    )
  }

  /** Resolves true when the view's tasks were loaded and shown. */
  async function loadTasks(
    force = false,
    { silent = false, refreshCounts: withCounts = true, countViews, keepCounts = false } = {},
  ) {
    if (force) invalidateRequests()
    const seq = loadSeq.next()
    const view = activeView.value
    const startedAt = new Date(clock())
    const emptied = () => {
      if (!silent) tasks.value = []
    }
    const shown = await load(
      silent ? 'quiet' : 'tasks',
      async () => {
        const list = await getViewRequest(view)
        if (!loadSeq.isLatest(seq)) return false
        // the rows' texts go by the minute: a load within the same minute does not redraw them all
        if (Math.floor(now.value.getTime() / 60000) !== Math.floor(startedAt.getTime() / 60000)) now.value = startedAt
        lastLoadedAt.value = startedAt.getTime()
        // rows equal to those shown keep their objects: an unchanged answer redraws nothing
        applyRows(tasks.value, filterView(list, view, filterOptions(startedAt)))
        writeCount(view, list, startedAt)
        // tasks drawn by a silent load replace a failure shown before
        if (silent) failed.tasks = false
        return true
      },
      '',
      emptied,
    )
    if (shown && withCounts) refreshCounts(force, countViews ?? visibleViews.value, keepCounts)
    return shown === true
  }

  const countText = (view) => formatCount(loadedCounts.value[view])
  const errorText = (view) => `${labelOf(view)}加载失败，请检查网络后重试`

  return {
    tasks,
    loading,
    loadError,
    loadedCounts,
    viewCounts,
    countText,
    errorText,
    lastLoadedAt,
    getViewRequest,
    invalidateRequests,
    writeCount,
    refreshCounts,
    loadTasks,
  }
}
