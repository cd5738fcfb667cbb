// Pushed messages that would swamp the page, through the stand-in's real server-event stream: a
// title of a megabyte and a thousand messages at once. The page keeps answering the user, counts
// every message, shows a few notices with their titles cut and counts the rest on one more.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'

const h = useHarness()

/* global window, document, performance, requestAnimationFrame, MutationObserver */
const BURST = 1000
const LONG_TITLE = '长'.repeat(1_048_576)
// What only a frozen page misses: from the click's input event to the frame that shows its answer.
const ANSWER_BOUND_MS = 1000

test('a burst of a thousand messages, one with a megabyte title, leaves the page answering and every message counted', async () => {
  const { page } = await h.newPage({ signedIn: true })
  const errors = []
  page.on('pageerror', (error) => errors.push(error.message))
  await page.goto(`${h.service.url}/index.html#/desktop/index`)
  await page.waitForSelector('[data-collapse]')
  const store = () =>
    page.evaluate(
      () =>
        document.querySelector('#app').__vue_app__.config.globalProperties.$pinia._s.get('notification')
          .unreadMessageCount,
    )
  // The stream is open and the header has its unread count from the service: what follows is the burst's.
  await page.waitForFunction(() => {
    const app = document.querySelector('#app')?.__vue_app__
    return app?.config.globalProperties.$sse?.getStatus() === 2
  })
  await page.waitForFunction(() => document.querySelector('[data-bell]') !== null)
  assert.ok(h.service.calls('GET', /getUnreadMessageCount$/).length > 0)
  const before = await store()

  // The page's own record: each notice as it is added (its text then), the most on screen at once,
  // and how long the collapse button's click took from its input event to the frame after it.
  await page.evaluate(() => {
    window.__notices = []
    window.__mostOpen = 0
    window.__answers = []
    new MutationObserver((records) => {
      for (const record of records) {
        for (const node of record.addedNodes) {
          if (node.classList?.contains('el-notification')) {
            window.__notices.push(node.querySelector('.el-notification__content')?.textContent.trim() ?? '')
          }
        }
      }
      window.__mostOpen = Math.max(window.__mostOpen, document.querySelectorAll('.el-notification').length)
    }).observe(document.body, { childList: true })
    document
      .querySelector('[data-collapse]')
      .addEventListener(
        'click',
        (event) => requestAnimationFrame(() => window.__answers.push(performance.now() - event.timeStamp)),
        true,
      )
  })
  const collapsed = await page.evaluate(() => document.querySelector('.layout').classList.contains('is-collapse'))

  // The megabyte title first, alone: its notice shows it cut.
  h.service.push({ title: LONG_TITLE })
  await page.waitForFunction(() => window.__notices.length === 1)
  assert.equal(await page.evaluate(() => window.__notices[0]), `${'长'.repeat(99)}…`)

  // Then the burst, and a click while it arrives.
  for (let i = 2; i <= BURST; i += 1) h.service.push({ title: `消息 ${i}`, content: `内容 ${i}` })
  await page.click('[data-collapse]')
  await page.waitForFunction(
    (was) => document.querySelector('.layout').classList.contains('is-collapse') !== was,
    collapsed,
  )
  await page.waitForFunction(() => window.__answers.length === 1)
  const [answeredIn] = await page.evaluate(() => window.__answers)
  assert.ok(answeredIn < ANSWER_BOUND_MS, `the click was answered after ${Math.round(answeredIn)} ms`)

  await page.waitForFunction((n) => {
    const store = document.querySelector('#app').__vue_app__.config.globalProperties.$pinia._s.get('notification')
    return store.unreadMessageCount >= n
  }, before + BURST)
  assert.equal(await store(), before + BURST, 'every message counted, none twice')

  const notices = await page.evaluate(() => window.__notices)
  assert.ok(
    notices.slice(1, 3).every((text) => /^消息 \d+$/.test(text)),
    notices.slice(1, 3).join(' | '),
  )
  assert.match(notices[3], /^另有 \d+ 条新消息，请在消息列表中查看$/)
  // A few notices, one counting the rest (and a closing one still fading out at most).
  assert.ok(notices.length < 20, `${notices.length} notices opened`)
  assert.ok((await page.evaluate(() => window.__mostOpen)) <= 8)
  assert.deepEqual(errors, [])
  await page.close()
})
