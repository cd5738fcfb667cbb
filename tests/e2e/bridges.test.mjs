// The page's bridges to the desktop shell in the built application, with a fake shell injected:
// tray actions, navigation requests, the custom reminder, pushed messages and the pop-up page.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { grantedNotifications, waitUntil } from '../lib/helpers.mjs'
import { useHarness } from '../lib/suite.mjs'

const h = useHarness()

/* global window, document */
async function openApp({ signedIn = true, shell = {}, label = 'main', hash = '#/desktop/index', clock = false } = {}) {
  const opened = await h.newPage({ signedIn, shell: shell === null ? undefined : { ...shell, label } })
  const { page } = opened
  const errors = []
  page.on('pageerror', (error) => errors.push(error.message))
  if (clock) {
    // Installed clocks flow with real time; a paused one moves only when the test moves it, so a
    // slow load on a busy machine does not eat into the timers under test.
    await page.clock.install({ time: new Date('2026-12-14T10:00:00+08:00') })
    await page.clock.pauseAt(new Date('2026-12-14T10:00:01+08:00'))
  }
  await page.goto(`${h.service.url}/index.html${hash}`)
  return { ...opened, errors }
}

// The tray bridge has subscribed once its first report is out.
async function trayReady(shell) {
  await waitUntil(async () => (await shell.calls('update_tray_state')).length > 0, {
    message: 'the tray bridge never reported',
  })
}

// The page's own server-event stream is open (status 2 of $sse).
async function streamOpen(page) {
  await page.waitForFunction(() => {
    const app = document.querySelector('#app')?.__vue_app__
    return app?.config.globalProperties.$sse?.getStatus() === 2
  })
}

const commandsAfter = async (shell, before) => (await shell.calls()).slice(before).map((call) => call.command)

test('the tray\'s "start" with no Pomodoro page open asks only for the quick start', async () => {
  const { page, shell, errors } = await openApp()
  await trayReady(shell)
  const [first] = await shell.calls('update_tray_state')
  assert.equal(first.args.state.status, 'idle')
  assert.ok(first.args.state.seq >= Date.parse('2026-01-01'), 'numbers come from the clock')
  const before = (await shell.calls()).length
  assert.equal(await shell.emit('tray-action', 'start'), 1)
  await page.waitForFunction((n) => window.__orvelaFake.calls.length > n, before)
  // Nothing else follows: a later marker event is handled with no other command in between.
  await shell.emit('navigate-to', '/privacyPolicy?from=marker')
  await page.waitForFunction(() => window.location.hash === '#/privacyPolicy?from=marker')
  assert.deepEqual(
    (await commandsAfter(shell, before)).filter((c) => c !== 'update_tray_state'),
    ['open_tomato_quick_start'],
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test('"navigate-to" routes the main window', async () => {
  const { page, shell } = await openApp()
  await trayReady(shell)
  await shell.emit('navigate-to', '/privacyPolicy?from=tray')
  await page.waitForFunction(() => window.location.hash === '#/privacyPolicy?from=tray')
  // An empty target goes nowhere: the routes taken up to a later marker navigation hold only it.
  await page.evaluate(() => {
    window.__routesTaken = []
    document
      .querySelector('#app')
      .__vue_app__.config.globalProperties.$router.afterEach((to) => window.__routesTaken.push(to.fullPath))
  })
  await shell.emit('navigate-to', '')
  await shell.emit('navigate-to', '/privacyPolicy?from=marker')
  await page.waitForFunction(() => window.location.hash === '#/privacyPolicy?from=marker')
  assert.deepEqual(await page.evaluate(() => window.__routesTaken), ['/privacyPolicy?from=marker'])
  await page.close()
})

test('the custom reminder opened by the shell asks for 10 minutes on "确定"', async () => {
  const { page, shell } = await openApp()
  await trayReady(shell)
  await page.evaluate(() => window.__showCustomReminderDialog())
  await page.waitForSelector('.custom-reminder-dialog', { state: 'visible' })
  assert.equal(await page.inputValue('.custom-reminder-dialog input'), '10')
  await page.click('.custom-reminder-dialog .el-button--primary')
  await page.waitForSelector('.custom-reminder-dialog', { state: 'hidden' })
  assert.deepEqual(await shell.calls('set_custom_reminder'), [
    { command: 'set_custom_reminder', args: { minutes: 10 } },
  ])

  // Without the published function the shell's script falls back to the DOM event; a refusal is shown.
  await shell.fail('set_custom_reminder', '提醒时间超出范围')
  await page.evaluate(() => window.dispatchEvent(new CustomEvent('show-custom-reminder')))
  await page.waitForSelector('.custom-reminder-dialog', { state: 'visible' })
  await page.click('.custom-reminder-dialog .el-button--primary')
  await page.waitForSelector('.el-message--error')
  assert.equal((await page.textContent('.el-message--error')).trim(), '设置提醒失败：提醒时间超出范围')
  assert.equal(await page.isVisible('.custom-reminder-dialog'), true)
  await page.close()
})

test('a pushed message opens a reminder pop-up inside the shell', async () => {
  const { page, shell } = await openApp()
  await trayReady(shell)
  await streamOpen(page)
  h.service.push({ title: '任务提醒', content: '<b>写周报</b>' })
  await page.waitForFunction(() => window.__orvelaFake.calls.some((c) => c.command === 'create_tomato_notification'))
  assert.deepEqual(await shell.calls('create_tomato_notification'), [
    {
      command: 'create_tomato_notification',
      args: { title: '任务提醒', body: '<b>写周报</b>', notificationType: 'reminder' },
    },
  ])
  assert.equal(await page.$('.el-notification'), null)
  await page.close()
})

test('in a browser without notification permission a pushed message shows the in-page notice', async () => {
  const { page } = await openApp({ shell: null })
  await page.waitForSelector('#app > *')
  await streamOpen(page)
  h.service.push({ title: '<img src=x onerror="window.__hit=1">' })
  await page.waitForSelector('.el-notification')
  assert.equal((await page.textContent('.el-notification__title')).trim(), '收到新消息')
  assert.equal((await page.textContent('.el-notification__content')).trim(), '<img src=x onerror="window.__hit=1">')
  assert.equal(await page.evaluate(() => window.__hit), undefined)
  await page.close()
})

test('in a browser with permission granted a pushed message becomes a browser notification', async () => {
  const { page } = await h.newPage({ signedIn: true })
  await page.addInitScript(grantedNotifications)
  await page.goto(`${h.service.url}/index.html#/desktop/index`)
  await page.waitForSelector('#app > *')
  await streamOpen(page)
  h.service.push({ title: '喝水', content: '该喝水了' })
  await page.waitForFunction(() => window.__shown.length > 0)
  assert.deepEqual(await page.evaluate(() => window.__shown), [{ title: '喝水', body: '该喝水了', icon: '/logo.png' }])
  assert.equal(await page.$('.el-notification'), null)
  await page.close()
})

test('the pop-up page shows itself, shows the message as text, connects no stream and closes after 10 s', async () => {
  const label = 'notification-reminder-1765677600'
  const clientsBefore = h.service.sseClientCount
  h.service.clearLog()
  const body = '您设置的 5 分钟提醒时间已到！ 100% <i>x</i>'
  const hash = `#/notification?title=${encodeURIComponent('Orvela提醒')}&body=${encodeURIComponent(body)}&type=reminder`
  const { page, shell, errors } = await openApp({ label, hash, clock: true })
  await page.waitForSelector('.orvela-notice')
  await page.clock.runFor(100)
  await page.waitForFunction(() => window.__orvelaFake.calls.some((c) => c.command === 'show_notification_window'))
  assert.equal(await page.textContent('.orvela-notice__heading'), 'Orvela提醒')
  assert.equal(await page.textContent('.orvela-notice__message'), body)
  assert.deepEqual(await shell.calls('show_notification_window'), [
    { command: 'show_notification_window', args: { label } },
  ])
  await page.clock.runFor(9000)
  assert.deepEqual(await shell.calls('close_notification_window'), [])
  await page.clock.runFor(1100)
  await page.waitForFunction(() => window.__orvelaFake.calls.some((c) => c.command === 'close_notification_window'))
  assert.deepEqual(await shell.calls('close_notification_window'), [
    { command: 'close_notification_window', args: { label } },
  ])
  // One push, one pop-up: the pop-up window opens neither the stream nor the tray subscription.
  assert.equal(h.service.requests('/pro/sse/connect').length, 0)
  assert.equal(h.service.sseClientCount, clientsBefore)
  assert.deepEqual(await shell.calls('update_tray_state'), [])
  assert.deepEqual(errors, [])
  await page.close()
})
