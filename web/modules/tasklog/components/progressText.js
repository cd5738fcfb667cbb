// Text rules of LogProgressInput: the progress grows by whole lines and is cut silently.
export const PROGRESS_LIMIT = 500
export const TASK_NAME_LIMIT = 24

/** The current text, a line break when it is not empty, and the addition; cut to 500 characters. */
export function appendProgressText(current, addition) {
  const base = current ?? ''
  const joined = base ? `${base}\n${addition ?? ''}` : String(addition ?? '')
  return joined.slice(0, PROGRESS_LIMIT)
}

/** The chosen task's name (a search suggestion carries it as `value`), cut to 24 characters. */
export function taskNameOf(task) {
  return String(task?.name ?? task?.value ?? '').slice(0, TASK_NAME_LIMIT)
}
