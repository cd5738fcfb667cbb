// Guards against stale answers: draw a number before a request and apply the answer only when that
// number is still the latest of its counter. Each page, card or list keeps its own counter (made
// where it is set up), so two open copies of one page never drop each other's answers.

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
