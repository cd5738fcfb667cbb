// A home of its own for the program a benchmark starts: its settings, stored session and
// single-instance socket stay out of the user's and out of other runs'. `env` points the program
// at it; `remove()` takes it away.
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'

export function programHome() {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'orvela-bench-home-'))
  const runtime = path.join(home, 'run')
  fs.mkdirSync(runtime, { mode: 0o700 })
  return {
    env: { HOME: home, XDG_CONFIG_HOME: path.join(home, '.config'), XDG_RUNTIME_DIR: runtime },
    remove: () => fs.rmSync(home, { recursive: true, force: true }),
  }
}
