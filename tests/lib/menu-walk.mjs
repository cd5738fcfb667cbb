// Walking the demo account's menu pages in the real program: the pages' paths from the demo menu
// tree, and showing one page the way the router shows it, waiting for the new page to be drawn.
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
  waitUntil(async () => {
    await session.execute(script, args)
    return true
  }, { message: 'waiting for the page to run a script', timeout })

/**
 * Shows the page at `path` by the router (as a menu item does) or, with `byTab`, by clicking its
 * tab, and waits until a page instance other than the one shown before is drawn. Answers whether
 * that instance is new (drawn afresh) or kept from before, with the path it was first shown for.
 */
export async function showPage(session, pagePath, { byTab = false, timeout = 30000 } = {}) {
  await settled(session, REMEMBER_SHOWN, [], timeout)
  if (byTab) await settled(session, 'document.querySelector(`[data-tab-path="${arguments[0]}"]`).click()', [pagePath], timeout)
  else await settled(session, 'location.hash = arguments[0]', [`#${pagePath}`], timeout)
  return waitUntil(() => session.execute(NEXT_SHOWN, [pagePath]), { message: `waiting for the page ${pagePath}`, timeout })
}

/** The figures of the page: tabs, live pages, element count and what sits at the end of <body>. */
export function pageFigures(session, timeout = 30000) {
  return waitUntil(() => session.execute(`return {
    tabs: document.querySelectorAll('[data-tab-path]').length,
    livePages: Number(document.querySelector('[data-app-view]')?.dataset.livePages ?? NaN),
    nodes: document.getElementsByTagName('*').length,
    poppers: document.querySelectorAll('body > .el-popper, body > div > .el-popper').length,
    overlays: document.querySelectorAll('body > .el-overlay, body > div > .el-overlay').length,
  }`), { message: 'waiting for the page figures', timeout })
}
