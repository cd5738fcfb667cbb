// Opening a page as a user does, watched from inside the page on its own clock: the request
// recorder, the click on a menu item or tab, and the figures of the open (click → the page's data
// drawn, and where the time went). Shared by the benchmarks that open pages (page_open, heavy_year);
// every function marked "in the page" is sent to the engine as its source.
import fs from 'node:fs'
import path from 'node:path'
import { sessionEntries, waitUntil } from '../../tests/lib/desktop.mjs'

/* global window, document, performance, requestAnimationFrame, getComputedStyle, XMLHttpRequest, CSS */
// Runs in the page once per document: every request the page sends is kept with when it left and
// when it was answered, on the page's own clock.
export function installRecorder() {
  if (window.__openBench) return false
  const bench = (window.__openBench = { requests: [], run: null })
  const send = XMLHttpRequest.prototype.send
  const open = XMLHttpRequest.prototype.open
  XMLHttpRequest.prototype.open = function (method, url, ...rest) {
    this.__benchUrl = String(url)
    return open.call(this, method, url, ...rest)
  }
  XMLHttpRequest.prototype.send = function (...args) {
    const entry = { url: this.__benchUrl, start: performance.now(), end: null }
    bench.requests.push(entry)
    this.addEventListener('loadend', () => (entry.end = performance.now()), { once: true })
    return send.apply(this, args)
  }
  const fetchOf = window.fetch
  window.fetch = function (...args) {
    const entry = { url: String(args[0]?.url || args[0]), start: performance.now(), end: null }
    bench.requests.push(entry)
    return fetchOf.apply(this, args).finally(() => (entry.end = performance.now()))
  }
  return true
}

// Clicks the menu item (or with how "tab", the tab) of `target` and watches, frame by frame, for
// the page's data drawn; the figures are read with openResult.
export function startOpen(how, target, holdMs, timeoutMs) {
  const bench = window.__openBench
  const rootOf = () => document.querySelector('[data-app-view] > *:not([data-external-frame])')
  const before = rootOf()
  const selector =
    how === 'tab' ? `[data-tab-path="${CSS.escape(target)}"]` : `[data-menu-path="${CSS.escape(target)}"]`
  const item = document.querySelector(selector)
  if (!item) return `no ${how} item for ${target}`
  const visible = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden'
  const run = {
    how,
    target,
    t0: 0,
    shownAt: null,
    drawnAt: null,
    since: null,
    frames: [],
    fresh: null,
    timedOut: false,
  }
  const drawn = () => {
    const refreshing = run.fresh === false
    if (!refreshing && bench.requests.some((r) => r.start >= run.t0 && r.end === null)) return false
    if ([...document.querySelectorAll('.el-loading-mask, .el-skeleton')].some(visible)) return false
    const tables = [...document.querySelectorAll('.el-table')].filter(visible)
    if (tables.some((t) => !t.querySelector('.el-table__row, .el-table__empty-block'))) return false
    const charts = [...document.querySelectorAll('[_echarts_instance_]')].filter(visible)
    if (charts.some((c) => !c.querySelector('canvas'))) return false
    // a chart box in the window not made yet (charts are made once seen) is not drawn
    const inWindow = (el) => {
      const r = el.getBoundingClientRect()
      return r.width > 0 && r.height > 0 && r.bottom > 0 && r.top < window.innerHeight
    }
    return ![...document.querySelectorAll('.v-echart__canvas')].filter(inWindow).some((c) => !c.querySelector('canvas'))
  }
  const tick = () => {
    if (bench.run !== run) return
    const now = performance.now()
    run.frames.push(now)
    const root = rootOf()
    if (root && root !== before) {
      if (run.shownAt === null) {
        run.shownAt = now
        run.fresh = !root.dataset.openBench
        root.dataset.openBench = target
      }
      if (drawn()) {
        run.since ??= now
        if (now - run.since >= holdMs) {
          run.drawnAt = run.since
          return
        }
      } else run.since = null
    }
    if (now - run.t0 > timeoutMs) {
      run.timedOut = true
      return
    }
    requestAnimationFrame(tick)
  }
  bench.run = run
  run.t0 = performance.now()
  item.click()
  requestAnimationFrame(tick)
  return 'started'
}

// The figures of the last open, or null while it is still being watched.
export function openResult() {
  const run = window.__openBench?.run
  if (!run || (run.drawnAt === null && !run.timedOut)) return null
  const end = run.drawnAt ?? performance.now()
  const requests = window.__openBench.requests.filter((r) => r.start >= run.t0 && r.start <= end && r.end !== null)
  // series: the longest chain of requests each sent after the one before it was answered
  const sorted = [...requests].sort((a, b) => a.start - b.start)
  const depth = sorted.map(() => 1)
  sorted.forEach((r, i) => {
    for (let j = 0; j < i; j++) if (sorted[j].end <= r.start) depth[i] = Math.max(depth[i], depth[j] + 1)
  })
  let net = 0
  let reach = -Infinity
  for (const r of sorted) {
    net += Math.max(0, r.end - Math.max(r.start, reach))
    reach = Math.max(reach, r.end)
  }
  let blocked = 0
  let last = run.t0
  for (const frame of run.frames.filter((f) => f <= end)) {
    if (frame - last > 50) blocked += frame - last - 16.7
    last = frame
  }
  // gap: the longest time between two frames from the click to the end of the hold (what froze
  // the window longest: a long task plus at most one frame)
  let gap = 0
  last = run.t0
  for (const frame of run.frames) {
    gap = Math.max(gap, frame - last)
    last = frame
  }
  return {
    timedOut: run.timedOut,
    fresh: run.fresh,
    whole: end - run.t0,
    shown: run.shownAt === null ? null : run.shownAt - run.t0,
    first: sorted.length ? sorted[0].start - run.t0 : null,
    reqs: sorted.length,
    series: sorted.length ? Math.max(...depth) : 0,
    longest: sorted.length ? Math.max(...sorted.map((r) => r.end - r.start)) : 0,
    longestUrl: sorted.length
      ? sorted.reduce((a, b) => (b.end - b.start > a.end - a.start ? b : a)).url.replace(/^.*?\/pro\//, '/')
      : null,
    net,
    after: sorted.length ? end - Math.max(...sorted.map((r) => r.end)) : null,
    blocked,
    gap,
  }
}

/** Runs a page-side function in the program (WebDriver) or Chromium (Playwright) alike. */
export const programRunner =
  (session) =>
  (fn, ...args) =>
    session.execute(`return (${fn}).apply(null, arguments)`, args)
export const chromiumRunner =
  (page) =>
  (fn, ...args) =>
    page.evaluate(`(${fn}).apply(null, ${JSON.stringify(args)})`)

const builtSize = (distDir, file) => {
  try {
    return fs.statSync(path.join(distDir, 'assets', file)).size
  } catch {
    return 0
  }
}

/**
 * The files of the build an engine fetched, as a log that only grows: `mark()` where it stands,
 * `since(mark)` the names fetched after it.
 */
export function fileLog(read) {
  return {
    mark: () => read().length,
    since: (mark) =>
      read()
        .slice(mark)
        .map((url) => path.basename(String(url).split(/[?#]/)[0]))
        .filter((name) => /\.(js|css)$/.test(name)),
  }
}
export const programFiles = (proc) => fileLog(() => [...proc.err.matchAll(/^ORVELA-REQUEST (\S+)$/gm)].map((m) => m[1]))

/**
 * Opens `target` by its menu item (`how` "menu") or its tab ("tab") through `run` (a runner above)
 * and answers the open's figures (see openResult), with, given `files` (a fileLog), the page's own
 * files fetched for it and their size as built in `distDir`. A page not drawn within `timeoutMs`
 * answers with `timedOut`.
 */
export async function timeOpen(run, how, target, { files, distDir, holdMs = 300, timeoutMs = 30000 } = {}) {
  const mark = files?.mark()
  const started = await run(startOpen, how, target, holdMs, timeoutMs)
  if (started !== 'started') return { error: started }
  const result = await waitUntil(() => run(openResult), { timeout: timeoutMs + 10000, interval: 100 })
  if (files) {
    const fetched = files.since(mark)
    result.files = fetched.length
    result.kb = fetched.reduce((sum, name) => sum + builtSize(distDir, name), 0) / 1024
  }
  return result
}

/**
 * Readies a Chromium tab at 1200×800 signed in as `user` (its session in local storage, written
 * once per tab) and answers `open()`, which loads the desktop as a new document each time: from
 * the same address a change of the hash alone keeps the page.
 */
export async function signedInChromiumTab(page, serviceUrl, user, timeoutMs) {
  await page.setViewportSize({ width: 1200, height: 800 })
  await page.addInitScript((entries) => {
    if (window === window.top && !window.sessionStorage.getItem('__benchSeeded')) {
      window.sessionStorage.setItem('__benchSeeded', '1')
      for (const [key, value] of Object.entries(entries)) window.localStorage.setItem(key, value)
    }
  }, sessionEntries(user))
  return async () => {
    await page.goto('about:blank')
    await page.goto(`${serviceUrl}/index.html#/desktop/index`)
    await page.waitForSelector('[data-app-view] > *', { timeout: timeoutMs })
  }
}
