// Favourite groups: the side counts and the order after moving a group.

export const ALL_GROUP = 'ALL'
export const UNGROUPED = 'UNGROUPED'

/** The counts of the side entries: ALL, UNGROUPED and each group's id. */
export function favoriteCounts(groups, ungroupedCount) {
  const ungrouped = Number(ungroupedCount) || 0
  const counts = { [UNGROUPED]: ungrouped }
  let total = ungrouped
  for (const group of groups ?? []) {
    const n = Number(group.itemCount) || 0
    counts[group.id] = n
    total += n
  }
  counts[ALL_GROUP] = total
  return counts
}

/** The groups with the one at `index` swapped with its neighbour (delta -1 or +1). */
export function moveGroup(groups, index, delta) {
  const target = index + delta
  if (index < 0 || index >= groups.length || target < 0 || target >= groups.length) return groups
  const next = [...groups]
  ;[next[index], next[target]] = [next[target], next[index]]
  return next
}

/** The group id sent with a move; undefined for ungrouped. */
export const moveTargetId = (groupId) => (groupId && groupId !== UNGROUPED ? groupId : undefined)
