// One run per key at a time. A tray item clicked again while its question box is still open, or
// an update check asked for while the last one still shows its answer, must not start a second
// run (each run opens a box of its own, and boxes would pile up).

/**
 * `run(key, job)` starts `job()` unless a job of the same key is still running. It answers the
 * job's promise when it started, and `null` when it did not: the caller decides what a dropped
 * request means. A job that throws or rejects frees its key like one that succeeds.
 */
export function createSingleFlight() {
  const running = new Map()
  return {
    run(key, job) {
      if (running.has(key)) return null
      const done = Promise.resolve()
        .then(job)
        .finally(() => running.delete(key))
      running.set(key, done)
      return done
    },
    isRunning: (key) => running.has(key),
  }
}
