// Build plugin: the component library's icons, each its own small chunk. The icon package ships
// all of its icons in one module, so importing any icon by name at run time would load them all
// (about 300); here that module is cut into one module per icon, and the boot registers every icon
// name with a loader of just that icon.
//   virtual:element-icon-names    the icon names (ElementPlus icon component names), an array
//   virtual:element-icon-loaders  { Name: () => import(that one icon) }
import fs from 'node:fs'
import { createRequire } from 'node:module'
import path from 'node:path'

const NAMES = 'virtual:element-icon-names'
const LOADERS = 'virtual:element-icon-loaders'
const ONE = 'virtual:element-icon/'

/** The icon package's ES module text (its exports map hides the file: found from its package file). */
export function iconModuleText(require = createRequire(import.meta.url)) {
  const root = path.dirname(require.resolve('@element-plus/icons-vue/package.json'))
  return fs.readFileSync(path.join(root, 'dist', 'index.js'), 'utf8')
}

/**
 * Splits the package module into one self-contained module text per icon, by component name.
 * Each icon block starts at its source comment, imports what it uses from vue itself and ends by
 * naming its component `<something>_default`.
 */
export function splitIconModule(text) {
  const icons = new Map()
  const blocks = text.split(/^\/\/ src\/components\/.*\.vue$/m).slice(1)
  for (const block of blocks) {
    const name = /\bname: "([A-Za-z0-9]+)"/.exec(block)?.[1]
    const component = /(\w+_default) = _sfc_main\d*;/.exec(block)?.[1]
    if (!name || !component) continue
    // the last icon's block runs into the package's export list: cut it at its own end
    const end = block.indexOf(`${component} = `) + `${component} = `.length
    const body = block.slice(0, block.indexOf(';', end) + 1)
    icons.set(name, `${body}\nexport default ${component};\n`)
  }
  return icons
}

export function elementIcons() {
  let icons = null
  const all = () => (icons ??= splitIconModule(iconModuleText()))
  return {
    name: 'element-icons',
    resolveId: (source) =>
      source === NAMES || source === LOADERS || source.startsWith(ONE) ? '\0' + source : undefined,
    load(resolved) {
      if (!resolved.startsWith('\0virtual:element-icon')) return undefined
      const source = resolved.slice(1)
      if (source === NAMES) return `export default ${JSON.stringify([...all().keys()])}`
      if (source === LOADERS) {
        const entries = [...all().keys()].map((name) => `  ${name}: () => import(${JSON.stringify(ONE + name)}),`)
        return `export default {\n${entries.join('\n')}\n}`
      }
      return all().get(source.slice(ONE.length)) ?? null
    },
  }
}
