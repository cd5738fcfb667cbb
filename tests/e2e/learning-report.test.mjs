// The weekly report, the statistics page and the favourites against the stand-in on a fixed clock.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'
import { addressOf, item, openLearning, requestsTo, reviewing, seed, series } from './learning-fixtures.mjs'

const h = useHarness({ resetEach: true })
const log = (id, itemId, reviewedAt, quality, more = {}) => ({
  id,
  ownerId: 'u-demo',
  itemId,
  reviewedAt,
  dueAt: reviewedAt.slice(0, 10) + ' 00:00:00',
  reviewCount: 1,
  quality,
  graduated: 'NO',
  intervalBefore: 1,
  intervalAfter: 2,
  ...more,
})

test('this week: figures and colours, "下一周" disabled and no "回到本周"; three quick "上一周" send -1 then -3', async () => {
  seed(h.service, {
    seriesList: [series('s1', '英语')],
    items: [item('a', 's1', reviewing(1, 2)), item('b', 's1', reviewing(0, 1))],
  })
  h.service.store.seed('/__learningReviewLog/', [
    log('r1', 'a', '2026-12-14 20:00:00', 4),
    log('r2', 'b', '2026-12-15 08:00:00', 2),
    log('r3', 'a', '2026-12-15 08:30:00', 5, { graduated: 'NO' }),
  ])
  const { page, errors } = await openLearning(h, '/learning/weeklyReport')
  await waitUntil(async () => (await page.textContent('.weekly-report__title')).includes('12月14日'))
  assert.equal((await page.textContent('.weekly-report__title')).trim(), '本周 12月14日 - 12月20日')
  assert.equal(await page.isDisabled('.weekly-report__next'), true)
  assert.equal(await page.locator('.weekly-report__this').count(), 0)
  const card = async (key) => ({
    text: (await page.innerText(`[data-card="${key}"]`)).replace(/\s+/g, ' ').trim(),
    cls: await page.getAttribute(`[data-card="${key}"]`, 'class'),
  })
  assert.deepEqual(await card('items'), { text: '复习项目数 2 共 3 次', cls: 'weekly-card is-blue' })
  assert.deepEqual(await card('quality'), { text: '平均复习质量 3.7 基本掌握', cls: 'weekly-card is-blue' })
  assert.deepEqual(await card('active'), { text: '活跃天数 2天 共7天', cls: 'weekly-card is-purple' })
  assert.match(await page.textContent('.weekly-weak__row'), /项目 b[\s\S]*弱 1 次/)

  // last week's answer is held back until all three clicks are done; meanwhile only the newest
  // request waits
  let release
  const held = new Promise((resolve) => (release = resolve))
  h.routeForTest('GET', '/pro/learning/learningReview/weeklyReport', async ({ query }) => {
    if (query.weekOffset === '-1') await held
    return { data: { title: `第 ${query.weekOffset} 周`, weekDueCount: 0, completionRate: 0 } }
  })
  const before = requestsTo(h.service, 'GET', '/learning/learningReview/weeklyReport').length
  for (let n = 0; n < 3; n++) await page.click('.weekly-report__prev')
  const sent = () =>
    requestsTo(h.service, 'GET', '/learning/learningReview/weeklyReport')
      .slice(before)
      .map((r) => r.query.weekOffset)
  await waitUntil(() => sent().length > 0)
  assert.deepEqual(sent(), ['-1'])
  release()
  await waitUntil(async () => (await page.textContent('.weekly-report__title')).trim() === '第 -3 周', {
    message: 'never showed the week of -3',
  })
  assert.deepEqual(sent(), ['-1', '-3'])
  await page.waitForSelector('.weekly-report__this')
  assert.equal(await page.isDisabled('.weekly-report__next'), false)
  assert.match(await page.textContent('[data-card="completion"]'), /0%/)
  assert.equal(await page.getAttribute('[data-card="completion"]', 'class'), 'weekly-card is-grey')
  assert.deepEqual(errors, [])
  await page.close()
})

test('the statistics page shows the three counts and its buttons reach the queue and the series', async () => {
  seed(h.service, {
    seriesList: [series('s1', '英语')],
    items: [item('a', 's1', reviewing(0)), item('b', 's1', reviewing(-2)), item('c', 's1', reviewing(5))],
  })
  const { page, errors } = await openLearning(h, '/learning/reviewStatistics')
  await waitUntil(async () => (await page.textContent('[data-figure="pending"]')).includes('2'), {
    message: 'never showed 2 pending',
  })
  assert.match(await page.textContent('[data-figure="overdue"]'), /1\s*逾期未复习/)
  assert.match(await page.textContent('[data-figure="today"]'), /1\s*今日到期/)
  await page.click('.review-statistics__queue')
  await waitUntil(() => addressOf(page) === '/learning/learningReview')
  await page.waitForSelector('[data-progress]')
  await page.goto(`${h.service.url}/index.html#/learning/reviewStatistics`)
  await page.click('.review-statistics__series')
  await waitUntil(() => addressOf(page) === '/learning/learningSeries')
  await page.waitForSelector('.learning-series-card')
  assert.deepEqual(errors, [])
  await page.close()
})

test('a star on the series page puts the item in "全部" and "未分组"; moving it into a new group "英语" changes the counts', async () => {
  seed(h.service, { seriesList: [series('s1', '语法')], items: [item('a', 's1'), item('b', 's1')] })
  const { page, errors, toasts } = await openLearning(h, '/learning/learningSeriesDetail?id=s1')
  await page.waitForSelector('.learning-item-card[data-id="a"] .favorite-star')
  await page.click('.learning-item-card[data-id="a"] .favorite-star')
  await page.waitForSelector('.learning-item-card[data-id="a"] .favorite-star[data-favorited="yes"]')
  assert.equal(addressOf(page), '/learning/learningSeriesDetail?id=s1') // the click did not open the item

  await page.goto(`${h.service.url}/index.html#/learning/favorite`)
  await page.waitForSelector('.favorite-card')
  const counts = () =>
    page.locator('.favorite-side').evaluateAll((rows) => rows.map((r) => r.innerText.replace(/\s+/g, ' ').trim()))
  assert.deepEqual(await counts(), ['全部 1', '未分组 1'])
  assert.match(await page.textContent('.favorite-card'), /项目 a[\s\S]*语法[\s\S]*待学习/)

  await page.click('.learning-favorite__groups')
  await page.fill('.favorite-groups__name input', '英语')
  await page.click('.favorite-groups__create')
  await page.waitForSelector('.favorite-group-row')
  await page.click('.favorite-groups .el-dialog__footer .el-button')
  await waitUntil(async () => (await counts()).join('|') === '全部 1|未分组 1|英语 0')

  await page.click('.favorite-card__group')
  await page.click('.el-select-dropdown__item:visible:has-text("英语")')
  await waitUntil(async () => (await counts()).join('|') === '全部 1|未分组 0|英语 1', {
    message: 'counts never followed the move',
  })
  const [move] = requestsTo(h.service, 'PUT', '/learning/learningFavorite/moveGroup')
  assert.equal(move.body.ids.length, 1)
  assert.ok(move.body.groupId)

  // unstarring asks first
  await page.click('.favorite-card__unstar')
  await page.click('.el-message-box .el-button--primary')
  await page.waitForSelector('.learning-favorite .el-empty')
  assert.deepEqual(await counts(), ['全部 0', '未分组 0', '英语 0'])
  assert.deepEqual(await toasts.texts('error'), [])
  assert.deepEqual(errors, [])
  await page.close()
})

test('moving the first group down sends both ids in the new order; deleting a group sends its favourites to "未分组"', async () => {
  seed(h.service, { seriesList: [series('s1', '语法')], items: [item('a', 's1')] })
  h.service.store.seed('/learning/learningFavoriteGroup/', [
    { id: 'g1', name: '重点', sortNo: 1 },
    { id: 'g2', name: '复盘', sortNo: 2 },
  ])
  h.service.store.seed('/learning/learningFavorite/', [
    { id: 'f1', itemId: 'a', groupId: 'g1', remark: '' },
    { id: 'f2', itemId: 'gone', groupId: '', remark: '' },
  ])
  const { page, errors } = await openLearning(h, '/learning/favorite')
  await page.waitForSelector('.favorite-card[data-id="f2"]')
  assert.match(await page.textContent('.favorite-card[data-id="f2"]'), /（项目已删除）/)
  await page.click('.favorite-card[data-id="f2"]')
  assert.equal(addressOf(page), '/learning/favorite')

  await page.click('.learning-favorite__groups')
  await page.waitForSelector('.favorite-group-row[data-id="g1"]')
  assert.equal(await page.isDisabled('.favorite-group-row[data-id="g1"] .favorite-group-row__up'), true)
  await page.click('.favorite-group-row[data-id="g1"] .favorite-group-row__down')
  await waitUntil(() => requestsTo(h.service, 'PUT', '/learning/learningFavoriteGroup/sort').length === 1)
  assert.deepEqual(requestsTo(h.service, 'PUT', '/learning/learningFavoriteGroup/sort')[0].body, {
    sortIds: ['g2', 'g1'],
  })
  const rows = await page.locator('.favorite-group-row').evaluateAll((r) => r.map((x) => x.dataset.id))
  assert.deepEqual(rows, ['g2', 'g1'])
  // the side list behind the dialog follows at once, without reloading the groups
  const side = async () =>
    (await page.locator('.favorite-side').allInnerTexts()).map((t) => t.replace(/\s+/g, ' ').trim()).join('|')
  await waitUntil(async () => (await side()) === '全部 2|未分组 1|复盘 0|重点 1', {
    message: 'the side list kept the old order',
  })
  assert.equal(requestsTo(h.service, 'GET', '/learning/learningFavoriteGroup/list').length, 1)

  await page.click('.favorite-group-row[data-id="g1"] .favorite-group-row__delete')
  await page.waitForSelector('.el-message-box:has-text("删除分组「重点」后，组内收藏将移至未分组，确认删除？")')
  await page.click('.el-message-box .el-button--primary')
  await waitUntil(
    async () =>
      (await page.locator('.favorite-side').allInnerTexts()).map((t) => t.replace(/\s+/g, ' ').trim()).join('|') ===
      '全部 2|未分组 2|复盘 0',
  )
  assert.deepEqual(errors, [])
  await page.close()
})
