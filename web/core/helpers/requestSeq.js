// Guards against stale answers: draw a number before a request and apply the answer only when
// that number is still the latest for its owner or key.

/**
 * A private counter: `next` draws (and so makes every earlier number stale), `isLatest` (n) tells
 * whether n is still the newest, `current` is the newest number drawn (for work that joins the
 * latest load rather than starting one).
 */
export function createRequestSeq() {
  let counter = 0
  return {
    next: () => {
      counter += 1
      return counter
    },
    isLatest: (n) => n === counter,
    current: () => counter,
  }
}

const owners = new WeakMap()

/** One sequence per owner object, gone with the owner. */
export function listRequestSeq(owner) {
  let seq = owners.get(owner)
  if (!seq) {
    seq = createRequestSeq()
    owners.set(owner, seq)
  }
  return seq
}

// One table for the whole page application: components using the same key share a counter.
const counters = new Map()

export function nextRequestSeq(key) {
  const value = (counters.get(key) || 0) + 1
  counters.set(key, value)
  return value
}

export function isLatestRequest(key, n) {
  return counters.has(key) && counters.get(key) === n
}

/** The newest number drawn for `key` (0 before the first). */
export function currentRequestSeq(key) {
  return counters.get(key) || 0
}

export const latestRequest = Object.freeze({
  next: nextRequestSeq,
  isLatest: isLatestRequest,
  current: currentRequestSeq,
})
