// Lists opened for one record (an entity's models and views, a model's properties) take that
// record's id from the route's `id` before every load.

/** A list hook that puts the route's `id` into the filter `field`. */
export function entityFromRoute(field) {
  return function beforeInit(_arg, { route }) {
    const id = route?.query?.id
    if (typeof id === 'string' && id) this.queryCondition[field] = id
  }
}
