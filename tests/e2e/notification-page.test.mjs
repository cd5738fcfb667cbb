// The pop-up page in the built application, addressed the way the shell addresses it: text only,
// decoded once, unknown kinds read as a reminder, a Pomodoro notice brings the main window to the
// Pomodoro page, and every notice closes its own window.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'

const h = useHarness()

// The shell encodes every byte but letters, digits and "-._~".
const shellEncode = (text) =>
  [...Buffer.from(text, 'utf8')]
    .map((b) =>
      /[A-Za-z0-9\-._~]/.test(String.fromCharCode(b))
        ? String.fromCharCode(b)
        : `%${b.toString(16).toUpperCase().padStart(2, '0')}`,
    )
    .join('')

/* global window */
async function openPopup({ title, body, type, label = `notification-${type}-1797213600` }) {
  const { page, shell } = await h.newPage({ signedIn: true, shell: { label } })
  const errors = []
  page.on('pageerror', (error) => errors.push(error.message))
  // Paused: an installed clock flows with real time, and a slow load on a busy machine would eat
  // into the closing timers under test.
  await page.clock.install({ time: new Date('2026-12-14T10:00:00+08:00') })
  await page.clock.pauseAt(new Date('2026-12-14T10:00:01+08:00'))
  await page.goto(
    `${h.service.url}/index.html#/notification?title=${shellEncode(title)}&body=${shellEncode(body)}&type=${shellEncode(type)}`,
  )
  await page.waitForSelector('.orvela-notice')
  await page.clock.runFor(200)
  await page.waitForFunction(() => window.__orvelaFake.calls.some((c) => c.command === 'show_notification_window'))
  return { page, shell, errors, label }
}

test('a hostile title is shown as text, "%41" stays as sent, and the pop-up closes itself', async () => {
  const title = '<img src=x onerror="window.__hit=1"> 100%41'
  const { page, shell, errors, label } = await openPopup({ title, body: '<b>正文</b>', type: 'tomato-weird' })
  assert.equal(await page.textContent('.orvela-notice__heading'), 'Orvela提醒')
  assert.equal(await page.textContent('.orvela-notice__title'), title)
  assert.equal(await page.textContent('.orvela-notice__message'), '<b>正文</b>')
  assert.equal(await page.$('.orvela-notice img[src="x"]'), null)
  assert.equal(await page.evaluate(() => window.__hit), undefined)
  await page.clock.runFor(10100)
  await page.waitForFunction(() => window.__orvelaFake.calls.some((c) => c.command === 'close_notification_window'))
  assert.deepEqual(await shell.calls('close_notification_window'), [
    { command: 'close_notification_window', args: { label } },
  ])
  assert.deepEqual(await shell.calls('activate_main_window_and_navigate'), [])
  assert.deepEqual(errors, [])
  await page.close()
})

test('a click on a Pomodoro notice opens the Pomodoro page in the main window and closes the pop-up', async () => {
  const { page, shell, label } = await openPopup({
    title: '工作时间结束',
    body: '点击"结束"按钮完成当前阶段',
    type: 'tomato-work',
  })
  assert.equal(await page.textContent('.orvela-notice__heading'), '工作时间结束')
  await page.click('.orvela-notice__message')
  await page.waitForFunction(() => window.__orvelaFake.calls.some((c) => c.command === 'close_notification_window'))
  const commands = (await shell.calls()).map((c) => c.command).filter((c) => c !== 'core:event|listen')
  assert.deepEqual(commands.slice(-2), ['activate_main_window_and_navigate', 'close_notification_window'])
  assert.deepEqual((await shell.calls('activate_main_window_and_navigate'))[0].args, { route: '/tool/tomatoClock' })
  assert.deepEqual((await shell.calls('close_notification_window'))[0].args, { label })
  await page.close()
})

test('a confirmation closes after 5 seconds; its close button closes at once without activation', async () => {
  const { page, shell } = await openPopup({
    title: '提醒设置成功',
    body: '已设置 5 分钟后的提醒，将于 10:05 提醒您',
    type: 'success',
  })
  assert.equal(await page.textContent('.orvela-notice__heading'), '操作成功')
  await page.clock.runFor(4000)
  assert.deepEqual(await shell.calls('close_notification_window'), [])
  await page.clock.runFor(1200)
  await page.waitForFunction(() => window.__orvelaFake.calls.some((c) => c.command === 'close_notification_window'))
  await page.close()

  const tomato = await openPopup({ title: '休息时间结束', body: '点击"结束"按钮完成当前阶段', type: 'tomato-rest' })
  await tomato.page.click('.orvela-notice__close')
  await tomato.page.waitForFunction(() =>
    window.__orvelaFake.calls.some((c) => c.command === 'close_notification_window'),
  )
  assert.deepEqual(await tomato.shell.calls('activate_main_window_and_navigate'), [])
  await tomato.page.close()
})

test('in the 400×150 pop-up a very long text keeps the heading and the title in view; the body scrolls in its own area', async () => {
  const title = '长标题'.repeat(40)
  const body = '这是一条很长的推送消息。'.repeat(80)
  const { page } = await openPopup({ title, body, type: 'reminder' })
  await page.setViewportSize({ width: 400, height: 150 })
  const boxes = await page.evaluate(() =>
    Object.fromEntries(
      ['heading', 'title', 'message'].map((part) => {
        const el = document.querySelector(`.orvela-notice__${part}`)
        const { top, bottom } = el.getBoundingClientRect()
        return [part, { top, bottom, scrollHeight: el.scrollHeight, clientHeight: el.clientHeight }]
      }),
    ),
  )
  for (const part of ['heading', 'title', 'message']) {
    assert.ok(boxes[part].top >= 0 && boxes[part].bottom <= 150, `${part} inside the window: ${JSON.stringify(boxes)}`)
  }
  assert.ok(boxes.title.top >= boxes.heading.bottom && boxes.message.top >= boxes.title.bottom, JSON.stringify(boxes))
  assert.ok(boxes.message.clientHeight >= 20, `the body keeps a line or more: ${JSON.stringify(boxes)}`)
  assert.ok(boxes.message.scrollHeight > boxes.message.clientHeight, 'the rest of the body is reached by scrolling')
  const scrolled = await page.evaluate(() => {
    const el = document.querySelector('.orvela-notice__message')
    el.scrollTop = el.scrollHeight
    return el.scrollTop
  })
  assert.ok(scrolled > 0, 'the body scrolls')
  await page.close()
})
