// Texts of the task picker's suggestions and recent entries.

const filled = (value) => value !== null && value !== undefined && String(value).trim() !== ''

/** "name · status · code" of a search suggestion. */
export function suggestionText(task) {
  const parts = [task?.name ?? '']
  const status = filled(task?.statusName) ? task.statusName : task?.status
  if (filled(status)) parts.push(status)
  if (filled(task?.code)) parts.push(task.code)
  return parts.join(' · ')
}

/** "status · code" under a recent task's name. */
export function recentMetaText(task) {
  const status = filled(task?.statusName) ? task.statusName : (task?.status ?? '')
  return filled(task?.code) ? `${status} · ${task.code}` : String(status)
}
