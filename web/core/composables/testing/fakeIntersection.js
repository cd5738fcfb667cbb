// The browser's IntersectionObserver for page unit tests: `near` holds the targets that lie within
// the watched margin; each target is reported once when observed, as a browser does, and
// `report()` reports again after a test changed `near`. `observers` lists every one made.
export function fakeIntersection() {
  const near = new Set()
  const observers = []
  class FakeObserver {
    constructor(callback) {
      this.callback = callback
      this.watched = new Set()
      observers.push(this)
    }
    observe(el) {
      this.watched.add(el)
      queueMicrotask(() => this.report([el]))
    }
    unobserve(el) {
      this.watched.delete(el)
    }
    disconnect() {
      this.watched.clear()
    }
    report(els = [...this.watched]) {
      const seen = els.filter((el) => this.watched.has(el))
      if (seen.length) this.callback(seen.map((target) => ({ target, isIntersecting: near.has(target) })))
    }
  }
  const reset = () => {
    near.clear()
    observers.length = 0
  }
  return { near, observers, FakeObserver, reset }
}
