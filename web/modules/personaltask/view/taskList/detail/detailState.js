// State every detail surface of a page shares: the save line the page hands down, and the tasks
// whose status, priority, pin or footer request is running (their controls wait meanwhile).
import { reactive } from 'vue'

export const TASK_SAVE_QUEUE = Symbol('taskSaveQueue')

export const busyTasks = reactive(new Set())
export function setTaskBusy(id, on) {
  if (on) busyTasks.add(id)
  else busyTasks.delete(id)
}
