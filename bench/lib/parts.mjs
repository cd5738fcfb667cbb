// Where a round trip goes, seen from both ends: the page's own record of each request it sent (when
// it left, when its answer was in) and the stand-in's timing of the same request (a service started
// with `timing`, see tests/service/server.mjs), turned into a table of parts with their share of
// the whole. Figures are medians over the runs, so the parts need not add up to the whole exactly.
import { median } from './report.mjs'

/* global window, XMLHttpRequest, performance */
/**
 * Runs in the page (hand it to addInitScript): every request the page sends through XMLHttpRequest
 * is listed on `window.__requests` as {path, sent, answered} on the page's clock (ms).
 */
export function recordRequests() {
  window.__requests = []
  const open = XMLHttpRequest.prototype.open
  const send = XMLHttpRequest.prototype.send
  XMLHttpRequest.prototype.open = function remembered(method, url, ...rest) {
    this.__path = new URL(url, window.location.href).pathname
    return open.call(this, method, url, ...rest)
  }
  XMLHttpRequest.prototype.send = function recorded(...args) {
    const row = { path: this.__path, sent: performance.now(), answered: NaN }
    window.__requests.push(row)
    this.addEventListener('loadend', () => (row.answered = performance.now()))
    return send.apply(this, args)
  }
}

/**
 * The parts of one request: on the wire and in the browser (the page's round trip less the
 * service's), and the service's own parts from its timing. `seen`: the page's {sent, answered};
 * `entry`: the service's log entry of the same request (with `timing`).
 */
export function requestParts(name, seen, entry) {
  const t = entry?.timing
  const trip = seen.answered - seen.sent
  if (!t) return { [`${name}: request and answer`]: trip }
  return {
    [`${name}: network and browser`]: trip - t.total,
    [`${name}: service around the handler (body, session, route, usage record)`]:
      t.total - t.queued - t.handler - t.answer,
    [`${name}: service queued behind earlier writes`]: t.queued,
    [`${name}: handler's own computing`]: t.handler - t.sqlite - t.decode - t.encode,
    [`${name}: SQLite`]: t.sqlite,
    [`${name}: records' JSON decode`]: t.decode,
    [`${name}: records' JSON encode`]: t.encode,
    [`${name}: answer JSON and write`]: t.answer,
  }
}

/** The first entry of the service's log since `mark` (service.logMark()) whose path ends with `tail`. */
export function loggedAfter(service, mark, tail) {
  return service.log.find((entry) => entry.seq >= mark && entry.path.endsWith(tail))
}

/**
 * Prints a table: part | ms (median) | share of the whole's median. `runs`: one object per run,
 * {whole, ...parts}, parts in the order they happen.
 */
export function printParts(title, runs) {
  const whole = median(runs.map((r) => r.whole))
  const names = Object.keys(runs[0]).filter((k) => k !== 'whole')
  const rows = names.map((name) => [name, median(runs.map((r) => r[name] ?? 0))])
  const width = Math.max(...rows.map(([name]) => name.length), 5)
  console.log(`\n${title}: where the whole goes (median of ${runs.length} runs)`)
  console.log(`| ${'part'.padEnd(width)} | ms | share |`)
  console.log(`| ${'-'.repeat(width)} | --: | --: |`)
  console.log(`| ${'whole'.padEnd(width)} | ${whole.toFixed(1)} | 100% |`)
  for (const [name, ms] of rows) {
    console.log(`| ${name.padEnd(width)} | ${ms.toFixed(1)} | ${((ms / whole) * 100).toFixed(0)}% |`)
  }
}

/** "checkin 2→40, getDateStatus 42→120" for the requests of one run, in ms from `t0`. */
export function requestSeries(requests, t0) {
  return requests
    .map((r) => `${r.path.split('/').at(-1)} ${(r.sent - t0).toFixed(0)}→${(r.answered - t0).toFixed(0)}`)
    .join(', ')
}
