// The priority quadrants, opened as a page, against the stand-in service on a fixed clock.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { openAt, requestsOf } from '../lib/calendar-pages.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const h = useHarness()
beforeEach(() => {
  h.service.reset()
  const demo = { ownerId: 'u-demo' }
  h.service.store.seed('/personaltask/task/', [
    {
      id: 'a',
      name: '明早交报告',
      priority: 'HIGH',
      status: 'TO_DO',
      startTime: '2026-10-08 06:00:00',
      endTime: '2026-10-08 08:00:00',
      ...demo,
    },
    {
      id: 'b',
      name: '学吉他',
      priority: 'MEDIUM',
      status: 'TO_DO',
      startTime: '2026-11-01 09:00:00',
      endTime: '2026-11-01 10:00:00',
      ...demo,
    },
    { id: 'c', name: '过期小事', priority: 'LOW', status: 'EXPIRED', ...demo },
    { id: 'd', name: '已完成的', priority: 'HIGH', status: 'COMPLETED', ...demo },
  ])
})

test('tasks sit in their quadrants and a drop on another quadrant changes the priority', async () => {
  const { page, errors } = await openAt(h, '#/personaltask/quadrantBoard', '2026-10-07T09:00:00+08:00')
  await page.locator('.quadrant-card[data-id="a"]').waitFor()
  const ids = (key) =>
    page.locator(`.quadrant[data-quadrant="${key}"] .quadrant-card`).evaluateAll((els) => els.map((e) => e.dataset.id))
  assert.deepEqual(await ids('q1'), ['a'])
  assert.deepEqual(await ids('q2'), ['b'])
  assert.deepEqual(await ids('q3'), ['c'])
  assert.deepEqual(await ids('q4'), [])

  const card = await page.locator('.quadrant-card[data-id="b"]').boundingBox()
  const target = await page.locator('.quadrant[data-quadrant="q4"] .quadrant__cards').boundingBox()
  await page.mouse.move(card.x + card.width / 2, card.y + card.height / 2)
  await page.mouse.down()
  for (let i = 1; i <= 15; i++) {
    await page.mouse.move(
      card.x + card.width / 2 + ((target.x + target.width / 2 - card.x - card.width / 2) * i) / 15,
      card.y + card.height / 2 + ((target.y + 20 - card.y - card.height / 2) * i) / 15,
    )
  }
  await page.mouse.up()
  await waitUntil(() => requestsOf(h, 'PUT', '/pro/personaltask/task/b/priority').length === 1, {
    message: 'no priority change',
  })
  assert.equal(requestsOf(h, 'PUT', '/pro/personaltask/task/b/priority')[0].query.priority, 'LOW')
  await waitUntil(async () => (await ids('q4')).includes('b'))
  assert.deepEqual(errors, [])
  await page.close()
})
