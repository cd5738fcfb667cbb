// What the detail's property rows do: the status menu, and clearing or switching the goal, the
// parent, the schedule, the long-term flag, the recurrence and the reminders. A row shows its
// change at once and takes it back when the service refuses it.
import { computed, reactive } from 'vue'
import { showToast } from '@/core/request/toast.js'
import { buildReminderTypeText } from '@/core/rules/reminders.js'
import { copyText } from '../../../components/clipboard.js'
import { isYes } from '../../../rules/taskDates.js'
import { NO_RECURRENCE, scheduleText, statusOptions } from './detailText.js'

/**
 * @param {{api: object, copy: import('vue').Ref<object>, saving: object, lookups: object, emit: Function}} card
 * @returns one reactive object, so the template reads its computed texts unwrapped
 */
export function useDetailRows({ api, copy, saving, lookups, emit }) {
  const { merge, saveFields, request } = saving
  const { statusLabels, goalNames, reminders, reminderApi } = lookups
  const taskId = () => copy.value.id

  const statuses = computed(() => statusOptions(statusLabels.value))
  const statusLabelOf = (code) => statuses.value.find((o) => o.code === code)?.label ?? code ?? '-'
  function chooseStatus(code) {
    if (code === copy.value.status) return
    return request((id) => api.changeStatus(id, code, { showInfo: false }), {
      guard: true,
      after: (id) => merge(id, { status: code, statusName: '' }),
      success: '已更新任务状态',
      failure: '更新状态失败，请重试',
    })
  }

  const goalName = computed(() =>
    copy.value.goalId ? goalNames.value[copy.value.goalId] || copy.value.goalIdName || copy.value.goalName || '' : '',
  )
  function clearGoal() {
    const before = copy.value.goalId
    merge(taskId(), { goalId: '' })
    return request((id) => api.assignGoal(id, ''), {
      success: '已移出目标',
      failure: '移出目标失败，请重试',
      rollback: () => merge(copy.value.id, { goalId: before }),
    })
  }

  function clearParent() {
    return saveFields(
      { parentId: null },
      {
        success: '已取消上级任务',
        failure: '取消上级任务失败，请重试',
      },
    ).then((ok) => ok && merge(taskId(), { parentIdName: '' }))
  }

  async function copyCode() {
    const ok = await copyText(String(copy.value.code ?? ''))
    showToast(ok ? 'success' : 'error', ok ? '已复制任务编码' : '复制失败，请手动选择编码')
  }

  const schedule = computed(() => scheduleText(copy.value.startTime, copy.value.endTime))
  function openSchedule(event) {
    const rect = event?.currentTarget?.getBoundingClientRect?.() ?? null
    emit('open-schedule', taskId(), rect)
  }
  function clearSchedule() {
    const before = { startTime: copy.value.startTime, endTime: copy.value.endTime }
    merge(taskId(), { startTime: '', endTime: '' })
    return request((id) => api.assign(id, '', ''), {
      success: '已清除安排',
      failure: '清除安排失败，请重试',
      rollback: () => merge(copy.value.id, before),
    })
  }

  function toggleLongTerm(value) {
    const flag = value ? 'YES' : 'NO'
    const before = copy.value.longTermFlag
    merge(taskId(), { longTermFlag: flag })
    return saveFields(
      { longTermFlag: flag },
      {
        success: flag === 'YES' ? '已设置为长期任务' : '已取消长期任务',
        failure: '操作失败，请重试',
        rollback: () => merge(copy.value.id, { longTermFlag: before }),
      },
    )
  }
  const recurring = computed(() => isYes(copy.value.recurringFlag))
  function clearRecurrence() {
    return saveFields({ ...NO_RECURRENCE }, { success: '已取消重复', failure: '取消重复失败，请重试' })
  }

  const reminderText = computed(() => reminders.value.map(buildReminderTypeText).join('、'))
  function clearReminders() {
    const before = reminders.value
    reminders.value = []
    return request((id) => reminderApi.sync(id, []), {
      after: (id) => merge(id, { remindFlag: 'NO' }),
      success: '已清除提醒',
      failure: '清除提醒失败，请重试',
      rollback: () => {
        reminders.value = before
      },
    })
  }

  return reactive({
    statuses,
    statusLabelOf,
    chooseStatus,
    goalName,
    clearGoal,
    clearParent,
    copyCode,
    schedule,
    openSchedule,
    clearSchedule,
    toggleLongTerm,
    recurring,
    clearRecurrence,
    reminderText,
    clearReminders,
  })
}
