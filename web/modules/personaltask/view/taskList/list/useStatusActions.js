// The task list's status changes on rows: the completion checkbox and "顺延全部" of the overdue
// group. Both refresh the counters of the views a changed task may leave or join.
import { usePageLoad } from '@/core/composables/usePageLoad.js'
import { confirmed } from '@/core/mixins/feedback.js'
import { TASK_STATUS } from '@/core/constants/task.js'
import { dayKeyOf } from '@/core/utils/date.js'
import { timesMovedTo } from '../listActions.js'

const COUNTED_VIEWS = ['week', 'today', 'next7Days', 'inbox']

/**
 * @param {{api: object, loader: object, activeView: import('vue').Ref<string>, now: import('vue').Ref<Date>,
 *   longTermOn: import('vue').Ref<boolean>, selection: object, toast: (type: string, message: string) => void}} deps
 */
export function useStatusActions({ api, loader, activeView, now, longTermOn, selection, toast }) {
  const { tasks } = loader
  const { loading, load } = usePageLoad()
  const statusKey = (id) => `status:${id}`
  /** True while the row's status change runs. */
  const statusBusy = (id) => Boolean(loading[statusKey(id)])
  /** True while "顺延全部" runs. */
  const postponing = () => Boolean(loading.postpone)

  // Completion checkbox: the collection box and the long-term list ask first, since a completed
  // task leaves those lists.
  async function toggleDone(task, event) {
    const box = event.target
    const completing = task.status !== TASK_STATUS.COMPLETED
    const listView = activeView.value === 'inbox' || activeView.value === 'longTerm'
    if (completing && listView) {
      const asked = { title: '确认完成', confirmButtonText: '标记完成', cancelButtonText: '取消' }
      if (!(await confirmed('是否将该任务标记为完成？', asked))) {
        box.checked = false
        return
      }
    }
    const status = completing ? TASK_STATUS.COMPLETED : TASK_STATUS.TO_DO
    const changed = await load(statusKey(task.id), async () => {
      await api.changeStatus(task.id, status, { showInfo: false })
      return true
    })
    if (!changed) {
      box.checked = !completing
      toast('error', completing ? '标记完成失败，请重试' : '恢复为待办失败，请重试')
      return
    }
    tasks.value =
      completing && listView
        ? tasks.value.filter((t) => t.id !== task.id)
        : tasks.value.map((t) => (t.id === task.id ? { ...t, status, statusName: undefined } : t))
    loader.invalidateRequests()
    const views = [...COUNTED_VIEWS]
    if (
      longTermOn.value &&
      (activeView.value === 'longTerm' || task.longTermFlag === 'YES' || task.longTermFlag === true)
    )
      views.push('longTerm')
    loader.refreshCounts(true, views, true)
    if (selection.selected.value?.id === task.id) selection.reselect()
    toast('success', completing ? '已标记完成' : '已恢复为待办')
  }

  // "顺延全部": every overdue task moves to today, each keeping its day span.
  async function postponeOverdue(group) {
    if (postponing()) return
    const list = [...group.tasks]
    if (list.length > 5) {
      const asked = { title: '顺延已过期任务', confirmButtonText: '顺延', cancelButtonText: '取消' }
      if (!(await confirmed(`将顺延该组全部 ${list.length} 条任务（含未展开的任务），是否继续？`, asked))) return
    }
    const today = dayKeyOf(now.value)
    const results = await load('postpone', () =>
      Promise.allSettled(
        list.map(async (task) => {
          const { startTime, endTime } = timesMovedTo(task, today)
          await api.assign(task.id, startTime, endTime)
          if (task.status === TASK_STATUS.EXPIRED)
            await api.changeStatus(task.id, TASK_STATUS.TO_DO, { showInfo: false })
        }),
      ),
    )
    const failed = results.filter((r) => r.status === 'rejected').length
    if (failed) toast('error', `${failed} 条任务顺延失败，请重试`)
    else toast('success', `已顺延 ${list.length} 条任务到今天`)
    loader.invalidateRequests()
    const ok = await loader.loadTasks(false, { silent: true, refreshCounts: false })
    if (!ok) toast('error', '顺延成功，但列表刷新失败，请重试')
    else loader.refreshCounts(true, COUNTED_VIEWS, true)
  }

  return { statusBusy, toggleDone, postponing, postponeOverdue }
}
