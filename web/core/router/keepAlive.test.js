// The tab cache keeps a page alive only when its component bears its route's name. The demo
// menus name every list page's route after its entity type; the pages must carry the same name.
import { describe, expect, it } from 'vitest'
import { MENUS } from '../../../tests/service/data/menus.mjs'

const pages = import.meta.glob('../../modules/*/view/**/*.vue')

function leaves(nodes, out = []) {
  for (const node of nodes) {
    if (node.children) leaves(node.children, out)
    else if (node.component && node.component !== '#') out.push(node)
  }
  return out
}

describe('kept-alive pages', () => {
  const lists = leaves(MENUS).filter((node) => /\/(list|treeList)$/.test(node.component))
  it.each(lists.map((node) => [node.component, node.name]))(
    '%s carries the route name %s',
    async (component, name) => {
      const load = pages[`../../modules/${component}.vue`]
      expect(load, component).toBeTypeOf('function')
      const page = (await load()).default
      expect(page.name).toBe(name)
      // the first import compiles the whole page kit
    },
    120000,
  )
})
