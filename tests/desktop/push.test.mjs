// A message pushed by the service reaches the real program: the main window's page asks the shell
// for a pop-up, the pop-up page shows its window and closes it again (what the page shows is
// covered by the page and browser tests; the screenshot is kept as an artefact).
import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { launch, waitUntil, windowsTitled, programPath, repoRoot, signInAndReload } from '../lib/desktop.mjs'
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

test('a pushed message opens a pop-up that shows it and closes itself', async () => {
  assert.ok(ready, 'the program is built')
  const user = service.signIn('demo')
  const app = await launch({ binary: programPath })
  try {
    const { session } = app
    await waitUntil(() => session.execute('return document.getElementById("app")?.childElementCount > 0'), {
      message: 'waiting for the page to mount',
    })
    assert.equal(await session.execute('return typeof window.__orvela'), 'object', 'the shell bridge is injected')
    // Sign in the way the sign-in page leaves things, then load the page again.
    await signInAndReload(session, user)
    await waitUntil(
      () =>
        session.execute(
          'return !window.__beforeReload && !!document.querySelector("#app")?.__vue_app__?.config.globalProperties.$sse',
        ),
      {
        message: 'waiting for the page to boot again',
      },
    )
    // Point the page's stream at the stand-in service on loopback.
    await session.execute(
      `const sse = document.querySelector('#app').__vue_app__.config.globalProperties.$sse
       sse.close(false); sse.url = arguments[0]; sse.connect()`,
      [`${service.url}/pro/sse/connect`],
    )
    await waitUntil(() => service.sseClientCount > 0, {
      message: 'waiting for the server-event stream',
      timeout: 20000,
    })
    assert.deepEqual(await windowsTitled(POPUP_TITLE), [])

    service.push({ title: '桌面推送', content: '该喝水了' })
    const [popup] = await waitUntil(
      async () => {
        const found = await windowsTitled(POPUP_TITLE)
        return found.length > 0 && found
      },
      { message: 'waiting for the pop-up window', timeout: 60000 },
    )
    assert.deepEqual([popup.width, popup.height], [400, 150])
    await app.session.screenshot('desktop-push-popup')

    // Ten seconds of display, then the page closes its own window.
    await waitUntil(async () => (await windowsTitled(POPUP_TITLE)).length === 0, {
      message: 'waiting for the pop-up to close itself',
      timeout: 20000,
      interval: 250,
    })
  } finally {
    await app.stop()
  }
})
