// The task list's selection and where its detail shows: a pane beside the list in wide windows,
// a card floating beside the selected row in narrower ones. The card follows its row while the
// list scrolls and closes once the row is out of view.
import { computed, nextTick, onBeforeUnmount, onMounted, provide, ref } from 'vue'
import { createSaveQueue } from '../detail/saveQueue.js'
import { TASK_SAVE_QUEUE } from '../detail/detailState.js'

const WIDE_QUERY = '(min-width: 1280px)'
const IGNORED_TARGETS = 'input, button, a, label, select, textarea'
const KEEP_PLACED_IGNORES =
  '.task-floating-detail, .task-detail-pane, .schedule-settings-panel, .schedule-time-dropdown, .el-overlay'

export const rowElement = (id) => document.querySelector(`.task-row[data-task-id="${CSS.escape(String(id))}"]`)

/**
 * @param {{api: object, loader: object, toast: (type: string, message: string) => void}} deps
 */
export function useDetailSelection({ api, loader, toast }) {
  const { tasks, loadError } = loader
  const wideQuery = typeof window.matchMedia === 'function' ? window.matchMedia(WIDE_QUERY) : null
  const wide = ref(wideQuery ? wideQuery.matches : true)
  const selected = ref(null)
  const selectedId = computed(() => selected.value?.id ?? null)
  const openedOutside = ref(false)
  const anchorRect = ref(null)
  const schedule = ref(null) // {task, rect} while the schedule panel is asked for
  let focusBack = null

  function closeDetail(returnFocus = false) {
    selected.value = null
    openedOutside.value = false
    anchorRect.value = null
    schedule.value = null
    const target = focusBack
    focusBack = null
    if (returnFocus && target?.isConnected) target.focus()
  }

  /** Shows `task`; `row` is its row element (anchor and focus target), `focus` another focus target. */
  function select(task, { row = null, focus = null, outside = false } = {}) {
    selected.value = { ...task }
    openedOutside.value = outside
    focusBack = focus ?? row?.querySelector('.task-row__name') ?? null
    anchorRect.value = !wide.value ? ((row ?? focus)?.getBoundingClientRect() ?? null) : null
  }

  function onRowClick(event, task) {
    const hit = event.target.closest?.(IGNORED_TARGETS)
    if (hit && !hit.classList.contains('task-row__name')) return
    select(task, { row: event.currentTarget })
  }

  /** Opens a task by id: its row when listed, else the task fetched from the service. */
  async function openTaskById(id, failure = '父任务加载失败，请重试', { focus = null } = {}) {
    const listed = tasks.value.find((t) => t.id === id)
    if (listed) {
      const row = rowElement(id)
      select(listed, { row, focus: row ? null : focus })
      await nextTick()
      row?.scrollIntoView({ block: 'nearest' })
      return
    }
    try {
      const answer = await api.get(id)
      const record = answer?.data ?? answer
      if (!record?.id) throw new Error('no task')
      select(record, { outside: true, focus: focus ?? document.activeElement })
    } catch {
      toast('error', failure)
    }
  }

  /** After a reload: the selection takes its fresh row, is fetched again, or closes. */
  async function reselect(id) {
    if (!selected.value || loadError.value) return
    const wanted = id ?? selected.value.id
    const fresh = tasks.value.find((t) => t.id === wanted)
    if (fresh) {
      selected.value = { ...fresh }
      return
    }
    if (!openedOutside.value) return closeDetail()
    try {
      const answer = await api.get(wanted)
      const record = answer?.data ?? answer
      if (record?.id && selected.value?.id === wanted) selected.value = { ...record }
    } catch {
      // the detail keeps what it shows
    }
  }

  async function reloadAfterChange(id, failure = '刷新任务失败，请重试') {
    const ok = await loader.loadTasks(true, { silent: true, keepCounts: true })
    if (!ok) toast('error', failure)
    else await reselect(id)
  }
  // A save that ends after the user moved on to another task reloads the list but keeps the
  // selection where the user is now.
  const onDetailChanged = (id) => reloadAfterChange(selected.value?.id === id ? id : undefined)

  // Saves of a detail that closed before they finished still reload the list.
  provide(
    TASK_SAVE_QUEUE,
    createSaveQueue({
      get: (id) => api.get(id),
      modify: (record) => api.modify(record),
      onReleased: ({ taskId, ok }) => {
        if (ok) onDetailChanged(taskId)
      },
    }),
  )

  async function openSchedule(id, rect) {
    let task = tasks.value.find((t) => t.id === id) ?? (selected.value?.id === id ? selected.value : null)
    if (!task) {
      try {
        const answer = await api.get(id)
        task = answer?.data ?? answer
        if (!task?.id) throw new Error('no task')
      } catch {
        toast('error', '任务时间加载失败，请重试')
        return
      }
    }
    schedule.value = { task, rect }
  }

  function onWideChange(event) {
    wide.value = event.matches
    if (!event.matches) closeDetail()
  }

  let followFrame = 0
  function fromDetail(event) {
    const target = event.target
    return target instanceof Element && Boolean(target.closest(KEEP_PLACED_IGNORES))
  }
  function onPageScroll(event) {
    if (fromDetail(event)) return
    schedule.value = null
    if (wide.value || !selected.value || followFrame) return
    followFrame = requestAnimationFrame(() => {
      followFrame = 0
      if (!selected.value || wide.value) return
      const row = rowElement(selected.value.id)
      const rect = row?.getBoundingClientRect()
      if (!rect || rect.bottom < 0 || rect.top > window.innerHeight) return closeDetail()
      anchorRect.value = rect
    })
  }
  function onPageResize(event) {
    if (fromDetail(event)) return
    schedule.value = null
    if (!wide.value && selected.value) closeDetail()
  }

  onMounted(() => {
    wideQuery?.addEventListener('change', onWideChange)
    document.addEventListener('scroll', onPageScroll, true)
    window.addEventListener('resize', onPageResize)
  })
  onBeforeUnmount(() => {
    wideQuery?.removeEventListener('change', onWideChange)
    document.removeEventListener('scroll', onPageScroll, true)
    window.removeEventListener('resize', onPageResize)
    cancelAnimationFrame(followFrame)
  })

  return {
    wide,
    selected,
    selectedId,
    anchorRect,
    schedule,
    closeDetail,
    select,
    onRowClick,
    openTaskById,
    reselect,
    reloadAfterChange,
    onDetailChanged,
    openSchedule,
  }
}
