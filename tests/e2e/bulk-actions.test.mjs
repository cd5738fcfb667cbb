// Bulk actions over 1,500 rows. A bulk action that names its rows in the address sends them in
// requests a service reads (each under 8 KB, in the same form as one request), says once how many
// were done, and when a request fails says how many were done and leaves the rest ticked. The
// stand-in, like a real service, refuses an address it cannot read (431 above 16 KB).
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'
import { ITEM, item, openLearning, requestsTo, seed, series } from './learning-fixtures.mjs'

const h = useHarness({ resetEach: true })
const COUNT = 1500
// ids as long as the service's own (UUIDs): 1,500 of them in one address are 55 KB
const idOf = (i) => `${String(i).padStart(8, '0')}-0000-4000-8000-000000000000`
const ADDRESS_LIMIT = 8 * 1024

test('the stand-in refuses an address over 16 KB with 431 and answers one under it', async () => {
  const target = (n) =>
    `${h.service.url}/pro/learning/learningItem/${Array.from({ length: n }, (_, i) => idOf(i)).join(',')}`
  const over = await fetch(target(450), { method: 'DELETE' }) // 16.6 KB
  assert.equal(over.status, 431)
  const under = await fetch(target(150), { method: 'DELETE' }) // 5.5 KB: read, then refused for want of a session
  assert.equal(under.status, 401)
})

/** Opens a series of 1,500 items, scrolls until every one is drawn, ticks them all. */
async function tickAllOfLongSeries() {
  seed(h.service, {
    seriesList: [series('s1', '长系列')],
    items: Array.from({ length: COUNT }, (_, i) => item(idOf(i), 's1')),
  })
  const opened = await openLearning(h, '/learning/learningSeriesDetail?id=s1')
  const { page } = opened
  await page.waitForSelector('.learning-item-card')
  const cards = () => page.locator('.learning-item-card').count()
  await waitUntil(
    async () => {
      await page.locator('[data-item-list]').evaluate((list) => list.scrollTo(0, list.scrollHeight))
      return (await cards()) === COUNT
    },
    { message: 'the list never drew every item', timeout: 240000, interval: 200 },
  )
  await page.click('.learning-items__all')
  await waitUntil(async () => /已选择 1500 项/.test(await page.textContent('.learning-items__selection')))
  return opened
}

async function deleteTicked(page) {
  await page.click('.learning-items__batch-delete')
  await page.waitForSelector('.el-message-box:has-text("确认删除选中的 1500 个学习项目？")')
  await page.click('.el-message-box .el-button--primary')
}

const deletions = () => requestsTo(h.service, 'DELETE', ITEM)
const idsOf = (request) => request.path.slice(`/pro${ITEM}`.length).split(',').filter(Boolean)

test('学习系列: 批量删除 of 1,500 items goes in requests under 8 KB and says how many', async () => {
  const { page, errors, toasts } = await tickAllOfLongSeries()
  await deleteTicked(page)
  await toasts.waitFor(`已删除 ${COUNT} 项`)
  const sent = deletions()
  assert.ok(sent.length > 1, `${sent.length} request(s)`)
  for (const request of sent) assert.ok(request.path.length < ADDRESS_LIMIT, `${request.path.length} characters`)
  // every id once, in the order ticked, joined as one request joins them
  assert.deepEqual(
    sent.flatMap(idsOf),
    Array.from({ length: COUNT }, (_, i) => idOf(i)),
  )
  for (const request of sent) assert.doesNotMatch(request.path, /,$/)
  assert.equal(h.service.store.all(ITEM).length, 0)
  await page.waitForSelector('.learning-items__empty')
  // one message for the action: not the service's message after each request
  assert.deepEqual(await toasts.texts(), [`已删除 ${COUNT} 项`])
  assert.deepEqual(errors, [])
  await page.close()
})

test('学习系列: a part the service refuses says how many were deleted and why, and leaves the rest ticked', async () => {
  const { page, errors, toasts } = await tickAllOfLongSeries()
  // the request holding the 401st id (the third: ids go about 160 to a request) is refused
  h.service.fault({
    method: 'DELETE',
    path: new RegExp(`^/pro${ITEM}.*${idOf(400)}`),
    status: 400,
    body: { data: null, message: '记录不存在' },
  })
  await deleteTicked(page)
  const sent = await waitUntil(() => (deletions().length >= 3 ? deletions() : null), {
    message: 'three requests were not sent',
  })
  assert.equal(sent.length, 3, 'nothing is sent after the refused request')
  const done = idsOf(sent[0]).length + idsOf(sent[1]).length
  await toasts.waitFor(`已删除 ${done} 项，其余 ${COUNT - done} 项未删除：记录不存在`)
  assert.equal(h.service.store.all(ITEM).length, COUNT - done)
  await waitUntil(async () =>
    new RegExp(`已选择 ${COUNT - done} 项`).test(await page.textContent('.learning-items__selection')),
  )
  // one message for the action
  assert.deepEqual(
    (await toasts.texts()).filter((t) => /删除|记录不存在/.test(t)),
    [`已删除 ${done} 项，其余 ${COUNT - done} 项未删除：记录不存在`],
  )
  assert.deepEqual(errors, [])
  await page.close()
})
