// The desktop of cards in the real program window: the signed-in demo account's layout drawn from
// the stand-in service's data, kept as a screenshot artefact.
import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import { launch, waitFor, windowsTitled, mainTitle, programPath } from './lib/harness.mjs'
import { startService } from '../service/server.mjs'

process.env.TZ = 'Asia/Shanghai'

let service
before(async () => {
  service = await startService()
  service.seedDemo()
})
after(async () => {
  await service?.close()
})

// The page's storage cache keeps each value as {c, e, v: the value's JSON text}.
const cacheEntry = (value) => JSON.stringify({ c: Date.now(), e: new Date('9999-12-31').getTime(), v: JSON.stringify(value) })

test('the main window shows the desktop with the demo account\'s cards', async () => {
  const user = service.signIn('demo')
  const app = await launch({ binary: programPath, env: { ORVELA_SERVICE_URL: service.url } })
  try {
    const { session } = app
    await waitFor(async () => (await windowsTitled(mainTitle)).length > 0, { what: 'the main window', timeoutMs: 20000 })
    await waitFor(() => session.execute('return document.getElementById("app")?.childElementCount > 0'), { what: 'the page to mount', timeoutMs: 20000 })
    await session.execute(
      'window.__beforeReload = true; localStorage.setItem("CorvinbaseToken", arguments[0]); localStorage.setItem("CorvinbaseUser", arguments[1]); location.hash = "#/desktop/index"; location.reload()',
      [cacheEntry(user.token), cacheEntry(user)],
    )
    const codes = await waitFor(
      async () => {
        const found = await session.execute(
          'return window.__beforeReload ? null : [...document.querySelectorAll(\'[data-page="desktop"] [data-portlet]\')].map((c) => c.dataset.portlet)',
        )
        return found && found.length >= 5 && found
      },
      { what: 'the desktop cards', timeoutMs: 30000 },
    )
    assert.deepEqual(codes.slice(0, 3), ['todayfocus', 'todayhabit', 'todayreview'])
    // The cards show the service's figures, not their loading or failed state.
    await waitFor(
      // the demo's habits and their check-ins of today (how many are done depends on the day)
      () => session.execute('return /^\\d+ \\/ [1-9]\\d*$/.test(document.querySelector(\'[data-portlet="todayhabit"] [data-figure="habits"]\')?.textContent.trim() ?? "")'),
      { what: "today's habits from the demo data", timeoutMs: 20000 },
    )
    await waitFor(() => session.execute('return document.querySelectorAll(\'[data-page="desktop"] [data-stat-total]\').length >= 2'), {
      what: 'the statistics cards',
      timeoutMs: 20000,
    })
    const shot = await session.screenshot('desktop-cards')
    assert.ok(fs.statSync(shot).size > 10000)
  } finally {
    await app.stop()
  }
})
