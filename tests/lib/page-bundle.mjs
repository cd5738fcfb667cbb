// Builds a small test-only page (an index.html and its script under tests/) with the application's
// modules available under "@/", for browser tests of one part of the page application.
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { repoRoot, webRequire } from './web-modules.mjs'

/** Builds `fixtureDir` into a fresh temporary folder and answers {dir, remove}. */
export async function buildPageBundle(fixtureDir) {
  const { build } = webRequire('vite')
  const outDir = fs.mkdtempSync(path.join(os.tmpdir(), 'orvela-page-'))
  await build({
    configFile: false,
    root: fixtureDir,
    base: './',
    logLevel: 'error',
    resolve: { alias: { '@': `${path.join(repoRoot, 'web')}/` } },
    build: { outDir, emptyOutDir: true, chunkSizeWarningLimit: 5000 },
  })
  return { dir: outDir, remove: () => fs.rmSync(outDir, { recursive: true, force: true }) }
}
