// The desktop of cards in the real program window: the signed-in demo account's layout drawn from
// the stand-in service's data, kept as a screenshot artefact.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import { launch, waitUntil, programPath, signInAndReload, mainPageReady } from '../lib/desktop.mjs'
import { useService } from '../lib/suite.mjs'

process.env.TZ = 'Asia/Shanghai'

const service = useService()
beforeEach(() => {
  service.seedDemo()
})

test("the main window shows the desktop with the demo account's cards", async () => {
  const user = service.signIn('demo')
  const app = await launch({ binary: programPath, env: { ORVELA_SERVICE_URL: service.url } })
  try {
    const { session } = app
    await mainPageReady(session)
    await signInAndReload(session, user, { hash: '#/desktop/index' })
    const codes = await waitUntil(
      async () => {
        const found = await session.execute(
          'return window.__beforeReload ? null : [...document.querySelectorAll(\'[data-page="desktop"] [data-portlet]\')].map((c) => c.dataset.portlet)',
        )
        return found && found.length >= 5 && found
      },
      { message: 'waiting for the desktop cards', timeout: 30000 },
    )
    assert.deepEqual(codes.slice(0, 3), ['todayfocus', 'todayhabit', 'todayreview'])
    // The cards show the service's figures, not their loading or failed state.
    await waitUntil(
      // the demo's habits and their check-ins of today (how many are done depends on the day)
      () =>
        session.execute(
          'return /^\\d+ \\/ [1-9]\\d*$/.test(document.querySelector(\'[data-portlet="todayhabit"] [data-figure="habits"]\')?.textContent.trim() ?? "")',
        ),
      { message: "waiting for today's habits from the demo data", timeout: 20000 },
    )
    await waitUntil(
      () =>
        session.execute('return document.querySelectorAll(\'[data-page="desktop"] [data-stat-total]\').length >= 2'),
      {
        message: 'waiting for the statistics cards',
        timeout: 20000,
      },
    )
    const shot = await session.screenshot('desktop-cards')
    assert.ok(fs.statSync(shot).size > 10000)
  } finally {
    await app.stop()
  }
})
