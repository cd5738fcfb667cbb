// Quick add above the task list: a created task is shown highlighted for a moment when the view
// lists it; a line that needs the user's confirmation opens the add form, loaded the first time.
import { nextTick, onBeforeUnmount, ref } from 'vue'
import { useDialogOnDemand } from '@/core/composables/useDialogOnDemand.js'
import { rowElement } from './useDetailSelection.js'

const HIGHLIGHT_MS = 2000
const FORM_FAILED = '录入表单加载失败，请重试'

/**
 * @param {{loader: object, activeView: import('vue').Ref<string>, selection: object,
 *   toast: (type: string, message: string) => void}} deps
 */
export function useQuickAdd({ loader, activeView, selection, toast }) {
  const { tasks } = loader
  const addForm = useDialogOnDemand(() => import('../../task/add.vue'))
  const quickBatch = ref({ open: false, lines: [] })
  const highlightId = ref('')
  let highlightTimer = null

  /** Reloads the list after an added, undone or saved task; `failure` is said when that fails. */
  async function reloadKeepingCounts(failure) {
    loader.invalidateRequests()
    const ok = await loader.loadTasks(false, { silent: true, keepCounts: true })
    if (!ok) toast('error', failure)
    else await selection.reselect()
    return ok
  }

  async function onQuickCreated(taskId) {
    if (!(await reloadKeepingCounts('任务已添加，但列表刷新失败，请重试'))) return
    const id = String(taskId ?? '')
    if (!tasks.value.some((t) => String(t.id) === id)) {
      if (activeView.value !== 'week') toast('info', '新任务不在当前视图，可切换左侧「周视图」查看')
      return
    }
    clearTimeout(highlightTimer)
    highlightId.value = id
    highlightTimer = setTimeout(() => {
      highlightId.value = ''
    }, HIGHLIGHT_MS)
    await nextTick()
    rowElement(id)?.scrollIntoView({ block: 'nearest' })
  }

  async function openAddForm() {
    let form
    try {
      form = await addForm.make()
    } catch {
      toast('error', FORM_FAILED)
      return
    }
    return form.init()
  }

  function openQuickBatch(lines) {
    quickBatch.value = { open: true, lines }
  }

  function onQuickBatchCreated() {
    quickBatch.value = { ...quickBatch.value, open: false }
    reloadKeepingCounts('任务已批量添加，但列表刷新失败，请重试')
  }

  onBeforeUnmount(() => clearTimeout(highlightTimer))

  return {
    addForm,
    quickBatch,
    highlightId,
    reloadKeepingCounts,
    onQuickCreated,
    openAddForm,
    openQuickBatch,
    onQuickBatchCreated,
  }
}
