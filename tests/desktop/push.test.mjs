// A message pushed by the service reaches the real program: the main window's page asks the shell
// for a pop-up, the pop-up page shows its window and closes it again (what the page shows is
// covered by the page and browser tests; the screenshot is kept as an artefact).
import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { launch, waitFor, windowsTitled, programPath, repoRoot } from './lib/harness.mjs'
import { startService } from '../service/server.mjs'

process.env.TZ = 'Asia/Shanghai'

const POPUP_TITLE = 'Orvela提醒'
// The whole page application must be packed into the program for this test.
const ready = fs.existsSync(programPath) && fs.existsSync(path.join(repoRoot, 'web', 'App.vue'))

let service

before(async () => {
  if (ready) service = await startService()
})

after(async () => {
  await service?.close()
})

// The page's storage cache keeps each value as {c, e, v: the value's JSON text}.
const cacheEntry = (value) => JSON.stringify({ c: Date.now(), e: new Date('9999-12-31').getTime(), v: JSON.stringify(value) })

test('a pushed message opens a pop-up that shows it and closes itself', async () => {
  assert.ok(ready, 'the program is built')
  const user = service.signIn('demo')
  const app = await launch({ binary: programPath })
  try {
    const { session } = app
    await waitFor(() => session.execute('return document.getElementById("app")?.childElementCount > 0'), { what: 'the page to mount' })
    assert.equal(await session.execute('return typeof window.__orvela'), 'object', 'the shell bridge is injected')
    // Sign in the way the sign-in page leaves things, then load the page again.
    await session.execute(
      'window.__beforeReload = true; localStorage.setItem("CorvinbaseToken", arguments[0]); localStorage.setItem("CorvinbaseUser", arguments[1]); location.reload()',
      [cacheEntry(user.token), cacheEntry(user)],
    )
    await waitFor(() => session.execute('return !window.__beforeReload && !!document.querySelector("#app")?.__vue_app__?.config.globalProperties.$sse'), {
      what: 'the page to boot again',
    })
    // Point the page's stream at the stand-in service on loopback.
    await session.execute(
      `const sse = document.querySelector('#app').__vue_app__.config.globalProperties.$sse
       sse.close(false); sse.url = arguments[0]; sse.connect()`,
      [`${service.url}/pro/sse/connect`],
    )
    await waitFor(() => service.sseClientCount > 0, { what: 'the server-event stream', timeoutMs: 20000 })
    assert.deepEqual(await windowsTitled(POPUP_TITLE), [])

    service.push({ title: '桌面推送', content: '该喝水了' })
    const [popup] = await waitFor(async () => {
      const found = await windowsTitled(POPUP_TITLE)
      return found.length > 0 && found
    }, { what: 'the pop-up window', timeoutMs: 20000 })
    assert.deepEqual([popup.width, popup.height], [400, 150])
    await app.session.screenshot('desktop-push-popup')

    // Ten seconds of display, then the page closes its own window.
    await waitFor(async () => (await windowsTitled(POPUP_TITLE)).length === 0, {
      what: 'the pop-up to close itself',
      timeoutMs: 20000,
      intervalMs: 250,
    })
  } finally {
    await app.stop()
  }
})
