// Build-time generator of the offline icon collections: every "prefix:name" icon that the page
// code names or its list of menu icons holds, whose collection is installed as an Iconify JSON package
// (@iconify-json/<prefix>), is copied into one small set per prefix. The page registers them at
// start (core/boot/iconCollections.js), so menus and pages draw their icons without any network access.
import fs from 'node:fs'
import path from 'node:path'
import { createRequire } from 'node:module'
import { getIcons } from '@iconify/utils'

const ID = 'virtual:offline-icons'
const NAME = /["'`]([a-z][a-z0-9]*(?:-[a-z0-9]+)*):([a-z0-9]+(?:-[a-z0-9]+)*)["'`]/g
const SOURCE = /\.(vue|js|mjs|ts)$/

function walk(dir, out = []) {
  if (!fs.existsSync(dir)) return out
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    if (entry.name === 'node_modules' || entry.name === 'dist' || entry.name.startsWith('.')) continue
    const full = path.join(dir, entry.name)
    if (entry.isDirectory()) walk(full, out)
    else if (SOURCE.test(entry.name) && !/\.test\./.test(entry.name)) out.push(full)
  }
  return out
}

/** The icon names ("prefix:name") the files name and the `extra` names hold, by prefix. */
export function iconNamesIn(files, extra = []) {
  const byPrefix = new Map()
  const add = (prefix, name) => {
    if (!byPrefix.has(prefix)) byPrefix.set(prefix, new Set())
    byPrefix.get(prefix).add(name)
  }
  for (const file of files) {
    const text = fs.readFileSync(file, 'utf8')
    for (const [, prefix, name] of text.matchAll(NAME)) add(prefix, name)
  }
  for (const [, prefix, name] of extra
    .map((icon) => `'${icon}'`)
    .join(' ')
    .matchAll(NAME))
    add(prefix, name)
  return byPrefix
}

/** One subset per installed collection; names a collection lacks are left out. */
export function buildCollections(byPrefix, requireFrom) {
  const sets = []
  for (const [prefix, names] of [...byPrefix].sort(([a], [b]) => a.localeCompare(b))) {
    let full
    try {
      full = requireFrom(`@iconify-json/${prefix}/icons.json`)
    } catch {
      continue // not an installed collection: "svg-icon:…", URLs and other words with a colon
    }
    const subset = getIcons(full, [...names].sort())
    if (subset && Object.keys(subset.icons).length) sets.push(subset)
  }
  return sets
}

/** The Vite plugin: `import sets from 'virtual:offline-icons'`; `extraNames` are icons no code names. */
export function offlineIcons({ webRoot, extraNames = [] }) {
  const requireFrom = createRequire(path.join(webRoot, 'package.json'))
  return {
    name: 'offline-icons',
    resolveId: (source) => (source === ID ? `\0${ID}` : undefined),
    load(id) {
      if (id !== `\0${ID}`) return undefined
      const files = [
        ...walk(path.join(webRoot, 'core')),
        ...walk(path.join(webRoot, 'layout')),
        ...walk(path.join(webRoot, 'modules')),
        path.join(webRoot, 'App.vue'),
      ].filter((f) => fs.existsSync(f))
      for (const file of files) this.addWatchFile?.(file)
      return `export default ${JSON.stringify(buildCollections(iconNamesIn(files, extraNames), requireFrom))}`
    },
  }
}
