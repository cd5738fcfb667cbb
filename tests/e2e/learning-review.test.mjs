// The review queue and card against the stand-in on a fixed clock: progress, predictions, submit
// and back to the queue, the daily celebration, pausing and resuming, a cram pass, and the card's
// arrow keys heard only while the card is the page shown (on the real clock).
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'
import {
  ITEM,
  addressOf,
  dayFromNow,
  item,
  openLearning,
  requestsTo,
  reviewing,
  seed,
  series,
} from './learning-fixtures.mjs'

const h = useHarness({ resetEach: true })
const QUEUE = '/learning/learningReview'

test('one item due today: progress "0 / 1", predictions, submit enabled by a quality, then the queue and the celebration once a day', async () => {
  seed(h.service, { seriesList: [series('s1', '英语')], items: [item('a', 's1', reviewing(0, 1))] })
  const { page, errors, toasts } = await openLearning(h, QUEUE)
  await page.waitForSelector('[data-progress]')
  assert.match(await page.textContent('[data-progress]'), /今日复习进度\s*0 \/ 1/)
  assert.match(await page.textContent('[data-section="today"]'), /英语\s*1 项[\s\S]*项目 a[\s\S]*今日到期/)

  await page.click('[data-section="today"] .review-section__start')
  await page.waitForSelector('.review-quality')
  assert.equal(addressOf(page), '/learning/reviewCard?itemId=a')
  const predictions = await page.locator('.review-quality__days').allTextContents()
  assert.deepEqual(
    predictions.map((t) => t.trim()),
    ['→ 1天', '→ 2天', '→ 2天', '→ 2天', '→ 3天'],
  )
  assert.match(await page.textContent('.review-quality[data-quality="4"]'), /基本掌握\s*→ 2天/)
  assert.equal(await page.isDisabled('.review-card__submit'), true)
  await page.click('.review-quality[data-quality="4"]')
  assert.equal(await page.isDisabled('.review-card__submit'), false)
  await page.click('.review-card__submit')
  await toasts.waitFor('复习完成！', { type: 'success' })
  assert.deepEqual(
    requestsTo(h.service, 'POST', '/learning/learningReview/submit').map((r) => r.body),
    [{ itemId: 'a', quality: 4 }],
  )
  assert.equal(h.service.store.get(ITEM, 'a').nextReviewAt, dayFromNow(2))

  await waitUntil(() => addressOf(page) === QUEUE, { message: `address ${addressOf(page)}` })
  await page.waitForSelector('[data-celebration]')
  assert.match(
    await page.textContent('[data-celebration]'),
    /全部完成！[\s\S]*今日复习队列已清空[\s\S]*1\s*已复习\s*1\s*总任务/,
  )
  await page.click('.review-celebration__ok')
  await page.waitForSelector('[data-celebration]', { state: 'detached' })

  // the same day in the same tab: a new page instance, no second celebration
  await page.reload()
  await page.waitForSelector('[data-section="reviewed"]')
  const statistics = requestsTo(h.service, 'GET', '/learning/learningReview/statistics').length
  await waitUntil(async () => (await page.textContent('[data-progress]')).includes('全部完成'))
  assert.ok(statistics >= 2)
  assert.equal(await page.locator('[data-celebration]').count(), 0)
  assert.deepEqual(errors, [])
  await page.close()
})

test('a card before its day shows "还没到复习时间" unless any time is allowed', async () => {
  seed(h.service, { seriesList: [series('s1', '英语')], items: [item('a', 's1', reviewing(3, 2))] })
  const { page, errors } = await openLearning(h, '/learning/reviewCard?itemId=a')
  await page.waitForSelector('[data-not-due]')
  assert.match(await page.textContent('[data-not-due]'), /还没到复习时间[\s\S]*首次复习安排在\s*2026-12-18/)
  await page.goto(`${h.service.url}/index.html#/learning/reviewCard?itemId=a&cramDays=7&allowAnytime=1`)
  await page.waitForSelector('.review-quality')
  assert.match(await page.textContent('.review-card__top'), /集中复习 · 未来7天/)
  assert.deepEqual(errors, [])
  await page.close()
})

test('pausing shows the banner and fetches no queue; resuming shifts the due dates by the paused days', async () => {
  seed(h.service, {
    seriesList: [series('s1', '英语')],
    items: [item('a', 's1', reviewing(0, 1)), item('b', 's1', reviewing(2, 2))],
  })
  const { page, errors, toasts } = await openLearning(h, QUEUE)
  await page.waitForSelector('[data-progress]')
  await page.click('.review-queue__pause')
  await page.waitForSelector('.el-message-box:has-text("确认暂停复习？")')
  await page.click('.el-message-box .el-button--primary')
  await toasts.waitFor('已暂停复习')
  await page.waitForSelector('.review-queue__paused')
  assert.match(await page.textContent('.review-queue__paused'), /学习复习已暂停（自 2026-12-15 09:00 起）/)

  // a new page instance while paused asks for the settings and nothing of the queue
  const queueBefore = requestsTo(h.service, 'GET', '/learning/learningReview/').length
  await page.reload()
  await page.waitForSelector('.review-queue__resume')
  await page.waitForSelector('.review-queue__paused')
  assert.equal(requestsTo(h.service, 'GET', '/learning/learningReview/').length, queueBefore)
  assert.equal(await page.locator('[data-section="today"]').count(), 0)

  // the card cannot be submitted while paused
  await page.goto(`${h.service.url}/index.html#/learning/reviewCard?itemId=a`)
  await page.waitForSelector('.review-card__paused')
  await page.click('.review-quality[data-quality="5"]')
  assert.equal(await page.isDisabled('.review-card__submit'), true)

  // three days later
  h.service.clock.advance(3 * 86400000)
  await page.goto(`${h.service.url}/index.html#${QUEUE}`)
  await page.click('.review-queue__resume')
  await toasts.waitFor('已恢复复习，下次复习时间已按暂停天数顺延')
  assert.equal(h.service.store.get(ITEM, 'a').nextReviewAt, dayFromNow(3))
  assert.equal(h.service.store.get(ITEM, 'b').nextReviewAt, dayFromNow(5))
  await page.waitForSelector('[data-section="today"]')
  assert.deepEqual(errors, [])
  await page.close()
})

test('a cram pass over 7 days after qualities 5, 4, 3 with one graduation ends in its summary', async () => {
  seed(h.service, {
    seriesList: [series('s1', '英语')],
    items: [
      item('a', 's1', reviewing(2, 12, { consecutivePerfectCount: 2, consecutiveGoodCount: 2, reviewCount: 3 })),
      item('b', 's1', reviewing(4, 3)),
      item('c', 's1', reviewing(6, 3)),
      item('far', 's1', reviewing(20, 20)),
    ],
  })
  const { page, errors, toasts } = await openLearning(h, QUEUE)
  await page.waitForSelector('.review-queue__cram')
  await page.click('.review-queue__cram')
  await page.click('.review-queue__cram-7')
  await page.waitForSelector('[data-section="cram"] .review-queue-card')
  const cram = await page
    .locator('[data-section="cram"] .review-queue-card')
    .evaluateAll((cards) => cards.map((c) => c.dataset.id))
  assert.deepEqual(cram, ['a', 'b', 'c'])
  assert.match(await page.textContent('[data-section="cram"] .review-queue-card[data-id="a"]'), /2天后到期/)

  await page.click('[data-section="cram"] .review-section__start')
  for (const [id, quality, message] of [
    ['a', 5, '🎓 恭喜！该项目已毕业！'],
    ['b', 4, '复习完成！'],
    ['c', 3, '复习完成！'],
  ]) {
    await waitUntil(() => addressOf(page) === `/learning/reviewCard?itemId=${id}&cramDays=7&allowAnytime=1`, {
      message: `address ${addressOf(page)}`,
    })
    await page.waitForSelector('.review-quality')
    await page.click(`.review-quality[data-quality="${quality}"]`)
    await page.click('.review-card__submit')
    await toasts.waitFor(message)
  }
  await page.waitForSelector('.cram-summary__done')
  assert.deepEqual(
    [
      await page.textContent('.cram-summary__reviewed'),
      await page.textContent('.cram-summary__mastered'),
      await page.textContent('.cram-summary__average'),
    ],
    ['3', '1', '4.0'],
  )
  assert.equal(h.service.store.get(ITEM, 'a').status, 'MASTERED')
  assert.equal(await page.evaluate(() => sessionStorage.getItem('cramSession_7')), null)
  await page.click('.cram-summary__done')
  await waitUntil(() => addressOf(page) === QUEUE)
  assert.deepEqual(errors, [])
  await page.close()
})

test('the arrow keys move between the cards of the queue', async () => {
  seed(h.service, {
    seriesList: [series('s1', '英语')],
    items: [item('a', 's1', reviewing(0)), item('b', 's1', reviewing(-1))],
  })
  const { page, errors } = await openLearning(h, '/learning/reviewCard?itemId=a')
  await waitUntil(async () => (await page.textContent('.review-card__position').catch(() => '')).trim() === '1 / 2')
  await page.keyboard.press('ArrowLeft') // no previous card
  await page.keyboard.press('ArrowRight')
  await waitUntil(() => addressOf(page) === '/learning/reviewCard?itemId=b', { message: `address ${addressOf(page)}` })
  await waitUntil(async () => (await page.textContent('.review-card__position').catch(() => '')).trim() === '2 / 2')
  assert.match(await page.textContent('.review-card__top'), /逾期 1 天/)
  await page.keyboard.press('ArrowLeft')
  await waitUntil(() => addressOf(page) === '/learning/reviewCard?itemId=a')
  assert.deepEqual(errors, [])
  await page.close()
})

test('on the real clock → pressed on 学习周报 leaves the kept card alone; back on the card the arrows work again', async () => {
  seed(h.service, {
    seriesList: [series('s1', '英语')],
    items: [item('a', 's1', reviewing(-2)), item('b', 's1', reviewing(-1))],
  })
  const { page, errors } = await h.newPage({ signedIn: true, shell: {} })
  await page.setViewportSize({ width: 1200, height: 800 })
  const card = '/learning/reviewCard?itemId=a'
  await page.goto(`${h.service.url}/index.html#${card}`)
  const position = () =>
    page
      .textContent('.review-card__position')
      .then((t) => t.trim())
      .catch(() => '')
  await waitUntil(async () => (await position()) === '1 / 2', { message: 'the card never showed' })
  // the page's own element, marked: a page built again would come without the mark
  await page.evaluate(() => (document.querySelector('.review-card-page').dataset.marked = 'kept'))

  // the card stays in the tab bar while the weekly report shows
  await page.goto(`${h.service.url}/index.html#/learning/weeklyReport`)
  await page.waitForSelector('.weekly-report__prev')
  await page.keyboard.press('ArrowRight')
  // the report still answers its own button after the key: the key did not take the page away
  const reports = () =>
    requestsTo(h.service, 'GET', '/learning/learningReview/weeklyReport').map((r) => r.query.weekOffset)
  await page.click('.weekly-report__prev')
  await waitUntil(() => reports().includes('-1'), { message: 'the report never asked for last week' })
  await page.waitForSelector('.weekly-report__this')
  assert.equal(addressOf(page), '/learning/weeklyReport')
  assert.equal(requestsTo(h.service, 'GET', '/learning/learningReview/card/b').length, 0)

  // back on the kept card: still the first of two, and → now moves on
  await page.goto(`${h.service.url}/index.html#${card}`)
  await waitUntil(async () => (await position()) === '1 / 2')
  assert.equal(
    await page.evaluate(() => document.querySelector('.review-card-page')?.dataset.marked),
    'kept',
    'the card page was kept, not built again',
  )
  // shown again, the kept card asks for its item again in place
  await waitUntil(() => requestsTo(h.service, 'GET', '/learning/learningReview/card/a').length === 2)
  await page.keyboard.press('ArrowRight')
  await waitUntil(() => addressOf(page) === '/learning/reviewCard?itemId=b', { message: `address ${addressOf(page)}` })
  await waitUntil(async () => (await position()) === '2 / 2')
  assert.deepEqual(errors, [])
  await page.close()
})

test('a cram list that got no answer says 加载失败 with 重试, never that nothing is due, and lists the items once the service is back', async () => {
  seed(h.service, { seriesList: [series('s1', '英语')], items: [item('a', 's1', reviewing(2, 12))] })
  const { page, errors } = await openLearning(h, QUEUE)
  const outage = h.service.fault({ path: '/pro/learning/learningReview/upcomingItems', drop: true })
  await page.click('.review-queue__cram')
  await page.click('.review-queue__cram-7')
  const cram = page.locator('[data-section="cram"]')
  await cram.locator('[data-empty-state="failed"]').getByRole('button', { name: '重试' }).waitFor()
  assert.doesNotMatch(await cram.textContent(), /暂无到期项目/)
  outage()
  await cram.locator('.review-queue-card[data-id="a"]').waitFor()
  assert.equal(await cram.locator('[data-empty-state="failed"]').count(), 0)
  assert.deepEqual(errors, [])
})
