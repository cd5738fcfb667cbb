import { describe, expect, it } from 'vitest'
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { createRequire } from 'node:module'
import { buildCollections, iconNamesIn } from './offlineIcons.mjs'

describe('offline icon collections', () => {
  it('copies exactly the named icons of installed collections and skips other prefixes', () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'icons-'))
    const file = path.join(dir, 'menu.mjs')
    fs.writeFileSync(
      file,
      `const a = { icon: 'ep:bell' }; const b = "ep:user"; const c = 'svg-icon:logo'; const d = \`zmdi:fullscreen\`; const e = 'ep:no-such-icon'; const url = 'http://x'`,
    )
    const names = iconNamesIn([file])
    expect([...names.get('ep')].sort()).toEqual(['bell', 'no-such-icon', 'user'])
    const sets = buildCollections(names, createRequire(path.join(process.cwd(), 'package.json')))
    expect(sets.map((s) => s.prefix)).toEqual(['ep', 'zmdi'])
    expect(Object.keys(sets[0].icons).sort()).toEqual(['bell', 'user'])
    expect(sets[0].icons.bell.body).toContain('<path')
    fs.rmSync(dir, { recursive: true, force: true })
  })

  it('covers every icon of the demo menus', async () => {
    const { MENUS } = await import('../../tests/service/data/menus.mjs')
    const wanted = []
    const walk = (nodes) =>
      nodes.forEach((n) => (n.meta?.icon && wanted.push(n.meta.icon), n.children && walk(n.children)))
    walk(MENUS)
    const { default: sets } = await import('virtual:offline-icons')
    const have = new Set(sets.flatMap((s) => Object.keys(s.icons).map((name) => `${s.prefix}:${name}`)))
    expect(wanted.filter((icon) => !have.has(icon))).toEqual([])
  })
})
