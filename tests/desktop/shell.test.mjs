// The real program under Xvfb: main window, embedded page, persistent storage, navigation fence.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import {
  launch,
  launchOwned,
  waitUntil,
  windowsTitled,
  mainTitle,
  programPath,
  fixtureProgramPath,
} from '../lib/desktop.mjs'

const pageIsOurs = (url) => url.startsWith('orvela://app/')

test('the program opens "main" with its title and a size that fits the screen, and mounts the page', async () => {
  const app = await launch({ binary: programPath })
  try {
    const windows = await waitUntil(
      async () => {
        const found = await windowsTitled(mainTitle)
        return found.length > 0 && found
      },
      { message: 'waiting for the main window' },
    )
    assert.equal(windows.length, 1)
    // It asks for 1200×900; the test screen is 1280×800, so it is as tall as the screen and stays on it.
    assert.deepEqual(windows[0], { ...windows[0], x: 0, y: 0, width: 1200, height: 800 })
    assert.equal(await app.session.url(), 'orvela://app/index.html')
    // The packed page application boots from its module scripts and, signed out, shows the sign-in form.
    await waitUntil(() => app.session.execute('return !!document.querySelector(\'[data-form="login"]\')'), {
      message: 'waiting for the sign-in form',
    })
    const shot = await app.session.screenshot('desktop-main-window')
    assert.ok(fs.statSync(shot).size > 1000)
  } finally {
    await app.stop()
  }
})

test('the embedded page runs its module script and its import', async () => {
  const app = await launch({ binary: fixtureProgramPath })
  try {
    await waitUntil(() => app.session.execute('return document.body?.dataset.moduleRan === "yes"'), {
      message: 'waiting for the module marker',
    })
    assert.equal(
      await app.session.execute('return document.getElementById("marker").textContent'),
      'module ran: 模块已运行',
    )
    const missing = await app.session.executeAsync(
      'const done = arguments[0]; fetch("/assets/js/nothing-here.js").then(r => r.text()).then(done, e => done("error " + e))',
    )
    assert.match(missing, /<p id="marker">/, 'a path outside the table is answered with the index document')
    const headers = await app.session.executeAsync(
      'const done = arguments[0]; fetch("/assets/js/fixture.js").then(r => done([r.headers.get("content-type"), r.headers.get("content-security-policy")]))',
    )
    assert.deepEqual(headers, ['text/javascript', null], 'scripts are typed and no policy header is added')

    // A pop-up style address with a hash route loads the same index document.
    await app.session.navigate('orvela://app/index.html#/notification?title=%E6%8F%90%E9%86%92&type=success')
    await waitUntil(() => app.session.execute('return document.body?.dataset.moduleRan === "yes"'), {
      message: 'waiting for the index document under a hash route',
    })
    assert.equal(
      await app.session.execute('return location.hash'),
      '#/notification?title=%E6%8F%90%E9%86%92&type=success',
    )
    await app.session.screenshot('desktop-fixture-page')
  } finally {
    await app.stop()
  }
})

test('local storage survives a restart of the program', async () => {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'orvela-storage-'))
  const value = `kept-${Date.now()}`
  try {
    const first = await launch({ binary: fixtureProgramPath, dataDir })
    try {
      await waitUntil(() => first.session.execute('return document.readyState === "complete"'), {
        message: 'waiting for first load',
      })
      await first.session.execute('localStorage.setItem("orvela-desktop-test", arguments[0])', [value])
      assert.equal(await first.session.execute('return localStorage.getItem("orvela-desktop-test")'), value)
    } finally {
      await first.stop()
    }
    const second = await launch({ binary: fixtureProgramPath, dataDir })
    try {
      await waitUntil(() => second.session.execute('return document.readyState === "complete"'), {
        message: 'waiting for second load',
      })
      assert.equal(await second.session.execute('return localStorage.getItem("orvela-desktop-test")'), value)
    } finally {
      await second.stop()
    }
  } finally {
    fs.rmSync(dataDir, { recursive: true, force: true })
  }
})

test('navigation away from our origin, about:blank included, is refused', async () => {
  const app = await launchOwned({ binary: fixtureProgramPath })
  try {
    await waitUntil(() => app.session.execute('return document.body?.dataset.moduleRan === "yes"'), {
      message: 'waiting for page',
    })
    const refusals = () => app.proc.err.split('\n').filter((line) => line.startsWith('已拒绝页面导航: ')).length
    // about:blank reaches the program's navigation policy, which reports each refusal; the others
    // are stopped on the way (by the engine or the policy). Each is followed by about:blank, whose
    // reported refusal is the sign that the page has dealt with both.
    for (const target of ['about:blank', 'file:///etc/hostname', 'data:text/html,<p>x</p>', 'ftp://127.0.0.1/x']) {
      const before = refusals()
      await app.session.execute(
        'window.location.href = arguments[0]; setTimeout(() => { window.location.href = "about:blank" }, 0)',
        [target],
      )
      await waitUntil(() => refusals() > before, { message: `waiting for the refusal after ${target}` })
      assert.ok(app.proc.err.includes('已拒绝页面导航: about:'))
      const url = await app.session.url()
      assert.ok(pageIsOurs(url), `${target} moved the page to ${url}`)
      assert.equal(await app.session.execute('return document.body.dataset.moduleRan'), 'yes')
    }
  } finally {
    await app.stop()
  }
})

test('the page bridge answers a command that nothing serves with its not-found text', async () => {
  const app = await launch({ binary: fixtureProgramPath })
  try {
    await waitUntil(() => app.session.execute('return document.body?.dataset.moduleRan === "yes"'), {
      message: 'waiting for page',
    })
    const answer = await app.session.executeAsync(
      `const done = arguments[0]
       window.__orvela.invoke('no_such_command', {}).then(v => done('value ' + v), e => done('error ' + e))`,
    )
    assert.equal(answer, 'error Command no_such_command not found')
  } finally {
    await app.stop()
  }
})
