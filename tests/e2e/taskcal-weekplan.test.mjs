// The week plan and the status board against the stand-in service on a fixed clock.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { openAt, requestsOf, waitToast, waitToastsGone } from '../lib/calendar-pages.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const h = useHarness()
beforeEach(() => {
  h.service.reset()
  const demo = { ownerId: 'u-demo' }
  h.service.store.seed('/personaltask/task/', [
    {
      id: 'w1',
      name: '写方案',
      status: 'IN_PROGRESS',
      startTime: '2026-10-06 09:00:00',
      endTime: '2026-10-06 12:00:00',
      plannedDuration: 2,
      ...demo,
    },
    {
      id: 'w2',
      name: '读论文',
      status: 'TO_DO',
      startTime: '2026-10-08 09:00:00',
      endTime: '2026-10-08 11:00:00',
      plannedDuration: 4,
      ...demo,
    },
  ])
  h.service.store.seed('/tasklog/taskLog/', [
    { id: 'l1', taskId: 'w1', startTime: '2026-10-06 09:00:00', endTime: '2026-10-06 12:00:00', duration: 3, ...demo },
  ])
})

const NOW = '2026-10-07T09:00:00+08:00'

test('the week plan shows planned and actual totals with the rate, and saves a changed planned duration', async () => {
  const { page, errors } = await openAt(h, '#/weekPlan/index', NOW)
  await page.waitForSelector('.week-plan__table tbody tr:nth-child(2)')
  await waitUntil(async () => (await page.textContent('.week-plan__rate')).includes('50.00'))
  assert.equal((await page.textContent('.week-plan__planned')).trim(), '计划总时长: 6.00h')
  assert.equal((await page.textContent('.week-plan__actual')).trim(), '实际总时长: 3.00h')
  assert.equal((await page.textContent('.week-plan__rate')).trim(), '本周时间投入率: 50.00%')
  assert.equal((await page.textContent('.week-plan__range')).trim(), '2026.10.5 - 2026.10.11')
  const row = page.locator('.week-plan__table tbody tr', { hasText: '写方案' })
  assert.equal((await row.locator('.week-plan__bar-label').textContent()).trim(), '150%')

  // edit mode refuses to leave the week unsaved
  await page.click('.week-plan__edit')
  await page.click('.week-plan__next')
  await waitToast(page, '请先保存或取消计划用时编辑')
  assert.equal((await page.textContent('.week-plan__range')).trim(), '2026.10.5 - 2026.10.11')
  await waitToastsGone(page)

  // saving with nothing changed sends nothing
  await page.click('.week-plan__save')
  await waitToast(page, '没有需要保存的变更')
  assert.equal(requestsOf(h, 'PUT', '/pro/personaltask/task/w2/updatePlannedDuration').length, 0)
  await waitToastsGone(page)

  await page.click('.week-plan__edit')
  const input = page
    .locator('.week-plan__table tbody tr', { hasText: '读论文' })
    .locator('.week-plan__planned-input input')
  await input.fill('5.5')
  await input.press('Tab')
  assert.equal((await page.textContent('.week-plan__edit-total')).trim(), '计划总时长: 7.50h')
  await page.click('.week-plan__save')
  await waitToast(page, '已更新 1 条任务的计划用时')
  const [put] = requestsOf(h, 'PUT', '/pro/personaltask/task/w2/updatePlannedDuration')
  assert.equal(put.query.plannedDuration, '5.5')
  assert.equal(requestsOf(h, 'PUT', '/pro/personaltask/task/w1/updatePlannedDuration').length, 0)
  await waitUntil(async () => (await page.textContent('.week-plan__planned')).includes('7.50'))
  assert.deepEqual(errors, [])
  await page.close()
})

test('the board moves a task between status columns', async () => {
  const { page, errors } = await openAt(h, '#/personaltask/listByStatus', NOW)
  const card = page.locator('.status-board__column[data-status="TO_DO"] .status-card[data-id="w2"]')
  await card.waitFor()
  const target = page.locator('.status-board__column[data-status="IN_PROGRESS"] .status-board__cards')
  const from = await card.boundingBox()
  const to = await target.boundingBox()
  await page.mouse.move(from.x + from.width / 2, from.y + 10)
  await page.mouse.down()
  for (let i = 1; i <= 15; i++) {
    await page.mouse.move(
      from.x + from.width / 2 + ((to.x + to.width / 2 - from.x - from.width / 2) * i) / 15,
      from.y + 10 + ((to.y + to.height - 20 - from.y - 10) * i) / 15,
    )
  }
  await page.mouse.up()
  await waitUntil(() => requestsOf(h, 'PUT', '/pro/personaltask/task/w2/changeStatus').length === 1, {
    message: 'no changeStatus',
  })
  assert.equal(requestsOf(h, 'PUT', '/pro/personaltask/task/w2/changeStatus')[0].query.status, 'IN_PROGRESS')
  await page.locator('.status-board__column[data-status="IN_PROGRESS"] .status-card[data-id="w2"]').waitFor()
  assert.deepEqual(errors, [])
  await page.close()
})
