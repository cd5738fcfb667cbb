// What a route derives from a family's records, kept while the family stays as it is: a list
// whose rows each show figures from another family (a goal's tasks, a series' items) reads that
// family once per answer rather than once per row, which a heavy account's lists could not afford.

/**
 * What `build(user)` makes from the records of `family`, kept per user (or for everyone, without
 * one) while the family stays as it is; any change to it has the values built again when asked.
 */
export function keptPerUser(service, family, build) {
  let stamp = ''
  let byUser = new Map()
  const keyOf = (user) => (user ? `user ${user.id}` : 'everyone')
  return {
    get(user) {
      const now = service.store.changes(family)
      if (stamp !== now) {
        stamp = now
        byUser = new Map()
      }
      if (!byUser.has(keyOf(user))) byUser.set(keyOf(user), build(user))
      return byUser.get(keyOf(user))
    },
    /**
     * The family's last change was a write `user`'s value already holds: that value alone stays
     * kept. Nothing is done when the family was seen to change since `stampWas` (a `get`'s stamp).
     */
    followed(user, stampWas, value) {
      if (stamp !== stampWas) return
      stamp = service.store.changes(family)
      byUser = new Map([[keyOf(user), value]])
    },
    stamp: () => stamp,
  }
}

/**
 * The rows of `family` (`rowsOf(user)`) grouped by `keyOf(row)`, kept per user while the family
 * stays as it is; answers `(user, key) => rows` (an empty list for a key without rows). The lists
 * handed out are the kept ones: read them, never change them.
 */
export function groupedPerUser(service, family, rowsOf, keyOf) {
  const groupings = keptPerUser(service, family, (user) => {
    const groups = new Map()
    for (const row of rowsOf(user)) {
      if (!groups.has(keyOf(row))) groups.set(keyOf(row), [])
      groups.get(keyOf(row)).push(row)
    }
    return groups
  })
  return (user, key) => groupings.get(user).get(key) ?? []
}
