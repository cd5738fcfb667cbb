// The learning item page against the stand-in: starting an item opens its link through the opener,
// script addresses and raw HTML in Markdown never act, notes keep lists apart, the series
// neighbours skip mastered items, and the review history.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'
import { ITEM, addressOf, dayFromNow, item, openLearning, requestsTo, seed, series } from './learning-fixtures.mjs'

const h = useHarness({ resetEach: true })
const opened = async (shell) => (await shell.calls('shell|open')).map((call) => call.args.url)

test('"开始学习" schedules the first review for tomorrow and then opens the link once', async () => {
  seed(h.service, {
    seriesList: [series('s1', '英语')],
    items: [item('a', 's1', { sourceUrl: 'https://example.com/lesson-1' })],
  })
  const { page, errors, toasts, shell } = await openLearning(h, '/learning/learningItemDetail?id=a')
  await page.waitForSelector('.learning-item-detail__start')
  assert.deepEqual(await opened(shell), [])
  await page.click('.learning-item-detail__start')
  await toasts.waitFor('已开始学习，首次复习安排在明天，届时可在「今日复习」页面找到它', { type: 'success' })
  await waitUntil(async () => (await opened(shell)).length === 1, { message: 'the link never opened' })
  assert.deepEqual(await opened(shell), ['https://example.com/lesson-1'])
  assert.equal(requestsTo(h.service, 'PUT', '/learning/learningItem/a/startLearning').length, 1)
  assert.equal(h.service.store.get(ITEM, 'a').nextReviewAt, dayFromNow(1))
  await page.waitForSelector('.learning-item-detail__history')
  assert.match(await page.textContent('.learning-item-detail__status'), /复习中/)
  assert.deepEqual(errors, [])
  await page.close()
})

test('a stored javascript: source is refused with a warning and nothing is launched', async () => {
  seed(h.service, {
    seriesList: [series('s1', '英语')],
    items: [item('a', 's1', { sourceUrl: 'javascript:alert(document.cookie)' })],
  })
  const { page, errors, toasts, shell } = await openLearning(h, '/learning/learningItemDetail?id=a')
  await page.click('.learning-content__open')
  await toasts.waitFor('只能打开 http 或 https 链接', { type: 'warning' })
  // starting it does not open it either
  await page.click('.learning-item-detail__start')
  await toasts.waitFor(/已开始学习/)
  await page.waitForSelector('.learning-item-detail__history')
  assert.deepEqual(await opened(shell), [])
  assert.deepEqual(errors, [])
  await page.close()
})

test('Markdown content and notes with raw HTML and script links run nothing; web links open', async () => {
  const hostile =
    '正文开头 <img src=x onerror="window.__pwned=1"> [点我](javascript:window.__pwned=2) [下载](ftp://example.com/x) [官网](https://example.com/doc)'
  seed(h.service, {
    seriesList: [series('s1', '英语')],
    items: [item('a', 's1', { contentMode: 'CONTENT', sourceUrl: '', content: hostile })],
  })
  h.service.store.seed('/learning/learningItemNote/', [
    { id: 'n1', itemId: 'a', content: `笔记 ${hostile}`, reviewCount: 0, createTime: '2026-12-14 20:00:00' },
  ])
  const { page, errors, toasts, shell } = await openLearning(h, '/learning/learningItemDetail?id=a')
  await page.waitForSelector('.learning-content__markdown .markdown-preview__body a')
  await page.waitForSelector('.learning-note__preview')
  assert.match(await page.textContent('.learning-content__markdown'), /正文开头/)
  assert.match(await page.textContent('.learning-note__preview'), /笔记 正文开头 <img src=x onerror=/)
  const unsafe = await page.evaluate(() => ({
    pwned: window.__pwned ?? null,
    handlers: document.querySelectorAll('[onerror], [onclick], [onload]').length,
    images: document.querySelectorAll('.learning-content__markdown img').length,
    scriptLinks: [...document.querySelectorAll('a[href]')].filter((a) => /^javascript:/i.test(a.getAttribute('href')))
      .length,
  }))
  assert.deepEqual(unsafe, { pwned: null, handlers: 0, images: 0, scriptLinks: 0 })

  assert.equal(await page.locator('.learning-content__markdown a:has-text("点我")').count(), 0)
  await page.click('.learning-content__markdown a:has-text("下载")')
  await toasts.waitFor('只能打开 http 或 https 链接', { type: 'warning' })
  await page.click('.learning-content__markdown a:has-text("官网")')
  await waitUntil(async () => (await opened(shell)).length === 1)
  assert.deepEqual(await opened(shell), ['https://example.com/doc'])
  assert.equal(await page.evaluate(() => window.__pwned ?? null), null)
  assert.deepEqual(errors, [])
  await page.close()
})

test('a new note typed without blank lines around its list is saved with them, and can be deleted', async () => {
  seed(h.service, {
    seriesList: [series('s1', '英语')],
    items: [item('a', 's1', { status: 'REVIEWING', reviewCount: 2, nextReviewAt: dayFromNow(2) })],
  })
  const { page, errors, toasts } = await openLearning(h, '/learning/learningItemDetail?id=a')
  await page.click('.learning-item-detail__new-note')
  await page.waitForSelector('.learning-note-dialog .cm-content')
  await page.click('.learning-note-dialog__save')
  await toasts.waitFor('请输入笔记内容', { type: 'warning' })
  await page.click('.learning-note-dialog .cm-content')
  await page.keyboard.insertText('要点：\n1. 先读\n2. 再练\n总结')
  await page.click('.learning-note-dialog__save')
  await toasts.waitFor('已保存笔记')
  const [saved] = requestsTo(h.service, 'POST', '/learning/learningItemNote/')
  assert.deepEqual(saved.body, { itemId: 'a', content: '要点：\n\n1. 先读\n2. 再练\n\n总结', reviewCount: 2 })
  await page.waitForSelector('.learning-note')
  assert.match(await page.textContent('.learning-note'), /第 2 次复习后/)

  await page.click('.learning-note__delete')
  await page.click('.el-message-box .el-button--primary')
  await toasts.waitFor('已删除')
  await page.waitForSelector('.learning-item-detail__no-notes')
  assert.deepEqual(errors, [])
  await page.close()
})

test('"下一个" skips mastered items while "自动跳过已掌握" is on and keeps the option in the address', async () => {
  seed(h.service, {
    seriesList: [series('s1', '英语')],
    items: [item('01', 's1'), item('02', 's1', { status: 'MASTERED' }), item('03', 's1')],
  })
  const { page, errors } = await openLearning(h, '/learning/learningItemDetail?id=01')
  await waitUntil(
    async () => (await page.textContent('.learning-item-detail__position').catch(() => '')).trim() === '1 / 2',
  )
  await page.click('.learning-item-detail__next')
  await waitUntil(() => addressOf(page) === '/learning/learningItemDetail?id=03&seriesId=s1&skipMastered=true', {
    message: `address ${addressOf(page)}`,
  })
  await waitUntil(
    async () => (await page.textContent('.learning-item-detail__position').catch(() => '')).trim() === '2 / 2',
  )
  assert.equal(await page.isDisabled('.learning-item-detail__next'), true)

  // with the option off, the mastered one is the neighbour
  await page.click('.learning-item-detail__skip')
  await waitUntil(async () => (await page.textContent('.learning-item-detail__position')).trim() === '3 / 3')
  await page.click('.learning-item-detail__prev')
  await waitUntil(() => addressOf(page) === '/learning/learningItemDetail?id=02&seriesId=s1&skipMastered=false')
  await page.waitForSelector('.learning-item-detail__restart')
  assert.deepEqual(errors, [])
  await page.close()
})

test('the review history lists the reviews newest first with the graduation', async () => {
  seed(h.service, {
    seriesList: [series('s1', '英语')],
    items: [item('a', 's1', { status: 'MASTERED', reviewCount: 2 })],
  })
  const log = (id, at, count, quality, graduated, before, after) => ({
    id,
    ownerId: 'u-demo',
    itemId: 'a',
    reviewedAt: at,
    reviewCount: count,
    quality,
    graduated,
    intervalBefore: before,
    intervalAfter: after,
    consecutivePerfectCount: quality === 5 ? count : 0,
    consecutiveGoodCount: count,
  })
  h.service.store.seed('/__learningReviewLog/', [
    log('r1', '2026-12-01 08:00:00', 1, 4, 'NO', 1, 2),
    log('r2', '2026-12-03 21:30:00', 2, 5, 'YES', 2, 5),
  ])
  const { page, errors } = await openLearning(h, '/learning/learningItemDetail?id=a')
  await page.click('.learning-item-detail__history')
  await page.waitForSelector('.learning-history__entry')
  assert.match(await page.textContent('.learning-history__summary'), /共 2 次复习\s*1 次触发毕业/)
  const entries = await page.locator('.learning-history__entry').allTextContents()
  assert.match(
    entries[0],
    /2026-12-03 21:30[\s\S]*第 2 次[\s\S]*毕业[\s\S]*完全掌握[\s\S]*间隔 2 → 5 天[\s\S]*连续2次满分/,
  )
  assert.match(entries[1], /2026-12-01 08:00[\s\S]*第 1 次[\s\S]*基本掌握[\s\S]*间隔 1 → 2 天[\s\S]*连续1次优秀/)
  assert.deepEqual(errors, [])
  await page.close()
})
