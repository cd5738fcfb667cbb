// The end of a Pomodoro phase while three pop-ups are up, in the real program: its pop-up is held
// back (never a fourth window) and opens as soon as one of the three closes itself.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { waitUntil, withSignedInProgram } from '../lib/desktop.mjs'
import { useService } from '../lib/suite.mjs'

process.env.TZ = 'Asia/Shanghai'

const service = useService()
const MAX_POPUPS = 3

const popupLabels = async (session) => {
  const labels = await session.executeAsync(
    `const done = arguments[arguments.length - 1]
     window.__orvela.invoke('core:window|get_all_windows', {}).then(done, () => done(null))`,
  )
  return (labels ?? []).filter((label) => label.startsWith('notification-'))
}

test('a phase-end pop-up asked for while three pop-ups are up opens once one of them closes', async () => {
  service.seedDemo()
  const user = service.signIn('demo')
  await withSignedInProgram(service, user, {}, async ({ session }) => {
    const pageState = () =>
      session.execute(`return {
        reloaded: !window.__beforeReload,
        clock: document.querySelector('[data-test="clock"]')?.textContent.trim() ?? null,
        status: document.querySelector('[data-test="status"]')?.textContent.trim() ?? null,
        running: !!document.querySelector('[data-test="start"]')?.disabled,
      }`)

    // A one-minute work phase whose end the test brings forward by moving the page's clock.
    // The hash change opens the page in the document being reloaded too: its clock is not the one read.
    await session.execute(
      `window.__beforeReload = true
       localStorage.setItem('tomatoClockSettings', JSON.stringify({ workMinutes: 1, breakMinutes: 1 }))
       location.hash = '#/tool/tomatoClock'
       location.reload()`,
    )
    await waitUntil(
      async () => {
        const state = await pageState()
        return state.reloaded && state.clock === '01:00'
      },
      {
        message: 'waiting for the Pomodoro page with its one-minute phase',
        timeout: 60000,
      },
    )
    await session.execute(
      'const realNow = Date.now.bind(Date); window.__shiftMs = 0; Date.now = () => realNow() + window.__shiftMs',
    )
    await session.execute('document.querySelector(\'[data-test="start"]\').click()')
    await waitUntil(async () => (await pageState()).running, { message: 'waiting for the phase to start' })

    // Three pop-ups up (each closes itself some seconds after it shows), then the phase ends.
    const answers = await session.executeAsync(
      `const done = arguments[arguments.length - 1]
       Promise.all(['reminder', 'tomato-rest', 'notice'].map((kind) =>
         window.__orvela.invoke('create_tomato_notification', { title: kind, body: 'b', notificationType: kind })
           .then(() => 'ok', (e) => String(e))))
         .then((answers) => { window.__shiftMs = 61000; done(answers) })`,
    )
    assert.deepEqual(answers, ['ok', 'ok', 'ok'])
    const three = await popupLabels(session)
    assert.equal(three.length, MAX_POPUPS, `three pop-ups up: ${three}`)
    await waitUntil(async () => (await pageState()).status === '工作已完成', {
      message: 'waiting for the phase to end',
    })
    // Asked for while the three were still up: it was held back, not opened as a fourth.
    const atTheEnd = await popupLabels(session)
    assert.deepEqual(atTheEnd.sort(), [...three].sort(), 'the three were still up when the phase ended')

    let most = atTheEnd.length
    const opened = await waitUntil(
      async () => {
        const labels = await popupLabels(session)
        most = Math.max(most, labels.length)
        return labels.some((label) => label.startsWith('notification-tomato-work-')) && labels
      },
      { message: "waiting for the phase's pop-up", timeout: 90000, interval: 200 },
    )
    assert.ok(most <= MAX_POPUPS, `at most ${MAX_POPUPS} pop-ups at once, saw ${most}`)
    assert.ok(
      three.some((label) => !opened.includes(label)),
      `it opened once one of the three had closed: ${opened}`,
    )
    await session.screenshot('desktop-held-phase-popup')
  })
})
