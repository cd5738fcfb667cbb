// Two small pickers of the detail: the goal dialog and the planned-hours pop-over. Both save
// through the card's request line.
import { onBeforeUnmount, reactive, watch } from 'vue'
import { halfHourSteps } from './detailText.js'

/**
 * @param {{copy: import('vue').Ref<object>, api: object, request: Function, merge: Function,
 *   goalNames: import('vue').Ref<object>, loadGoalNames: Function}} deps
 */
export function useGoalDialog({ copy, api, request, merge, goalNames, loadGoalNames }) {
  const goalDialog = reactive({ open: false, value: '', saving: false })
  function openGoalDialog() {
    goalDialog.value = copy.value.goalId || ''
    goalDialog.open = true
  }
  async function saveGoal() {
    goalDialog.saving = true
    const goalId = goalDialog.value || ''
    const ok = await request((id) => api.assignGoal(id, goalId), {
      after: (id) => merge(id, { goalId }),
      success: goalId ? '已更新归属目标' : '已移出目标',
      failure: '设置归属目标失败，请重试',
    })
    goalDialog.saving = false
    if (ok) {
      goalDialog.open = false
      if (goalId && !Object.keys(goalNames.value).length) loadGoalNames()
    }
  }
  return { goalDialog, openGoalDialog, saveGoal }
}

/**
 * @param {{copy: import('vue').Ref<object>, api: object, request: Function, merge: Function}} deps
 */
export function usePlannedPopover({ copy, api, request, merge }) {
  const planned = reactive({ open: false, value: 0 })
  function togglePlanned() {
    planned.value = halfHourSteps(copy.value.plannedDuration)
    planned.open = !planned.open
  }
  // The pop-over stays open while it is used; a press anywhere else closes it.
  function closePlannedOutside(event) {
    if (event.target?.closest?.('.task-floating-detail__planned, [data-row="计划时长"]')) return
    planned.open = false
  }
  watch(
    () => planned.open,
    (open) => {
      if (open) document.addEventListener('mousedown', closePlannedOutside, true)
      else document.removeEventListener('mousedown', closePlannedOutside, true)
    },
  )
  async function savePlanned() {
    const hours = halfHourSteps(planned.value)
    const ok = await request((id) => api.updatePlannedDuration(id, hours), {
      after: (id) => merge(id, { plannedDuration: hours > 0 ? hours : null }),
      success: hours > 0 ? '已更新计划时长' : '已清除计划时长',
      failure: '更新计划时长失败，请重试',
    })
    if (ok) planned.open = false
  }
  onBeforeUnmount(() => document.removeEventListener('mousedown', closePlannedOutside, true))
  return { planned, togglePlanned, savePlanned }
}
