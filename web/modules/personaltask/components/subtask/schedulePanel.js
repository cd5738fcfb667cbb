// The subtask rows set dates with the page's schedule panel, which the hosting detail hands down
// (the rows do not know where that panel lives): `provideSubtaskSchedulePanel(ScheduleSettingsPanel)`.
// Without one the date buttons only show the date.
// The panel takes `task` and `anchorRect` and emits `saved(taskId)` and `close`.
import { inject, markRaw, provide } from 'vue'

export const SUBTASK_SCHEDULE_PANEL = Symbol('subtask schedule panel')

export function provideSubtaskSchedulePanel(component) {
  provide(SUBTASK_SCHEDULE_PANEL, component ? markRaw(component) : null)
}

export function useSubtaskSchedulePanel() {
  return inject(SUBTASK_SCHEDULE_PANEL, null)
}

/** The rectangle a panel anchors at, as a plain object. */
export function rectOf(element) {
  const r = element?.getBoundingClientRect?.()
  return r ? { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height } : null
}
