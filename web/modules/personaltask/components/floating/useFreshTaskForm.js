import { computed, reactive, ref } from 'vue'
import { usePageLoad } from '@/core/composables/usePageLoad.js'
import { showToast } from '@/core/request/toast.js'
import { taskApi } from '../../api.js'
import { fetchedTask } from './panelForms.js'

/**
 * The state a panel that edits part of one task needs: a form built from the detail's copy and
 * refreshed from the service on `load` (keeping the copy, with a retry, when that fails), and a
 * `save` that reads the task again so the write goes over what the service holds now, not over
 * what was loaded when the panel opened.
 *
 * `taskOf` gives the detail's copy (at least id); `formOf(task)` builds the form from a task.
 * `onLoaded` runs after every load, failed or not.
 */
export function useFreshTaskForm(taskOf, formOf, { onLoaded } = {}) {
  const api = taskApi()
  const form = reactive(formOf(taskOf()))
  // only the newest load applies; a failed one keeps the detail's copy and says so with a retry
  const { loading: loadingOf, failed: failedOf, load: loadPart } = usePageLoad()
  const loading = computed(() => Boolean(loadingOf.task))
  const loadFailed = computed(() => Boolean(failedOf.task) && !loadingOf.task)
  const saving = ref(false)

  async function load() {
    await loadPart(
      'task',
      async (current) => {
        const fetched = fetchedTask(await api.get(taskOf().id))
        if (current()) Object.assign(form, formOf(fetched || taskOf()))
      },
      '',
      () => Object.assign(form, formOf(taskOf())),
    )
    onLoaded?.()
  }

  /**
   * Writes the form over the task: `toSave(fetched, form)` gives `{ body, fields }`; `saved(fields)`
   * runs once the service took it, then the `done` toast shows; any failure shows `failed`.
   */
  async function save(toSave, { saved, done, failed }) {
    if (saving.value) return
    saving.value = true
    try {
      const fetched = fetchedTask(await api.get(taskOf().id))
      if (!fetched) throw new Error('任务数据加载失败')
      const { body, fields } = toSave(fetched, form)
      await api.modify(body)
      saved(fields)
      showToast('success', done)
    } catch {
      showToast('error', failed)
    } finally {
      saving.value = false
    }
  }

  return { form, loading, loadFailed, saving, load, save }
}
