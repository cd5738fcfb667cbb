// The chart library is registered once, part by part; a bare import of the whole library (or a
// second registration) would put every chart type into the build.
import { describe, expect, it } from 'vitest'
import fs from 'node:fs'
import path from 'node:path'
import { fileURLToPath } from 'node:url'

const webRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..')
const REGISTRATION = path.join(webRoot, 'core/helpers/echarts.js')

function sources(dir, out = []) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    if (['node_modules', 'dist'].includes(entry.name)) continue
    const full = path.join(dir, entry.name)
    if (entry.isDirectory()) sources(full, out)
    else if (/\.(js|vue|mjs)$/.test(entry.name) && !entry.name.endsWith('.test.js')) out.push(full)
  }
  return out
}

describe('chart registration', () => {
  it('no page imports the whole chart library or registers parts of its own', () => {
    const offenders = sources(webRoot).filter((file) => {
      if (file === REGISTRATION) return false
      const text = fs.readFileSync(file, 'utf8')
      return /from\s+['"]echarts(\/(core|charts|components|renderers|features))?['"]|import\s+['"]echarts['"]/.test(
        text,
      )
    })
    expect(offenders.map((f) => path.relative(webRoot, f))).toEqual([])
  })
})
