// The program's version as the native build carries it: the project() line of CMakeLists.txt is
// its one written copy, and whatever outside the build needs it reads it from there.
import fs from 'node:fs'
import path from 'node:path'
import { fileURLToPath } from 'node:url'

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..')

export function programVersion() {
  const cmake = fs.readFileSync(path.join(root, 'CMakeLists.txt'), 'utf8')
  const found = cmake.match(/project\(\s*\w+\s+VERSION\s+([0-9]+\.[0-9]+\.[0-9]+)/)
  if (!found) throw new Error('CMakeLists.txt names no project version')
  return found[1]
}
