// The browser's IntersectionObserver for page unit tests: `near` holds the targets that lie within
// the watched margin; each target is reported once when observed, as a browser does, and
// `report()` reports again after a test changed `near`. `frame()` measures the watched targets
// as a frame does and delivers them in a later task, unless `takeRecords()` took them first.
// `observers` lists every one made.
export function fakeIntersection() {
  const near = new Set()
  const observers = []
  class FakeObserver {
    constructor(callback) {
      this.callback = callback
      this.watched = new Set()
      this.queued = []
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
    frame() {
      this.queued.push(...[...this.watched].map((target) => ({ target, isIntersecting: near.has(target) })))
      setTimeout(() => {
        const entries = this.takeRecords().filter((entry) => this.watched.has(entry.target))
        if (entries.length) this.callback(entries)
      })
    }
    takeRecords() {
      return this.queued.splice(0)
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
