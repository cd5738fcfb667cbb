import * as common from './common.js'
import * as lowcode from './lowcode.js'
import * as task from './task.js'
import * as reminder from './reminder.js'

export * from './common.js'
export * from './lowcode.js'
export * from './task.js'
export * from './reminder.js'
export * from './review.js'
export * from './goal.js'
export * from './anniversary.js'
export * from './identity.js'

const pick = (module, names) => Object.fromEntries(names.map((name) => [name, module[name]]))

const TASK_GROUP = [
  'TASK_STATUS',
  'DONE_STATUS',
  'PENDING_STATUS',
  'YES_NO',
  'TASK_PRIORITY_DICTIONARY_CODE',
  'TASK_PRIORITY',
  'TASK_PRIORITY_FALLBACK_OPTIONS',
  'TASK_PRIORITY_FALLBACK_LABEL',
]

/**
 * `$constant`: the common, low-code and task groups in one flat object (the groups do not
 * overlap). Reminder members come with their label lookups.
 */
export const constant = Object.freeze({
  ...common,
  ...lowcode,
  ...pick(task, TASK_GROUP),
  ...reminder,
})
