// Walking the demo account's menu pages in the real program: the pages' paths from the demo menu
// tree, showing one page the way the router shows it, waiting for the new page to be drawn and to
// settle, and recording what goes wrong on the way (page errors and error messages shown).
import fs from 'node:fs'
import path from 'node:path'
import { MENUS } from '../service/data/menus.mjs'
import { repoRoot } from './desktop.mjs'
import { waitUntil } from './helpers.mjs'

/** The full path of every page of the demo menus, in menu order. */
export function menuPagePaths(nodes = MENUS, parent = '') {
  const paths = []
  for (const node of nodes) {
    const own = node.path.startsWith('/') ? node.path : `${parent}/${node.path}`
    const full = own.replace(/\/+/g, '/').replace(/(.)\/$/, '$1')
    if (node.children) paths.push(...menuPagePaths(node.children, full))
    else if (node.component && node.component !== '#' && !node.meta?.hidden) paths.push(full)
  }
  return paths
}

/** Every page of the demo menus as {path, title}, its tab's title, in menu order. */
export function menuPages(nodes = MENUS, parent = '') {
  const pages = []
  for (const node of nodes) {
    const own = node.path.startsWith('/') ? node.path : `${parent}/${node.path}`
    const full = own.replace(/\/+/g, '/').replace(/(.)\/$/, '$1')
    if (node.children) pages.push(...menuPages(node.children, full))
    else if (node.component && node.component !== '#' && !node.meta?.hidden)
      pages.push({ path: full, title: node.meta.title })
  }
  return pages
}

/** How many pages the content view keeps alive (the page's own constant). */
export function livePageLimit() {
  const source = fs.readFileSync(path.join(repoRoot, 'web/core/stores/tagsView.js'), 'utf8')
  return Number(/LIVE_PAGE_LIMIT = (\d+)/.exec(source)[1])
}

// The page instance shown is the content view's first element. Before moving on, the page shown
// is remembered; the next one is drawn once another element stands there. An element drawn anew
// has no mark yet; a kept page comes back with the mark it got when it was first shown.
const PAGE_ROOT = `document.querySelector('[data-app-view] > *:not([data-external-frame])')`
const REMEMBER_SHOWN = `window.__walkShown = ${PAGE_ROOT}`
const NEXT_SHOWN = `
  const root = ${PAGE_ROOT}
  if (!root || root === window.__walkShown) return null
  const fresh = !root.dataset.walkMark
  if (fresh) root.dataset.walkMark = arguments[0]
  return { fresh, mark: root.dataset.walkMark }`

// A page busy drawing on a loaded machine may not answer a script within the driver's request
// time: a script that may run twice is sent again until it was run.
const settled = (session, script, args, timeout) =>
  waitUntil(
    async () => {
      await session.execute(script, args)
      return true
    },
    { message: 'waiting for the page to run a script', timeout },
  )

/**
 * Shows the page at `path` by the router (as a menu item does) or, with `byTab`, by clicking its
 * tab, and waits until a page instance other than the one shown before is drawn. Answers whether
 * that instance is new (drawn afresh) or kept from before, with the path it was first shown for.
 */
export async function showPage(session, pagePath, { byTab = false, timeout = 30000 } = {}) {
  await settled(session, REMEMBER_SHOWN, [], timeout)
  if (byTab)
    await settled(session, 'document.querySelector(`[data-tab-path="${arguments[0]}"]`).click()', [pagePath], timeout)
  else await settled(session, 'location.hash = arguments[0]', [`#${pagePath}`], timeout)
  return waitUntil(() => session.execute(NEXT_SHOWN, [pagePath]), {
    message: `waiting for the page ${pagePath}`,
    timeout,
  })
}

/** The figures of the page: tabs, live pages, element count and what sits at the end of <body>. */
export function pageFigures(session, timeout = 30000) {
  return waitUntil(
    () =>
      session.execute(`return {
    tabs: document.querySelectorAll('[data-tab-path]').length,
    livePages: Number(document.querySelector('[data-app-view]')?.dataset.livePages ?? NaN),
    nodes: document.getElementsByTagName('*').length,
    poppers: document.querySelectorAll('body > .el-popper, body > div > .el-popper').length,
    overlays: document.querySelectorAll('body > .el-overlay, body > div > .el-overlay').length,
  }`),
    { message: 'waiting for the page figures', timeout },
  )
}

// Runs in the page once, after it was loaded: from then on every uncaught error, unhandled
// rejection, console error and error message box shown is kept in window.__walkFaults with the
// route shown when it happened, and window.__walkPending counts the requests not yet answered.
const WATCH_FAULTS = `
  if (window.__walkFaults) return
  const faults = (window.__walkFaults = [])
  const routeShown = () => location.hash.replace(/^#/, '').split('?')[0]
  const describe = (value) => (value instanceof Error ? value.stack || value.message : typeof value === 'object' ? JSON.stringify(value) : String(value))
  const note = (kind, text) => faults.push({ route: routeShown(), kind, text: String(text).replace(/\\s+/g, ' ').slice(0, 400) })
  window.addEventListener('error', (event) => {
    // a resource that failed to load fires a plain Event on its element: only script errors count
    if (event instanceof ErrorEvent) note('uncaught error', event.error ? describe(event.error) : event.message)
  }, true)
  window.addEventListener('unhandledrejection', (event) => note('unhandled rejection', describe(event.reason)))
  const consoleError = console.error
  console.error = function (...parts) {
    note('console error', parts.map(describe).join(' '))
    return consoleError.apply(this, parts)
  }
  const BOXES = '.el-message, .el-notification, .el-message-box'
  const ERROR_MARK = '.el-message--error, .el-notification--error, .el-message-box-icon--error'
  const seen = new WeakMap()
  const look = (box) => {
    if (!box.matches(ERROR_MARK) && !box.querySelector(ERROR_MARK)) return
    const text = box.textContent.trim()
    if (seen.get(box) === text) return
    seen.set(box, text)
    note('error message', text)
  }
  new MutationObserver((changes) => {
    for (const change of changes) {
      for (const node of change.addedNodes) {
        if (node.nodeType !== 1) continue
        if (node.matches(BOXES)) look(node)
        node.querySelectorAll(BOXES).forEach(look)
      }
    }
  }).observe(document.body, { childList: true, subtree: true })
  window.__walkPending = 0
  const send = XMLHttpRequest.prototype.send
  XMLHttpRequest.prototype.send = function (...args) {
    window.__walkPending++
    this.addEventListener('loadend', () => window.__walkPending--, { once: true })
    return send.apply(this, args)
  }
  const fetchOf = window.fetch
  window.fetch = function (...args) {
    window.__walkPending++
    return fetchOf.apply(this, args).finally(() => window.__walkPending--)
  }`

/** Starts recording the page's faults (see WATCH_FAULTS); call after each load of the page. */
export function watchPageFaults(session, timeout = 30000) {
  return settled(session, WATCH_FAULTS, [], timeout)
}

/** The faults recorded so far: [{route, kind, text}]. */
export function pageFaults(session, timeout = 30000) {
  return waitUntil(() => session.execute('return window.__walkFaults'), {
    message: 'waiting for the recorded faults',
    timeout,
  })
}

// Whether the page shown is done: its tab is the active one, its requests are answered, and no
// loading mask, skeleton or table without rows (or its empty text) is left.
const LOOK_SETTLED = `
  const visible = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden'
  const tab = document.querySelector('.tags-view__tab.is-active .tags-view__title')?.textContent.trim()
  const busy =
    [...document.querySelectorAll('.el-loading-mask, .el-skeleton')].some(visible) ||
    [...document.querySelectorAll('.el-table')].filter(visible).some((t) => !t.querySelector('.el-table__row, .el-table__empty-block'))
  return { tab, pending: window.__walkPending, busy }`

/**
 * Waits until the page titled `title` is shown and settled (see LOOK_SETTLED) at two looks in a
 * row, the second a moment later, so that a request sent on the first answer is awaited too.
 * Needs watchPageFaults.
 */
export async function waitPageSettled(session, title, { timeout = 30000 } = {}) {
  let last
  let settledBefore = false
  try {
    await waitUntil(
      async () => {
        last = await session.execute(LOOK_SETTLED)
        const now = last.tab === title && last.pending === 0 && !last.busy
        const twice = now && settledBefore
        settledBefore = now
        return twice
      },
      { message: `waiting for the page "${title}" to settle`, timeout, interval: 250 },
    )
  } catch (error) {
    throw new Error(`${error.message} (last seen: ${JSON.stringify(last)})`)
  }
}
