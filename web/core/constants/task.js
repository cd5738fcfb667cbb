// Codes of tasks that the page logic tests, with fallback labels for empty dictionaries.

const sameKeyValue = (...codes) => Object.freeze(Object.fromEntries(codes.map((c) => [c, c])))

export const TASK_STATUS = sameKeyValue('PENDING', 'TO_DO', 'IN_PROGRESS', 'EXPIRED', 'PAUSED', 'COMPLETED', 'CANCELED')
/** Statuses counted as finished. */
export const DONE_STATUS = Object.freeze(['COMPLETED', 'PAUSED', 'CANCELED'])
/** Statuses counted as not started. */
export const PENDING_STATUS = Object.freeze(['PENDING', 'TO_DO'])
/** Statuses whose task shows its status in the light form's summary. */
export const NON_PENDING_STATUS = Object.freeze(['TO_DO', 'IN_PROGRESS', 'EXPIRED', 'COMPLETED', 'PAUSED', 'CANCELED'])

export const YES_NO = Object.freeze({ YES: 'YES', NO: 'NO' })

export const TASK_PRIORITY_DICTIONARY_CODE = 'TaskPriority'
export const TASK_PRIORITY = sameKeyValue('HIGH', 'MEDIUM', 'LOW')
export const TASK_PRIORITY_FALLBACK_OPTIONS = Object.freeze([
  { code: 'HIGH', label: '高' },
  { code: 'MEDIUM', label: '中' },
  { code: 'LOW', label: '低' },
])
export const TASK_PRIORITY_FALLBACK_LABEL = Object.freeze(
  Object.fromEntries(TASK_PRIORITY_FALLBACK_OPTIONS.map(({ code, label }) => [code, label])),
)

export const ENTRY_STYLE = Object.freeze({ LIGHT: 'LIGHT', FULL: 'FULL' })
export const TASK_FORM_DIALOG_WIDTH = Object.freeze({ LIGHT: '440px', FULL: '800px' })

export function isDoneStatus(status) {
  return DONE_STATUS.includes(status)
}

export function isPendingStatus(status) {
  return PENDING_STATUS.includes(status)
}

/** Fallback label of a priority code, or the code itself. */
export function taskPriorityLabel(code) {
  return Object.hasOwn(TASK_PRIORITY_FALLBACK_LABEL, code) ? TASK_PRIORITY_FALLBACK_LABEL[code] : (code ?? '')
}
