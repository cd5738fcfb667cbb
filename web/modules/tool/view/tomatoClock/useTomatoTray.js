// The tray's Pomodoro: this page is the only source of its state. The page registers while it is
// shown, reports each change of its phase, and answers the tray's start, reset, toggle and end.
import { onActivated, onBeforeUnmount, onMounted, watch } from 'vue'
import { registerTomatoTray, reportTrayState, unregisterTomatoTray } from '@/core/bridges/trayBridge.js'
import { traySnapshot } from '../../tomatoClockUtils.js'

/** `state` holds the phase's refs; `actions` the page's {start, reset, toggle, end}. */
export function useTomatoTray(state, actions, { onShown = () => {} } = {}) {
  const { isWorkMode, isRunning, isCompleted, startTime, totalDuration, submitting } = state
  const snapshot = () =>
    traySnapshot({
      isWorkMode: isWorkMode.value,
      isRunning: isRunning.value,
      isCompleted: isCompleted.value,
      startTime: startTime.value,
      totalDuration: totalDuration.value,
      submitting: submitting.value,
    })
  const registration = { getSnapshot: snapshot, actions }

  watch([isWorkMode, isRunning, isCompleted, submitting, startTime, totalDuration], () => reportTrayState())
  onMounted(() => registerTomatoTray(registration))
  // The page shown is the one the tray talks to.
  onActivated(() => {
    onShown()
    registerTomatoTray(registration)
  })
  onBeforeUnmount(() => unregisterTomatoTray(registration))

  return { snapshot }
}
