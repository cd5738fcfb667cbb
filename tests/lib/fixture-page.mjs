// Builds a fixture page for browser tests of one part of the page application: the script
// tests/e2e/fixtures/<name>/main.js on the one host page all fixtures share (written here, not
// kept beside each fixture), with the application's modules under "@/".
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { repoRoot, webRequire } from './web-modules.mjs'

const webModules = path.join(repoRoot, 'web', 'node_modules')
const fixturesDir = path.join(repoRoot, 'tests', 'e2e', 'fixtures')

const hostPage = (name) => `<!doctype html>
<html lang="zh-CN">
  <head>
    <meta charset="UTF-8" />
    <title>${name} test page</title>
  </head>
  <body>
    <div id="app"></div>
    <script type="module" src="./main.js"></script>
  </body>
</html>
`

// The host page as the build's entry, served from memory.
function hostPagePlugin(entry, name) {
  return {
    name: 'fixture-host-page',
    enforce: 'pre',
    resolveId: (id) => (id === entry ? id : null),
    load: (id) => (id === entry ? hostPage(name) : null),
  }
}

// With the application's Vite configuration (Vue, styles, icons): the fixture's own bare imports
// ("vue", "element-plus") are pointed at the files the application's modules get, so the page
// holds one copy of each library.
const withApplicationConfig = () => ({
  configFile: path.join(repoRoot, 'web', 'vite.config.js'),
  resolve: {
    alias: [
      { find: /^vue$/, replacement: path.join(webModules, 'vue', 'dist', 'vue.runtime.esm-bundler.js') },
      { find: /^element-plus$/, replacement: path.join(webModules, 'element-plus', 'es', 'index.mjs') },
      { find: /^element-plus\/(.*)$/, replacement: `${path.join(webModules, 'element-plus')}/$1` },
    ],
  },
})

// Plain: the application's modules and nothing of its build plug-ins.
const plain = () => ({
  configFile: false,
  base: './',
  resolve: { alias: { '@': `${path.join(repoRoot, 'web')}/` } },
})

/**
 * Builds the fixture `name` into a fresh temporary folder and answers {dir, remove}.
 * `applicationConfig` false builds it without the application's Vite configuration.
 */
export async function buildFixture(name, { applicationConfig = true } = {}) {
  const { build } = webRequire('vite')
  const root = path.join(fixturesDir, name)
  const entry = path.join(root, 'index.html')
  const outDir = fs.mkdtempSync(path.join(os.tmpdir(), `orvela-${name}-`))
  const config = applicationConfig ? withApplicationConfig() : plain()
  await build({
    ...config,
    root,
    logLevel: 'error',
    plugins: [hostPagePlugin(entry, name)],
    build: { outDir, emptyOutDir: true, chunkSizeWarningLimit: 5000, rollupOptions: { input: entry } },
  })
  return { dir: outDir, remove: () => fs.rmSync(outDir, { recursive: true, force: true }) }
}
