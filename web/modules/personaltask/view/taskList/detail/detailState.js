// State every detail surface of a page shares: the save line the page hands down, the tasks
// whose status, priority, pin or footer request is running (their controls wait meanwhile), and
// the names and remarks typed whose save failed.
import { reactive } from 'vue'

export const TASK_SAVE_QUEUE = Symbol('taskSaveQueue')

export const busyTasks = reactive(new Set())
export function setTaskBusy(id, on) {
  if (on) busyTasks.add(id)
  else busyTasks.delete(id)
}

// Text the user typed whose save failed, by task and field ("name", "remark"). It is shown in
// place of the stored text and sent again the next time the field is left, also after the card
// was closed and opened again; a save that lands drops it.
const unsavedTexts = reactive(new Map())
export function unsavedText(id, field) {
  return unsavedTexts.get(id)?.[field]
}
export function keepUnsavedText(id, field, text) {
  unsavedTexts.set(id, { ...unsavedTexts.get(id), [field]: text })
}
export function dropUnsavedText(id, field) {
  const kept = unsavedTexts.get(id)
  if (!kept || !(field in kept)) return
  const rest = { ...kept }
  delete rest[field]
  if (Object.keys(rest).length) unsavedTexts.set(id, rest)
  else unsavedTexts.delete(id)
}
export function clearUnsavedTexts() {
  unsavedTexts.clear()
}
