// Parameter lists opened from their owner's row: the address names the owner (`?id=`), and the
// list shows only that owner's parameters until "查询全部" is ticked.

/** The owner id the address names, or '' when it names none. */
export function ownerFromRoute(route) {
  const id = route?.query?.id
  const text = Array.isArray(id) ? id[0] : id
  return text === undefined || text === null ? '' : String(text)
}

/**
 * List hooks that copy the owner from the address (before each load) or from an enclosing page's
 * parent filter into the list's parent field.
 */
export function ownerListHooks(parentField) {
  return {
    beforeInit(_arg, { route, commonParam }) {
      if (commonParam?.id) this.queryCondition[parentField] = String(commonParam.id)
      else {
        const owner = ownerFromRoute(route)
        if (owner) this.queryCondition[parentField] = owner
      }
    },
  }
}
