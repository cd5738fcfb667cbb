// What the service keeps of what it received, for tests to read: only in a service tests started
// (its test controls), and bounded: the last `entries` entries, and of their payloads (a request's
// body, a frame's content) at most `payloadBytes` in all, the oldest let go first. `make run` keeps
// nothing, so no flood of requests or frames grows it.

// Enough entries for the longest test file's walk through every page (a few thousand requests);
// an entry without its payload is a kilobyte or two.
export const LOG_LIMITS = Object.freeze({ entries: 20000, payloadBytes: 64 * 1024 * 1024 })

/**
 * A bounded log. `payload` names the field of an entry that holds its payload. Answers `entries`
 * (the array, oldest first), `add(entry)`, `keep(entry, value, bytes)` (the payload, counted),
 * `drop(entry)` (its payload let go), `clear()`, `mark()` and `since(mark)`.
 */
export function createRequestLog({
  recording,
  payload = 'body',
  entries: limit = LOG_LIMITS.entries,
  payloadBytes = LOG_LIMITS.payloadBytes,
}) {
  const entries = []
  const weights = new Map() // entry -> bytes of its payload still kept
  let held = 0
  let added = 0

  function drop(entry) {
    entry[payload] = undefined
    held -= weights.get(entry) ?? 0
    weights.delete(entry)
  }

  return {
    entries,
    recording,
    /** Records `entry` (with `seq`, its place among all entries ever added) when recording. */
    add(entry) {
      entry.seq = added
      added += 1
      if (!recording) return
      entries.push(entry)
      if (entries.length > limit) drop(entries.shift())
    },
    /** Sets the entry's payload; a recorded one counts against the budget, the oldest let go first. */
    keep(entry, value, bytes) {
      entry[payload] = value
      if (!recording || value === undefined) return
      weights.set(entry, bytes)
      held += bytes
      for (const older of weights.keys()) {
        if (held <= payloadBytes || older === entry) break
        drop(older)
      }
    },
    drop,
    clear() {
      entries.length = 0
      weights.clear()
      held = 0
    },
    /** A mark to read the entries added after it with `since`. */
    mark: () => added,
    since: (mark) => entries.filter((entry) => entry.seq >= mark),
  }
}
