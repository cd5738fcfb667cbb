// What a closed page leaves behind, by constructor: Chromium on the built page (web/dist) and the
// stand-in walks every page of the demo menus, closes all tabs after each walk, collects garbage and
// takes a heap snapshot after two walks and after the last; then prints what grew per walk
// (objects by constructor, closures by name, DOM nodes), the components still reachable though
// unmounted, and for the worst growers the shortest path that keeps one of them alive.
// Not the page's: "(code)" is the engine's compiled code, still growing while functions get
// optimised, and blink::NetworkResourcesData / XHRReplayData are the driver's own record of the
// requests (the inspector's network agent keeps a bounded buffer).
// Run (after `cd web && npm run build`): `node bench/heap_walk.mjs [walks]` (default 5).
// Environment: ORVELA_BENCH_DWELL_MS (time on each page, default 600), ORVELA_BENCH_PAGES (a comma
// list of paths, default every menu page), ORVELA_BENCH_RETAINERS (how many growers to trace,
// default 12), ORVELA_BENCH_SNAPSHOT_DIR (keeps the snapshots there), ORVELA_BENCH_SHELL=1 (inside
// the tests' stand-in for the desktop shell, so that the shell's bridges are connected; that
// stand-in keeps a record of every call, which grows by itself).
import fs from 'node:fs'
import path from 'node:path'
import { startHarness } from '../tests/lib/harness.mjs'
import { menuPagePaths } from '../tests/lib/menu-walk.mjs'
import { waitUntil } from '../tests/lib/helpers.mjs'
import { loadAverage } from './lib/report.mjs'
import { parseSnapshot, growthBetween, retainerPath, componentInstances } from './lib/heapSnapshot.mjs'

/* global document, location */
const walks = Math.max(3, Number(process.argv.slice(2).find((a) => /^\d+$/.test(a)) || 5))
const dwellMs = Number(process.env.ORVELA_BENCH_DWELL_MS || 600)
const traced = Number(process.env.ORVELA_BENCH_RETAINERS || 12)
const keepDir = process.env.ORVELA_BENCH_SNAPSHOT_DIR
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms))

async function takeSnapshot(cdp, label) {
  await cdp.send('HeapProfiler.enable')
  for (let i = 0; i < 3; i++) await cdp.send('HeapProfiler.collectGarbage')
  const chunks = []
  const onChunk = ({ chunk }) => chunks.push(chunk)
  cdp.on('HeapProfiler.addHeapSnapshotChunk', onChunk)
  await cdp.send('HeapProfiler.takeHeapSnapshot', { reportProgress: false })
  cdp.off('HeapProfiler.addHeapSnapshotChunk', onChunk)
  const text = chunks.join('')
  if (keepDir) fs.writeFileSync(path.join(keepDir, `${label}.heapsnapshot`), text)
  return parseSnapshot(JSON.parse(text))
}

async function showPage(page, hash) {
  // the page shown is marked; the next one is drawn once an unmarked element stands there
  await page.evaluate(() => {
    const root = document.querySelector('[data-app-view] > *:not([data-external-frame])')
    if (root) root.dataset.heapWalkSeen = '1'
  })
  await page.evaluate((to) => (location.hash = to), `#${hash}`)
  await waitUntil(
    () =>
      page.evaluate(() => {
        const root = document.querySelector('[data-app-view] > *:not([data-external-frame])')
        return Boolean(root && !root.dataset.heapWalkSeen)
      }),
    { message: `waiting for ${hash}`, timeout: 15000, interval: 50 },
  ).catch(() => {}) // a page that redirects to the one shown draws nothing new
  await sleep(dwellMs)
}

async function closeAllTabs(page) {
  await page.click('[data-tab-settings]')
  await page.click('[data-tab-command="closeAll"]')
  await page.waitForFunction(() => location.hash.startsWith('#/desktop/index'))
  await sleep(1000)
}

const h = await startHarness()
try {
  h.service.seedDemo()
  const { page } = await h.openPage('/desktop/index', {
    signedIn: true,
    ready: '[data-tab-settings]',
    shell: process.env.ORVELA_BENCH_SHELL === '1' ? {} : undefined,
  })
  const cdp = await page.context().newCDPSession(page)
  const paths = process.env.ORVELA_BENCH_PAGES?.split(',') || menuPagePaths()
  console.log(`${walks} walks over ${paths.length} pages (load average ${loadAverage()})`)
  const snapshots = {}
  for (let walk = 1; walk <= walks; walk++) {
    for (const hash of paths) await showPage(page, hash)
    await closeAllTabs(page)
    const { usedSize } = await cdp.send('Runtime.getHeapUsage')
    console.log(`walk ${walk}: JS heap ${(usedSize / 1048576).toFixed(1)} MB before collection`)
    if (walk === 2 || walk === walks) {
      snapshots[walk] = await takeSnapshot(cdp, `walk-${walk}`)
      const shot = snapshots[walk]
      const components = componentInstances(shot)
      console.log(
        `  snapshot: ${(shot.totalSize / 1048576).toFixed(1)} MB live, ${components.length} components` +
          ` (${components.filter((c) => c.unmounted).length} unmounted), ${shot.detached} detached DOM nodes`,
      )
    }
  }
  const [first, last] = [snapshots[2], snapshots[walks]]
  const span = walks - 2
  console.log(
    `\ngrowth per walk, walk 2 → walk ${walks} (${((last.totalSize - first.totalSize) / span / 1024).toFixed(0)} KB per walk in all):`,
  )
  const growth = growthBetween(first, last)
  console.log(`${'count'.padStart(8)} ${'KB'.padStart(8)}  constructor`)
  for (const g of growth.slice(0, 40))
    console.log(`${(g.count / span).toFixed(1).padStart(8)} ${(g.size / span / 1024).toFixed(1).padStart(8)}  ${g.key}`)

  const unmounted = componentInstances(last).filter((c) => c.unmounted)
  console.log(`\ncomponents unmounted yet reachable after walk ${walks}: ${unmounted.length}`)
  const byName = new Map()
  for (const c of unmounted) byName.set(c.name, (byName.get(c.name) || 0) + 1)
  for (const [name, n] of [...byName].sort((a, b) => b[1] - a[1]).slice(0, 30))
    console.log(`${String(n).padStart(6)}  ${name}`)
  const sample = [...new Map(unmounted.map((c) => [c.name, c])).values()].slice(0, 5)
  for (const c of sample) console.log(`\nkept: component ${c.name}\n${retainerPath(last, c.node)}`)

  for (const g of growth.slice(0, traced)) {
    const node = g.newest
    if (node === undefined) continue
    console.log(`\nkept: ${g.key}\n${retainerPath(last, node)}`)
  }
  console.log(`\nload average at the end: ${loadAverage()}`)
} finally {
  await h.close()
}
