// Circular imports among the page's own modules. A cycle makes the order in which modules run
// depend on which one is imported first, so a value can be read before it is set. Static imports
// and re-exports count; a dynamic import() does not (it runs later, after both modules loaded).
import fs from 'node:fs'
import path from 'node:path'

const SOURCE = /\.(js|mjs|vue)$/
const SKIP = new Set(['node_modules', 'dist'])
// import x from '…', import '…', export … from '…' (over several lines too); not import('…').
const STATIC_IMPORT = /(?:^|[;\n])\s*(?:import|export)\s+(?:[^'"`;()]*?\s+from\s+)?['"]([^'"]+)['"]/g
const EXTENSIONS = ['', '.js', '.mjs', '.vue', '/index.js']

function sourceFiles(dir, out = []) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    if (SKIP.has(entry.name) || entry.name.startsWith('.')) continue
    const full = path.join(dir, entry.name)
    if (entry.isDirectory()) sourceFiles(full, out)
    else if (SOURCE.test(entry.name)) out.push(full)
  }
  return out
}

/** The own modules a source text imports statically, as absolute paths. */
export function importsOf(text, file, root) {
  const out = []
  for (const [, spec] of text.matchAll(STATIC_IMPORT)) {
    let base = null
    if (spec.startsWith('@/')) base = path.join(root, spec.slice(2))
    else if (spec.startsWith('.')) base = path.resolve(path.dirname(file), spec)
    if (!base) continue
    const found = EXTENSIONS.map((ext) => base + ext).find(
      (candidate) => fs.existsSync(candidate) && fs.statSync(candidate).isFile(),
    )
    if (found) out.push(found)
  }
  return out
}

/** The import graph of the modules under `root`: Map(file → [imported files]). */
export function importGraph(root) {
  const graph = new Map()
  for (const file of sourceFiles(root)) graph.set(file, importsOf(fs.readFileSync(file, 'utf8'), file, root))
  return graph
}

/** Groups of modules that import each other, directly or through others (Tarjan's components). */
export function importCycles(graph) {
  let counter = 0
  const index = new Map()
  const low = new Map()
  const stack = []
  const onStack = new Set()
  const cycles = []
  const visit = (start) => {
    // iterative depth-first search: deep import chains must not overflow the call stack
    const work = [[start, 0]]
    index.set(start, counter)
    low.set(start, counter++)
    stack.push(start)
    onStack.add(start)
    while (work.length) {
      const frame = work[work.length - 1]
      const [node, i] = frame
      const next = graph.get(node) || []
      if (i < next.length) {
        frame[1] += 1
        const target = next[i]
        if (!graph.has(target)) continue
        if (!index.has(target)) {
          index.set(target, counter)
          low.set(target, counter++)
          stack.push(target)
          onStack.add(target)
          work.push([target, 0])
        } else if (onStack.has(target)) {
          low.set(node, Math.min(low.get(node), index.get(target)))
        }
        continue
      }
      work.pop()
      if (work.length) {
        const parent = work[work.length - 1][0]
        low.set(parent, Math.min(low.get(parent), low.get(node)))
      }
      if (low.get(node) === index.get(node)) {
        const group = []
        let member
        do {
          member = stack.pop()
          onStack.delete(member)
          group.push(member)
        } while (member !== node)
        if (group.length > 1 || (graph.get(node) || []).includes(node)) cycles.push(group.sort())
      }
    }
  }
  for (const file of graph.keys()) if (!index.has(file)) visit(file)
  return cycles
}

/** One path around a cycle from `file` back to it, through members of `group`. */
export function cyclePath(graph, file, group) {
  const members = new Set(group)
  const previous = new Map([[file, null]])
  const queue = [file]
  while (queue.length) {
    const node = queue.shift()
    for (const target of graph.get(node) || []) {
      if (!members.has(target)) continue
      if (target === file) {
        const trail = []
        for (let at = node; at !== file; at = previous.get(at)) trail.unshift(at)
        return [file, ...trail, file]
      }
      if (!previous.has(target)) {
        previous.set(target, node)
        queue.push(target)
      }
    }
  }
  return [file, file]
}
