// The program's start as its web view sees it: each file of the sign-in screen is fetched from the
// program once (a preload the view does not keep, or a preload of the page's own script, would
// fetch and decode a file a second time on the way to the form).
import { test } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { launchOwned, repoRoot, waitUntil } from '../lib/desktop.mjs'

const requestsOf = (proc) => [...proc.err.matchAll(/^ORVELA-REQUEST (\S+)$/gm)].map((m) => m[1])

test('the sign-in screen fetches each of its files once, the page script included', async () => {
  const entry = fs
    .readFileSync(path.join(repoRoot, 'web', 'dist', 'index.html'), 'utf8')
    .match(/<script type="module"[^>]*src="\.?(\/[^"]+)"/)[1]
  const app = await launchOwned({ env: { ORVELA_LOG_REQUESTS: '1' } })
  try {
    // The last thing the form draws is the password field's library icon: by then every chunk of
    // the screen, and any preload that came with them, has been asked for.
    await waitUntil(
      () => app.session.execute('return !!document.querySelector(\'[data-form="login"] .app-icon svg\')'),
      {
        message: 'waiting for the sign-in form and its icons',
      },
    )
    const requests = requestsOf(app.proc)
    assert.ok(
      requests.includes('/index.html') && requests.includes(entry),
      `the page and its script were fetched: ${requests}`,
    )
    assert.ok(requests.filter((file) => file.endsWith('.js')).length > 5, 'the form came in several chunks')
    const twice = requests.filter((file, i) => requests.indexOf(file) !== i)
    assert.deepEqual(twice, [], 'no file was fetched a second time')
  } finally {
    await app.stop()
  }
})
