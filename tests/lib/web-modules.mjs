// Test tooling (playwright-core and friends) is installed with the page's packages in web/.
import { createRequire } from 'node:module'
import { fileURLToPath } from 'node:url'
import path from 'node:path'

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..')
export const webRequire = createRequire(path.join(repoRoot, 'web', 'package.json'))
