// Guards against stale answers: draw a number before a request and apply the answer only when
// that number is still the latest for its owner or key.

/** A private counter: `next` draws, `isLatest` (n) tells whether n is still the newest. */
export function createRequestSeq() {
  let counter = 0
  return {
    next: () => {
      counter += 1
      return counter
    },
    isLatest: (n) => n === counter,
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

export const latestRequest = Object.freeze({ next: nextRequestSeq, isLatest: isLatestRequest })
