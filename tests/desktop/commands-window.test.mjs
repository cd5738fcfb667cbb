// The real program with the fixture page in "main": the page bridge, the permission gate and the
// pop-up commands as a page sees them, pop-ups read back from the X server.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { promisify } from 'node:util'
import fs from 'node:fs'
import { launch, waitUntil, fixtureProgramPath, childPids } from '../lib/desktop.mjs'

const run = promisify(execFile)
const popupTitle = 'Orvela提醒'

// Visible windows named `title`, with position and size as the X server has them.
async function placedWindows(title) {
  let ids = []
  try {
    ids = (await run('xdotool', ['search', '--onlyvisible', '--name', '.'])).stdout.split('\n').filter(Boolean)
  } catch {
    return []
  }
  const found = []
  for (const id of ids) {
    try {
      const name = (await run('xdotool', ['getwindowname', id])).stdout.replace(/\n$/, '')
      if (name !== title) continue
      const shell = (await run('xdotool', ['getwindowgeometry', '--shell', id])).stdout
      const v = Object.fromEntries(
        shell
          .split('\n')
          .filter(Boolean)
          .map((line) => line.split('=')),
      )
      found.push({ x: Number(v.X), y: Number(v.Y), width: Number(v.WIDTH), height: Number(v.HEIGHT) })
    } catch {
      // gone meanwhile
    }
  }
  return found
}

// Runs window.__orvela.invoke in the main page and answers {ok, value} or {ok: false, error}.
function invoke(session, cmd, args = {}) {
  return session.executeAsync(
    `const [cmd, args, done] = arguments;
     window.__orvela.invoke(cmd, args).then(
       (value) => done({ ok: true, value }),
       (error) => done({ ok: false, error, type: typeof error }))`,
    [cmd, args],
  )
}

test('pop-up commands, the bridge object and the gate in the real window', async () => {
  const app = await launch({ binary: fixtureProgramPath })
  try {
    const wired = await waitUntil(
      () => app.session.execute('return document.readyState === "complete" ? String(typeof window.__orvela) : ""'),
      { message: 'waiting for the page to load' },
    )
    assert.equal(wired, 'object', 'the shell bridge is installed')
    // The bridge object: frozen, knows its window.
    assert.equal(await app.session.execute('return Object.isFrozen(window.__orvela)'), true)
    await waitUntil(() => app.session.execute('return window.__orvela.label === "main"'), {
      message: 'waiting for the label',
    })

    // Window services are refused with the gate's text, as a plain string.
    assert.deepEqual(await invoke(app.session, 'core:window|show', { label: 'main' }), {
      ok: false,
      error: 'Command core:window|show not allowed by ACL',
      type: 'string',
    })
    assert.deepEqual(await invoke(app.session, 'get_distribution_channel'), { ok: true, value: 'msi' })

    // A reminder of 0 minutes: the confirmation and the due pop-up at once, hidden until shown.
    const set = await invoke(app.session, 'set_custom_reminder', { minutes: 0 })
    assert.deepEqual(set, { ok: true, value: '已设置 0 分钟后的提醒' })
    const labels = await waitUntil(
      async () => {
        const all = await invoke(app.session, 'core:window|get_all_windows')
        const popups = (all.value || []).filter((l) => l.startsWith('notification-')).sort()
        return popups.length === 2 && popups
      },
      { message: 'waiting for two pop-up windows' },
    )
    assert.match(labels[0], /^notification-reminder-\d+$/)
    assert.match(labels[1], /^notification-success-\d+$/)

    for (const label of labels) {
      assert.deepEqual(await invoke(app.session, 'show_notification_window', { label }), { ok: true, value: null })
    }
    // 1280 x 800 at scale 1: 20 px from the right, 60 px from the bottom, 400 x 150.
    const placed = await waitUntil(
      async () => {
        const found = await placedWindows(popupTitle)
        return found.length === 2 && found
      },
      { message: 'waiting for the pop-ups on screen' },
    )
    for (const w of placed) assert.deepEqual(w, { x: 860, y: 590, width: 400, height: 150 })
    await app.session.screenshot('desktop-reminder-popups')

    for (const label of labels) {
      assert.deepEqual(await invoke(app.session, 'close_notification_window', { label }), { ok: true, value: null })
    }
    await waitUntil(async () => (await placedWindows(popupTitle)).length === 0, {
      message: 'waiting for the pop-ups to close',
    })
    assert.deepEqual(await invoke(app.session, 'show_notification_window', { label: labels[0] }), {
      ok: false,
      error: `找不到窗口: ${labels[0]}`,
      type: 'string',
    })
  } finally {
    await app.stop()
  }
})

// Web processes the program started (WebKit starts them as its children).
function webProcesses(pid) {
  return childPids(pid).filter((child) => {
    try {
      return fs.readFileSync(`/proc/${child}/comm`, 'utf8').trim() === 'WebKitWebProces'
    } catch {
      return false
    }
  })
}

// Pop-up pages that have loaded the fixture page and run its module, as WebDriver reaches them (the
// pop-ups' views are automated like the main one's); the session is back on main afterwards.
async function loadedPopupPages(session) {
  const main = await session.request('GET', '/window')
  let loaded = 0
  try {
    for (const handle of await session.request('GET', '/window/handles')) {
      if (handle === main) continue
      await session.request('POST', '/window', { handle })
      const ran = await session.execute(
        `return location.hash.startsWith('#/notification?') && document.readyState === 'complete' &&
           document.body.dataset.moduleRan === 'yes'`,
      )
      if (ran) loaded++
    }
  } finally {
    await session.request('POST', '/window', { handle: main })
  }
  return loaded
}

// Labels of the pop-up windows there are, shown or not.
async function popupLabels(session) {
  const all = await invoke(session, 'core:window|get_all_windows')
  return (all.value || []).filter((label) => label.startsWith('notification-'))
}

// Asks for the pop-ups `requests` ({title, kind}) at once; answers every call's outcome and whether
// the calls all began and ended within one second of the system clock (pop-ups are told apart by
// their kind and second).
function requestPopups(session, requests) {
  return session.executeAsync(
    `const [requests, done] = arguments
     const started = Date.now()
     Promise.all(requests.map(({ title, kind }) =>
       window.__orvela.invoke('create_tomato_notification', { title, body: 'b', notificationType: kind })
         .then(() => 'ok', (e) => 'error ' + e)))
       .then((answers) => done({ answers, oneSecond: Math.floor(started / 1000) === Math.floor(Date.now() / 1000) }))`,
    [requests],
  )
}

test('two pop-ups of one kind within a second are one, and pop-ups of other kinds share its web process', async () => {
  const app = await launch({ binary: fixtureProgramPath })
  try {
    await waitUntil(() => app.session.execute('return window.__orvela?.label === "main"'), {
      message: 'waiting for the bridge',
    })
    const before = webProcesses(app.appPid)
    assert.equal(before.length, 1, 'the main page has its web process')

    // Two of one kind asked for at once: both calls succeed and one window stands for both. A pair
    // that happened to straddle a second is two pop-ups by the rule; it is closed and asked again.
    let merged
    for (let attempt = 0; attempt < 5 && !merged; attempt++) {
      const pair = await requestPopups(app.session, [
        { title: 'first', kind: 'tomato-work' },
        { title: 'second', kind: 'tomato-work' },
      ])
      assert.deepEqual(pair.answers, ['ok', 'ok'])
      const labels = await popupLabels(app.session)
      if (pair.oneSecond) {
        merged = labels
        break
      }
      for (const label of labels) await invoke(app.session, 'close_notification_window', { label })
      await waitUntil(async () => (await popupLabels(app.session)).length === 0, {
        message: 'waiting for the straddling pair to close',
      })
    }
    assert.ok(merged, 'a pair was asked for within one second')
    assert.equal(merged.length, 1, `one pop-up for the pair: ${merged}`)
    assert.match(merged[0], /^notification-tomato-work-\d+$/)

    // Pop-ups of two other kinds open beside it.
    const others = await requestPopups(app.session, [
      { title: 'rest', kind: 'tomato-rest' },
      { title: 'set', kind: 'success' },
    ])
    assert.deepEqual(others.answers, ['ok', 'ok'])
    const labels = await waitUntil(
      async () => {
        const popups = await popupLabels(app.session)
        return popups.length === 3 && popups
      },
      { message: 'waiting for three pop-up windows' },
    )
    assert.deepEqual(labels.map((label) => label.replace(/-\d+$/, '')).sort(), [
      'notification-success',
      'notification-tomato-rest',
      'notification-tomato-work',
    ])
    // Each pop-up page loads, in the main page's web process.
    await waitUntil(
      async () => {
        for (const label of labels) {
          const shown = await invoke(app.session, 'show_notification_window', { label })
          if (!shown.ok) return false
        }
        return (await placedWindows(popupTitle)).length === labels.length
      },
      { message: 'waiting for the pop-ups on screen' },
    )
    // Counted once every pop-up page has run its module: a page still on its way could be given a
    // process of its own after a count taken meanwhile.
    await waitUntil(async () => (await loadedPopupPages(app.session)) === labels.length, {
      message: 'waiting for the pop-up pages to load',
    })
    assert.deepEqual(webProcesses(app.appPid), before)
  } finally {
    await app.stop()
  }
})

test('"main" is hidden, never destroyed, by window.close() and by close_notification_window', async () => {
  const app = await launch({ binary: fixtureProgramPath })
  try {
    await waitUntil(() => app.session.execute('return window.__orvela?.label === "main"'), {
      message: 'waiting for the bridge',
    })
    await app.session.execute('window.marker = "kept"')
    const mainShown = async () =>
      (await invoke(app.session, 'core:window|get_all_windows')).value.includes('main') &&
      (await app.session.execute('return document.visibilityState')) === 'visible'

    // From a pop-up page as well as from main itself.
    for (const close of [
      () => invoke(app.session, 'close_notification_window', { label: 'main' }),
      () => app.session.execute('window.close()'),
    ]) {
      await close()
      await waitUntil(async () => (await app.session.execute('return document.visibilityState')) === 'hidden', {
        message: 'waiting for main to hide',
      })
      assert.deepEqual(await invoke(app.session, 'show_notification_window', { label: 'main' }), {
        ok: true,
        value: null,
      })
      await waitUntil(mainShown, { message: 'waiting for main to show again' })
      assert.equal(await app.session.execute('return window.marker'), 'kept', 'the same page, not a new one')
    }
  } finally {
    await app.stop()
  }
})
