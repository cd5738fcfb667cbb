import { afterAll, describe, expect, it } from 'vitest'
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { cyclePath, importCycles, importGraph } from './importCycles.mjs'

const root = fs.mkdtempSync(path.join(os.tmpdir(), 'cycles-'))
afterAll(() => fs.rmSync(root, { recursive: true, force: true }))

function write(files) {
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(root, name)), { recursive: true })
    fs.writeFileSync(path.join(root, name), text)
  }
}

write({
  // a → b (alias, no extension) → c.vue (multi-line import) → a: one cycle of three
  'a.js': "import { b } from '@/b'\nexport const a = 1\n",
  'b.js': "import {\n  c,\n} from './c.vue'\nexport { b } from './plain.js'\n",
  'c.vue': "<script setup>\nimport { a } from '@/a.js'\n</script>\n",
  'plain.js': 'export const b = 2\n',
  // d and e meet only through a dynamic import: no cycle
  'd.js': "import { e } from './e.js'\nexport const d = e\n",
  'e.js': "export const e = 1\nexport const load = () => import('./d.js')\n",
  // a folder's index and a module that imports itself
  'f/index.js': "import { g } from '../g.js'\nexport const f = g\n",
  'g.js': "import { f } from './f'\nexport const g = f\n",
  'self.js': "import './self.js'\n",
  // packages and names outside the tree are not followed
  'h.js': "import dayjs from 'dayjs'\nimport x from './missing.js'\n",
})

describe('circular imports', () => {
  const graph = importGraph(root)
  const cycles = importCycles(graph).map((group) => group.map((file) => path.relative(root, file)))

  it('finds each group of modules that import each other, and nothing else', () => {
    expect(cycles.sort()).toEqual([['a.js', 'b.js', 'c.vue'], ['f/index.js', 'g.js'], ['self.js']].sort())
  })

  it('shows one way around a cycle, starting and ending at the module', () => {
    const group = importCycles(graph).find((g) => g.length === 3)
    const trail = cyclePath(graph, path.join(root, 'b.js'), group).map((file) => path.relative(root, file))
    expect(trail).toEqual(['b.js', 'c.vue', 'a.js', 'b.js'])
  })
})
