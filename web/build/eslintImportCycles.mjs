// The lint rule "local/no-import-cycles": a module that lies on a circular import among the page's
// own modules is an error, reported with one way around the cycle. The graph is built once per
// lint run.
import path from 'node:path'
import { fileURLToPath } from 'node:url'
import { cyclePath, importCycles, importGraph } from './importCycles.mjs'

const WEB_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..')
let known = null

function cycleOf(file) {
  if (!known) {
    const graph = importGraph(WEB_ROOT)
    const groups = new Map()
    for (const group of importCycles(graph)) for (const member of group) groups.set(member, group)
    known = { graph, groups }
  }
  const group = known.groups.get(file)
  return group ? cyclePath(known.graph, file, group) : null
}

const noImportCycles = {
  meta: {
    type: 'problem',
    docs: { description: 'no circular static imports among the page modules' },
    schema: [],
    messages: { cycle: 'circular import: {{path}}' },
  },
  create(context) {
    return {
      Program(node) {
        const trail = cycleOf(context.filename)
        if (!trail) return
        const shown = trail.map((file) => path.relative(WEB_ROOT, file)).join(' → ')
        context.report({ node, loc: { line: 1, column: 0 }, messageId: 'cycle', data: { path: shown } })
      },
    }
  },
}

export default { rules: { 'no-import-cycles': noImportCycles } }
