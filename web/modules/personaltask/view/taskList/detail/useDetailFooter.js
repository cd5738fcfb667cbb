// The detail's footer: start a Pomodoro for the task, send it back to the collection box, copy it
// or delete it (after confirming).
import { computed } from 'vue'
import { useRouter } from 'vue-router'
import { TASK_STATUS } from '@/core/constants/task.js'
import { TOMATO_ROUTE } from '@/core/constants/routes.js'
import { confirmed, OK_CANCEL } from '@/core/mixins/feedback.js'
import { isYes } from '../../../rules/taskDates.js'
import { busyTasks, setTaskBusy } from './detailState.js'

/**
 * @param {{copy: import('vue').Ref<object>, api: object, saving: ReturnType<typeof import('./useDetailSaving.js').useDetailSaving>,
 *   closePanel: () => void, emit: Function}} deps
 */
export function useDetailFooter({ copy, api, saving, closePanel, emit }) {
  const router = useRouter()
  const { state, saveFields, request } = saving
  const showInbox = computed(() => !(copy.value.status === TASK_STATUS.PENDING && !isYes(copy.value.longTermFlag)))

  function startPomodoro() {
    router.push({ path: TOMATO_ROUTE, query: { taskId: copy.value.id } })
  }
  async function moveToInbox() {
    const id = copy.value.id
    if (busyTasks.has(id)) return
    setTaskBusy(id, true)
    const fields = { status: TASK_STATUS.PENDING, startTime: null, endTime: null, longTermFlag: 'NO' }
    await saveFields(fields, { success: '已移动到收集箱', failure: '操作失败，请重试' })
    setTaskBusy(id, false)
  }
  function copyTask() {
    return request((id) => api.addSingleByCopy(id), { guard: true, success: '已复制新增', failure: '操作失败，请重试' })
  }
  async function removeTask() {
    const name = copy.value.name ?? ''
    if (!(await confirmed(`确定删除任务「${name}」吗？`, { title: '确认删除', ...OK_CANCEL }))) return
    const ok = await request((id) => api.remove(id), {
      guard: true,
      success: '已删除任务',
      failure: '操作失败，请重试',
    })
    if (ok) {
      closePanel()
      if (state.mounted) emit('close')
    }
  }
  return { showInbox, startPomodoro, moveToInbox, copyTask, removeTask }
}
