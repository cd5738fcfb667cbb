// The waiting list of the member dialog: users chosen for adding to a group, not yet saved.

/** A waiting entry: what its tag needs. */
const entryOf = (user) => ({ id: user.id, name: user.name, account: user.account })

/** Adds one user; `added` is false when the user is already waiting. */
export function addOne(waiting, user) {
  if (waiting.some((w) => w.id === user.id)) return { list: waiting, added: false }
  return { list: [...waiting, entryOf(user)], added: true }
}

/** Adds the ticked users in the table's order, skipping those already waiting. */
export function addMany(waiting, ticked, tableRows) {
  const tickedIds = new Set(ticked.map((u) => u.id))
  const ordered = tableRows.filter((row) => tickedIds.has(row.id))
  // ticked rows no longer on the page keep their ticking order after the visible ones
  const rest = ticked.filter((u) => !ordered.some((row) => row.id === u.id))
  let list = waiting
  for (const user of [...ordered, ...rest]) list = addOne(list, user).list
  return list
}

export function removeOne(waiting, id) {
  return waiting.filter((w) => w.id !== id)
}

/** The tag text: name, a blank, account. */
export function tagText(entry) {
  return `${entry.name ?? ''} ${entry.account ?? ''}`
}

export function waitingIds(waiting) {
  return waiting.map((w) => w.id)
}
