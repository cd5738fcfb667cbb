// The task object of the task pages: every whole-record write goes out normalised.
import { apiOf } from '@/core/api'
import { normalizeRecurrencePayload } from './rules/recurrence.js'

// A task record is written whole (the forms, the detail's in-place edits, the parent dialog, the
// subtask rename all send the record they hold); every one of those writes goes out normalised,
// so a repeating task never leaves without its end type, whichever page sent it.
const WHOLE_RECORD_WRITES = new Set(['add', 'modify'])
const wrapped = new WeakMap()

function withWholeRecords(api) {
  if (!api || typeof api !== 'object') return api
  if (!wrapped.has(api)) {
    wrapped.set(
      api,
      new Proxy(api, {
        get(target, key, receiver) {
          const value = Reflect.get(target, key, receiver)
          if (!WHOLE_RECORD_WRITES.has(key) || typeof value !== 'function') return value
          return (record, ...rest) =>
            value.call(
              target,
              record && typeof record === 'object' ? normalizeRecurrencePayload(record) : record,
              ...rest,
            )
        },
      }),
    )
  }
  return wrapped.get(api)
}

export const taskApi = () => withWholeRecords(apiOf('personaltask', 'task'))
