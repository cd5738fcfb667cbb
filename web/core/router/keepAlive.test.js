// The tab cache keeps a page alive only when its component bears its route's name (the keep-alive's
// include holds route names and matches component names). Every page of the demo menus must carry
// the name of its route.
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
  const menuPages = leaves(MENUS).filter((node) => !node.meta?.hidden && !node.meta?.externalLink)
  it.each(menuPages.map((node) => [node.component, node.name]))(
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
