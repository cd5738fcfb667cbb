// @vitest-environment node
// The README's "How to add" table names, per row, the files a new thing touches and what in them
// to look at. Each file it names exists, and each name it gives for a file (in backticks, up to
// the next file named) is written in that file: a row that points at a moved file or a renamed
// symbol fails here.
import { describe, expect, it } from 'vitest'
import fs from 'node:fs'
import path from 'node:path'
import { fileURLToPath } from 'node:url'

const REPO_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..')
const readme = fs.readFileSync(path.join(REPO_ROOT, 'README.md'), 'utf8')

/** The rows of the "How to add" table: [what is added, the text of its files]. */
function howToAddRows(text) {
  const section = text.split(/^## How to add$/m)[1]?.split(/^## /m)[0] ?? ''
  return section
    .split('\n')
    .filter((line) => line.startsWith('| ') && !/^\|\s*a new/.test(line))
    .map((line) =>
      line
        .replace(/\\\|/g, '¦')
        .split('|')
        .slice(1, -1)
        .map((cell) => cell.trim()),
    )
}

// A path of the tree: folders and a file name, no placeholder (`<module>`), no glob.
const isPath = (token) => /^(web|src|tests|context|tools|bench|scripts)\/[\w./{},-]*$/.test(token)
// A name a file holds: an identifier, a call of one (`apiOf(module, entity)`), a member (`a.b`).
const NAME = /^([A-Za-z_$][\w$]*)(\.[A-Za-z_$][\w$]*)*(\(.*\))?$/

/** `a.{h,cpp}` → `a.h`, `a.cpp`. */
const expand = (p) => {
  const m = /\{([^}]+)\}/.exec(p)
  return m ? m[1].split(',').map((part) => p.replace(m[0], part)) : [p]
}

// A file named without its folder: it lies beside the file named before it (`en.js`).
const isSibling = (token) => /^[\w-]+(\.[\w-]+)*\.(js|mjs|vue|cpp|h)$/.test(token)
/** The folder a path is, or lies in. */
const folderOf = (p) => (p.endsWith('/') ? p : path.posix.dirname(p))
// The page's alias for web/: `@/core/api` is web/core/api/index.js.
const aliased = (token) => (token.startsWith('@/') ? `web/${token.slice(2)}/index.js` : null)

/**
 * The claims of a row: each path it names, with the names given after it up to the next path. A
 * name written "`name` of `place`" or "`name` in `place`" belongs to that place instead.
 */
function claimsOf(cell) {
  const tokens = [...cell.matchAll(/`([^`]+)`\)?(\s+(?:of|in)\s+(?=`))?/g)].map((m) => ({
    text: m[1],
    ofNext: Boolean(m[2]),
  }))
  const claims = []
  let held = []
  tokens.forEach(({ text, ofNext }) => {
    const place = isPath(text)
      ? text
      : (aliased(text) ??
        (isSibling(text) && claims.length ? path.posix.join(folderOf(claims.at(-1).path), text) : null))
    if (place) {
      claims.push({ path: place, names: held })
      held = []
    } else if (NAME.test(text)) {
      const name = text
        .replace(/\(.*\)$/, '')
        .split('.')
        .at(-1)
      if (ofNext) held.push(name)
      else if (claims.length) claims.at(-1).names.push(name)
    }
  })
  return claims
}

const rows = howToAddRows(readme)
const claims = rows.flatMap(([what, files]) =>
  claimsOf(files).flatMap(({ path: p, names }) => expand(p).map((file) => ({ what, file, names }))),
)

describe('README "How to add"', () => {
  it('has its table', () => {
    expect(rows.length).toBeGreaterThan(0)
    expect(claims.length).toBeGreaterThan(0)
  })

  it.each(claims.map((c) => [c.what.slice(0, 40), c.file, c.names]))('%s: %s holds %j', (_, file, names) => {
    const full = path.join(REPO_ROOT, file)
    expect(fs.existsSync(full), `${file} exists`).toBe(true)
    if (file.endsWith('/')) {
      expect(fs.statSync(full).isDirectory(), `${file} is a folder`).toBe(true)
      return
    }
    const text = fs.readFileSync(full, 'utf8')
    for (const name of names) expect(text, `${file} holds ${name}`).toContain(name)
  })
})
