// A home of its own for the program a benchmark starts: its settings, stored session and
// single-instance socket stay out of the user's and out of other runs'. `env` points the program
// at it; `remove()` takes it away.
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { launchOwned, signInOnDesktop, waitUntil } from '../../tests/lib/desktop.mjs'

export function programHome() {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'orvela-bench-home-'))
  const runtime = path.join(home, 'run')
  fs.mkdirSync(runtime, { mode: 0o700 })
  return {
    env: { HOME: home, XDG_CONFIG_HOME: path.join(home, '.config'), XDG_RUNTIME_DIR: runtime },
    remove: () => fs.rmSync(home, { recursive: true, force: true }),
  }
}

/**
 * Starts the program `binary` in a home of its own, talking to `service` (`env` added to its
 * environment), signs `user` in on its desktop and answers `body(app)`; the program is ended and
 * its home removed afterwards. The program is started first and the driver attached once it is up:
 * on a loaded machine the start alone can outlast the driver's own wait for a new session. The
 * waits are generous: a loaded machine draws slowly.
 */
export async function withSignedInProgramAtHome({ binary, service, user, env = {} }, body) {
  const home = programHome()
  let app
  try {
    app = await launchOwned({ binary, env: { ORVELA_SERVICE_URL: service.url, ...home.env, ...env } })
    const { session } = app
    await waitUntil(() => session.execute('return document.getElementById("app")?.childElementCount > 0'), {
      message: 'waiting for the page to mount',
      timeout: 180000,
    })
    await signInOnDesktop(session, user, { timeout: 180000 })
    return await body(app)
  } finally {
    await app?.stop()
    home.remove()
  }
}
