// The service's clock. It follows the wall clock until a test sets it; then it stands still at the
// set time (like Playwright's `page.clock.setFixedTime`) or runs on from it (`{running: true}`, like
// `page.clock.install`). "Today", new records' stamps and every computed figure read it.

const pad = (n) => String(n).padStart(2, '0')

/** Local wall-clock text "YYYY-MM-DD HH:mm:ss" of a Date. */
export function formatDateTime(d) {
  return `${formatDate(d)} ${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}`
}

/** Local date text "YYYY-MM-DD" of a Date. */
export function formatDate(d) {
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`
}

/** Reads "YYYY-MM-DD[ HH:mm[:ss]]" (or "T" in place of the blank) as local time; null if not a time. */
export function parseDateTime(text) {
  const m = /^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2}))?)?$/.exec(String(text ?? '').trim())
  if (!m) return null
  const [, y, mo, d, h = '0', mi = '0', s = '0'] = m
  const date = new Date(Number(y), Number(mo) - 1, Number(d), Number(h), Number(mi), Number(s))
  // Reject overflowing parts (month 13, 31 February, hour 25): the Date would roll over.
  if (date.getMonth() !== Number(mo) - 1 || date.getDate() !== Number(d) || date.getHours() !== Number(h)) return null
  if (date.getMinutes() !== Number(mi) || date.getSeconds() !== Number(s)) return null
  return date
}

function toMillis(time) {
  if (time instanceof Date) return time.getTime()
  if (typeof time === 'number') return time
  const local = parseDateTime(time)
  if (local) return local.getTime()
  const parsed = Date.parse(time)
  if (Number.isNaN(parsed)) throw new Error(`not a time: ${time}`)
  return parsed
}

export function createClock() {
  let fixed = null // ms since epoch while standing still
  let offset = 0 // ms added to the wall clock while running
  return {
    /** The current time as a Date. */
    now() {
      return new Date(fixed ?? Date.now() + offset)
    },
    /** Current time in ms. */
    millis() {
      return fixed ?? Date.now() + offset
    },
    /** Local "YYYY-MM-DD HH:mm:ss" of now. */
    text() {
      return formatDateTime(this.now())
    },
    /** Local "YYYY-MM-DD" of today. */
    today() {
      return formatDate(this.now())
    },
    /** Sets the time (a Date, ms, ISO or local text); `running` lets it run on from there. */
    set(time, { running = false } = {}) {
      const at = toMillis(time)
      if (running) {
        fixed = null
        offset = at - Date.now()
      } else {
        fixed = at
      }
      return this.now()
    },
    /** Moves the clock by ms (as `page.clock.runFor` / `fastForward` do). */
    advance(ms) {
      if (fixed !== null) fixed += ms
      else offset += ms
      return this.now()
    },
    /** Back to the wall clock. */
    reset() {
      fixed = null
      offset = 0
    },
    get controlled() {
      return fixed !== null || offset !== 0
    },
  }
}
