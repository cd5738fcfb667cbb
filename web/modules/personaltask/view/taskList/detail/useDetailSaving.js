// How the detail writes: whole-record saves and one-field requests run in the card's save line
// (shared with the hosting page when it hands one in, so saves still finish and are reported after
// the card has closed), and what they saved is merged into the card's copy while it is open.
import { inject, onBeforeUnmount } from 'vue'
import { showToast } from '@/core/request/toast.js'
import { createSaveQueue } from './saveQueue.js'
import { failureText, keptTextFailure } from './detailText.js'
import { TASK_SAVE_QUEUE, busyTasks, setTaskBusy } from './detailState.js'

/**
 * @param {{api: object, copy: import('vue').Ref<object>, emit: Function}} deps
 */
export function useDetailSaving({ api, copy, emit }) {
  const queue =
    inject(TASK_SAVE_QUEUE, null) ??
    createSaveQueue({ get: (id) => api.get(id), modify: (record) => api.modify(record) })
  const owner = {}
  const state = { mounted: true }
  const taskId = () => copy.value.id

  function merge(id, fields) {
    if (state.mounted && copy.value.id === id) copy.value = { ...copy.value, ...fields }
  }
  function announceChanged(id) {
    if (state.mounted) emit('changed', id)
  }

  /** Saves fields as a whole record; answers whether it worked. `rollback` runs on failure. */
  async function saveFields(fields, { success, failure, rollback, keptText = false }) {
    const id = taskId()
    try {
      await queue.saveFields(id, fields, { owner })
    } catch (error) {
      rollback?.()
      const why = failureText(error, failure)
      showToast('error', keptText ? keptTextFailure(why) : why)
      return false
    }
    merge(id, fields)
    if (success) showToast('success', success)
    announceChanged(id)
    return true
  }

  /** A one-field request, run in the card's line after pending saves. */
  async function request(call, { success, failure, rollback, guard = false, after }) {
    const id = taskId()
    if (guard) {
      if (busyTasks.has(id)) return false
      setTaskBusy(id, true)
    }
    try {
      await queue.run(() => call(id), { owner, taskId: id })
    } catch (error) {
      rollback?.()
      showToast('error', failureText(error, failure))
      return false
    } finally {
      if (guard) setTaskBusy(id, false)
    }
    after?.(id)
    if (success) showToast('success', typeof success === 'function' ? success() : success)
    announceChanged(id)
    return true
  }

  onBeforeUnmount(() => {
    state.mounted = false
    queue.release(owner)
  })

  return { state, merge, announceChanged, saveFields, request }
}
