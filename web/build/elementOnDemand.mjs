// Build plugin: the component library's parts come with the pages that draw them. A template that
// names a library component by tag (`<el-table>`) or uses its loading directive compiles to a
// lookup in the application's registry; this rewrites each such lookup into an import of that one
// part, so nothing needs the whole library registered at boot and the sign-in screen carries only
// what it draws.
import fs from 'node:fs'
import { createRequire } from 'node:module'
import path from 'node:path'

// Directives by name: the library's export, or [export, module] for one of our own in its place
// (the loading mask closes a race of the library's own directive).
const DIRECTIVES = Object.freeze({
  loading: ['vLoading', '@/core/directives/loading.js'],
  'infinite-scroll': 'ElInfiniteScroll',
})

/** The library's exported component names (ElButton, ...), read from its component index. */
export function libraryComponentNames(require = createRequire(import.meta.url)) {
  // the package's exports map hides its folders: find them from its package file
  const root = path.dirname(require.resolve('element-plus/package.json'))
  const index = path.join(root, 'es', 'components', 'index.mjs')
  return new Set(fs.readFileSync(index, 'utf8').match(/\bEl[A-Z][A-Za-z0-9]*\b/g))
}

/** "el-date-picker" or "ElDatePicker" → "ElDatePicker". */
export function pascalName(tag) {
  return tag.replace(/(^|-)([a-z0-9])/g, (_, __, c) => c.toUpperCase())
}

/**
 * Rewrites the registry lookups of compiled component code into imports of the named library
 * parts. Lookups of anything else (our own globally registered widgets) are left alone. Answers
 * null when there is nothing to rewrite.
 */
export function rewriteLibraryLookups(code, known, source = 'element-plus') {
  const imports = new Map() // module -> Map(export name -> local name)
  const local = (name, from = source) => {
    if (!imports.has(from)) imports.set(from, new Map())
    const names = imports.get(from)
    if (!names.has(name)) names.set(name, `__lib_${name}`)
    return names.get(name)
  }
  let out = code.replace(
    /\b_?resolveComponent\(\s*(["'])((?:el-|El)[A-Za-z0-9-]+)\1\s*(?:,\s*true\s*)?\)/g,
    (call, _q, tag) => {
      const name = pascalName(tag)
      return known.has(name) ? local(name) : call
    },
  )
  out = out.replace(/\b_?resolveDirective\(\s*(["'])([a-z-]+)\1\s*\)/g, (call, _q, directive) => {
    const found = DIRECTIVES[directive]
    if (!found) return call
    return Array.isArray(found) ? local(...found) : local(found)
  })
  if (!imports.size) return null
  const lines = [...imports].map(([from, names]) => {
    const specifiers = [...names].map(([name, alias]) => `${name} as ${alias}`).join(', ')
    return `import { ${specifiers} } from '${from}';`
  })
  return `${lines.join('\n')}\n${out}`
}

export function elementOnDemand() {
  let known = null
  return {
    name: 'element-on-demand',
    enforce: 'post',
    transform(code, id) {
      if (id.includes('/node_modules/') || !/\.vue(\?|$)/.test(id) || /[?&]type=style/.test(id)) return null
      if (!/resolve(Component|Directive)\(/.test(code)) return null
      known ??= libraryComponentNames()
      const rewritten = rewriteLibraryLookups(code, known)
      return rewritten === null ? null : { code: rewritten, map: null }
    },
  }
}
