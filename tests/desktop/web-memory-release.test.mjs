// The real program asks its web process to give memory back a short while after the main window
// is hidden to the tray: the web extension next to the program collects the page's unreachable
// JavaScript objects and answers, and the program names the answer on stderr. An object the page
// dropped before the hide is gone afterwards.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { launchOwned, mainTitle, programPath, visibleWindowIds, waitUntil } from '../lib/desktop.mjs'

const signInFormShown = (session) => session.execute('return !!document.querySelector(\'[data-form="login"]\')')
// a loaded machine draws the first page slowly
const firstPageWait = { message: 'waiting for the sign-in form', timeout: 120000 }
const hideMain = (session) =>
  session.executeAsync(
    'const done = arguments[0]; window.__orvela.invoke("close_notification_window", { label: "main" }).then(done, done)',
  )
const RELEASED = /^web memory released \(window hidden\): main, full collection, private dirty \d+ MB/m

test('hiding the main window has its web process collect: the answer is logged and a dropped object is gone', async () => {
  const app = await launchOwned({
    env: {
      ORVELA_INSTANCE: `web-memory-release-${process.pid}-${Date.now()}`,
      ORVELA_WEB_MEMORY_LOG: '1',
      ORVELA_WEB_MEMORY_HIDDEN_SECONDS: '1',
    },
  })
  try {
    const { session } = app
    await waitUntil(() => signInFormShown(session), firstPageWait)
    // An object held strongly until the page lets go of it right before the hide, then reachable
    // only through a weak reference (a collection of the page's own may come at any time before).
    await session.execute(
      'window.__held = { payload: new Array(100000).fill(7) }; window.__dropped = new WeakRef(window.__held)',
    )
    assert.equal(await session.execute('return typeof window.__dropped.deref()'), 'object')
    assert.doesNotMatch(app.proc.err, /web memory/, 'nothing released while the window is in use')

    // Hidden to the tray the way the page's close does it.
    await session.execute('window.__held = null')
    await hideMain(session)
    await waitUntil(async () => (await visibleWindowIds(mainTitle)).length === 0, {
      message: 'waiting for the main window to hide',
    })
    await waitUntil(() => RELEASED.test(app.proc.err), {
      message: 'waiting for the web process to answer the release',
      timeout: 60000,
    })
    assert.equal(await session.execute('return window.__dropped.deref() === undefined'), true)
    assert.doesNotMatch(app.proc.err, /web memory release (unanswered|failed)|no web extension/)
  } finally {
    await app.stop()
  }
})

test('after a quiet period without input the web process collects, on the real clock', async () => {
  const app = await launchOwned({
    env: {
      ORVELA_INSTANCE: `web-memory-idle-${process.pid}-${Date.now()}`,
      ORVELA_WEB_MEMORY_LOG: '1',
      ORVELA_WEB_MEMORY_IDLE_SECONDS: '5',
    },
  })
  try {
    await waitUntil(() => signInFormShown(app.session), firstPageWait)
    // nobody touches the window under Xvfb: five seconds after the start the period is over
    await waitUntil(() => /^web memory released \(idle\): main, full collection/m.test(app.proc.err), {
      message: 'waiting for the release after five quiet seconds',
      timeout: 120000,
    })
    assert.equal(await visibleWindowIds(mainTitle).then((ids) => ids.length), 1, 'the window stayed as it was')
  } finally {
    await app.stop()
  }
})

test('without the web extension beside it the program runs on, says so once, and a release goes unanswered', async () => {
  // the program alone in a folder of its own: no web-extensions folder next to it
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orvela-no-extension-'))
  const binary = path.join(folder, 'orvela')
  fs.copyFileSync(programPath, binary)
  fs.chmodSync(binary, 0o755)
  const app = await launchOwned({
    binary,
    env: {
      ORVELA_INSTANCE: `web-memory-missing-${process.pid}-${Date.now()}`,
      ORVELA_WEB_MEMORY_LOG: '1',
      ORVELA_WEB_MEMORY_HIDDEN_SECONDS: '0',
    },
  })
  try {
    await waitUntil(() => signInFormShown(app.session), firstPageWait)
    await hideMain(app.session)
    await waitUntil(() => /^web memory release unanswered: /m.test(app.proc.err), {
      message: 'waiting for the unanswered release to be named',
      timeout: 60000,
    })
    const missing = app.proc.err.match(/^web memory: no web extension at .*web-extensions\/liborvela-web-memory\.so/gm)
    assert.equal(missing?.length, 1, app.proc.err)
    assert.doesNotMatch(app.proc.err, /^web memory released/m)
    // still running: the page answers
    assert.equal(await signInFormShown(app.session), true)
  } finally {
    await app.stop()
    fs.rmSync(folder, { recursive: true, force: true })
  }
})
