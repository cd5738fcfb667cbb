// Options of the goal select: goals in progress, plus the bound goal when it is not among them.

const SETTLED = ['ACHIEVED', 'EXPIRED', 'ABANDONED']

/** The option a bound goal outside the list adds: settled goals read "…（已结束）" and are disabled. */
export function extraGoalOption(goal) {
  if (!goal || goal.id === undefined || goal.id === null) return null
  const settled = SETTLED.includes(goal.status)
  return { id: goal.id, name: settled ? `${goal.name}（已结束）` : goal.name, disabled: settled }
}
