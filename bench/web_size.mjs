// Brotli size of the page application: what the sign-in screen loads (JS + CSS, measured by
// opening the built page in the browser), what the signed-in desktop loads, and the whole of
// web/dist; and whether either screen loads the form designer or the condition builder, which
// belong to the pages that use them only. Run after `make web`:
//   node bench/web_size.mjs            (exits 1 when the sign-in screen is over its budget or a
//                                       screen loads the designer or the builder)
import fs from 'node:fs'
import path from 'node:path'
import zlib from 'node:zlib'
import { startService } from '../tests/service/server.mjs'
import { launchBrowser } from '../tests/lib/browser.mjs'
import { repoRoot } from '../tests/lib/web-modules.mjs'
import { sessionEntries } from '../tests/lib/session.mjs'

const SIGN_IN_BUDGET = 400 * 1000
const distDir = path.join(repoRoot, 'web', 'dist')

const brotli = (bytes) =>
  zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length

function walk(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(dir, entry.name)
    return entry.isDirectory() ? walk(full) : [full]
  })
}

// `signedIn`: open the desktop with the demo account's session instead of the sign-in screen.
async function screenFiles({ signedIn = false } = {}) {
  const service = await startService({ distDir })
  const browser = await launchBrowser()
  try {
    const page = await browser.context.newPage()
    if (signedIn) {
      const entries = sessionEntries(service.signIn('demo'))
      await page.addInitScript((session) => {
        for (const [key, value] of Object.entries(session)) localStorage.setItem(key, value)
      }, entries)
    }
    const files = new Set()
    page.on('response', (res) => {
      const p = new URL(res.url()).pathname
      if (/\.(js|css)$/.test(p) && res.ok()) files.add(decodeURIComponent(p).replace(/^\/+/, ''))
    })
    await page.goto(`${service.url}/index.html#${signedIn ? '/desktop/index' : '/login'}`)
    // The form (the desktop) is the mark; its chunks and icons may still arrive after it (and after
    // the load state went idle once), so the list is taken when a whole second passed without a new file.
    await page.locator(signedIn ? '[data-page="desktop"]' : '[data-form="login"]').waitFor()
    for (let count = -1; count !== files.size;) {
      count = files.size
      await page.waitForTimeout(1000)
    }
    return [...files].sort()
  } finally {
    await browser.close()
    await service.close()
  }
}

if (!fs.existsSync(path.join(distDir, 'index.html'))) {
  console.error('web/dist is missing: build the page first (make web)')
  process.exit(2)
}

const measured = (rel) => ({ rel, size: brotli(fs.readFileSync(path.join(distDir, rel))) })
const signIn = (await screenFiles()).map(measured)
const desktop = (await screenFiles({ signedIn: true })).map(measured)
// Marks that only the designer's and the condition builder's own code carries.
const HEAVY_MARKS = [
  ['form designer', '_fc-designer'],
  ['condition builder', 'EverrightFilter'],
]
const heavyIn = (files) =>
  HEAVY_MARKS.filter(([, mark]) =>
    files.some((f) => fs.readFileSync(path.join(distDir, f.rel), 'utf8').includes(mark)),
  ).map(([name]) => name)
const all = walk(distDir).map((file) => ({ rel: path.relative(distDir, file), size: brotli(fs.readFileSync(file)) }))
// The entry chunk: the script index.html starts, run before anything else of the page.
const entryRel = fs
  .readFileSync(path.join(distDir, 'index.html'), 'utf8')
  .match(/<script type="module"[^>]*src="\.?\/?([^"]+)"/)?.[1]
const sum = (list) => list.reduce((n, f) => n + f.size, 0)
const kb = (n) => `${(n / 1000).toFixed(1)} KB`

console.log('sign-in screen (JS + CSS, Brotli quality 11):')
for (const f of signIn) console.log(`  ${kb(f.size).padStart(10)}  ${f.rel}`)
const signInTotal = sum(signIn)
const distTotal = sum(all)
console.log(`sign-in screen total: ${signInTotal} bytes (${kb(signInTotal)}), budget ${kb(SIGN_IN_BUDGET)}`)
console.log(`desktop screen total: ${sum(desktop)} bytes (${kb(sum(desktop))}) in ${desktop.length} files`)
if (entryRel) {
  const bytes = fs.readFileSync(path.join(distDir, entryRel))
  console.log(
    `entry chunk ${entryRel}: ${kb(bytes.length)} raw, ${kb(zlib.gzipSync(bytes, { level: 9 }).length)} gzip, ${kb(brotli(bytes))} Brotli`,
  )
}
console.log(`whole dist: ${all.length} files, ${distTotal} bytes (${kb(distTotal)}) compressed file by file`)
const heavy = { 'sign-in': heavyIn(signIn), desktop: heavyIn(desktop) }
for (const [screen, found] of Object.entries(heavy))
  console.log(
    `${screen} screen loads: ${found.length ? found.join(', ') : 'neither the form designer nor the condition builder'}`,
  )
process.exit(signInTotal > SIGN_IN_BUDGET || heavy['sign-in'].length || heavy.desktop.length ? 1 : 0)
