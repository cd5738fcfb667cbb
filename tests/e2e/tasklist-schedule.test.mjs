// The schedule panel on a fixed Wednesday against the stand-in: a day range saved all day and read
// back, a timed day with its time lists (an end before the start refused, an expired task reopened),
// and the ways out (unchanged, clear, Escape, a click outside).
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { waitUntil } from '../lib/harness.mjs'
import { useHarness } from '../lib/suite.mjs'

const NOW = '2026-12-16 10:00:00' // Wednesday
const TASKS = [
  { id: 'p1', name: '没排期', status: 'PENDING' },
  { id: 'x1', name: '过期了', status: 'EXPIRED', startTime: '2026-12-10 09:00:00', endTime: '2026-12-10 10:00:00' },
  { id: 'a1', name: '三天全天', status: 'TO_DO', startTime: '2026-12-21 00:00:00', endTime: '2026-12-24 00:00:00' },
]
const h = useHarness({ resetEach: true, fixture: { name: 'schedule', at: '/__fixtures/schedule/' } })

async function openPanel(task) {
  const { page, user, errors } = await h.newPage({ signedIn: true, clock: NOW })
  h.service.seedTasks(user, TASKS)
  await page.setViewportSize({ width: 1200, height: 900 })
  await page.goto(`${h.service.url}/__fixtures/schedule/index.html`)
  await page.waitForSelector('body[data-ready="1"]')
  await page.evaluate((t) => window.__openSchedule(t), task)
  const panel = page.getByRole('dialog', { name: '设置起止时间' })
  await panel.waitFor()
  await waitUntil(() => h.service.calls('GET', `/pro/personaltask/task/${task.id}*`).length > 0, {
    message: 'the panel did not fetch its task',
  })
  return { page, errors, panel }
}
const state = (page) => page.evaluate(() => JSON.parse(JSON.stringify(window.__schedule)))
const puts = (id) =>
  h.service.calls('PUT', `/pro/personaltask/task/${id}/*`).map((r) => [r.path.split('/').at(-1), r.query])
const summary = (panel) => panel.locator('.schedule-panel__summary').textContent()

test('two clicked days saved all day end at the next midnight, and read back as the same days', async () => {
  const { page, panel, errors } = await openPanel({ id: 'p1', status: 'PENDING', startTime: '', endTime: '' })
  assert.equal(await summary(panel), '2026-12-16 · 09:00 - 18:00')
  assert.equal(await panel.locator('.schedule-panel__month-title').textContent(), '2026年12月')
  const box = await panel.boundingBox()
  assert.deepEqual([box.x, box.width], [(await page.getByRole('button', { name: '锚点' }).boundingBox()).x + 12, 360])

  await panel.getByRole('button', { name: '2026年12月18日' }).click()
  await panel.locator('text=再点另一天可改为跨天区间；点同一天保持当天').waitFor()
  await panel.getByRole('button', { name: '2026年12月20日' }).click()
  await panel.locator('text=点选一天即设为当天；点另一天则改为跨天区间').waitFor()
  await panel.getByRole('group', { name: '时间模式' }).getByRole('button', { name: '全天' }).click()
  await panel.locator('text=按整天安排，日历中显示为全天').waitFor()
  assert.equal(await summary(panel), '2026-12-18 → 2026-12-20 · 全天')
  assert.deepEqual(
    await panel.locator('.schedule-panel__day.is-between').evaluateAll((els) => els.map((e) => e.dataset.day)),
    ['2026-12-19'],
  )
  await panel.getByRole('button', { name: '确定' }).click()
  await waitUntil(async () => (await state(page)).saved.length === 1, { message: 'not saved' })
  assert.deepEqual(puts('p1'), [['assign', { startTime: '2026-12-18 00:00:00', endTime: '2026-12-21 00:00:00' }]])

  // reopened with the stale copy, the panel reads the service's record
  await page.evaluate(() => window.__openSchedule({ id: 'p1', startTime: '', endTime: '' }))
  await waitUntil(async () => (await summary(panel)) === '2026-12-18 → 2026-12-20 · 全天', { message: 'not read back' })
  assert.deepEqual(errors, [])
})

test('a timed day from the time lists: an end before the start is refused, an expired task reopens', async () => {
  const { page, panel } = await openPanel({
    id: 'x1',
    status: 'EXPIRED',
    startTime: '2026-12-10 09:00:00',
    endTime: '2026-12-10 10:00:00',
  })
  assert.equal(await summary(panel), '2026-12-10 · 09:00 - 10:00')
  await panel.getByRole('group', { name: '快捷日期' }).getByRole('button', { name: '今天' }).click()
  assert.equal(await summary(panel), '2026-12-16 · 09:00 - 10:00')

  await panel.getByRole('button', { name: '选择时间，当前10:00' }).click()
  const list = page.locator('[data-schedule-time-list]')
  await list.waitFor()
  assert.equal(await list.locator('[role="option"]').count(), 48)
  assert.equal(await list.evaluate((el) => el.scrollTop), 20 * 36 - 4) // 10:00 at the top
  await list.getByRole('option', { name: '08:00' }).click()
  await list.waitFor({ state: 'detached' })
  await panel.getByRole('alert').filter({ hasText: '结束时间不能早于开始时间' }).waitFor()
  assert.equal(await panel.getByRole('button', { name: '确定' }).isDisabled(), true)

  await panel.getByRole('button', { name: '选择时间，当前08:00' }).click()
  await list.getByRole('option', { name: '18:30' }).click()
  assert.equal(await summary(panel), '2026-12-16 · 09:00 - 18:30')
  await panel.getByRole('button', { name: '确定' }).click()
  await waitUntil(async () => (await state(page)).saved[0] === 'x1', { message: 'not saved' })
  assert.deepEqual(puts('x1'), [
    ['changeTime', { startTime: '2026-12-16 09:00:00', endTime: '2026-12-16 18:30:00' }],
    ['changeStatus', { status: 'TO_DO' }],
  ])
})

test('unchanged sends nothing, "清除" empties both times, Escape and a click outside close', async () => {
  const { page, panel } = await openPanel({
    id: 'a1',
    status: 'TO_DO',
    startTime: '2026-12-21 00:00:00',
    endTime: '2026-12-24 00:00:00',
  })
  assert.equal(await summary(panel), '2026-12-21 → 2026-12-23 · 全天')
  await panel.getByRole('button', { name: '确定' }).click()
  await waitUntil(async () => (await state(page)).saved.length === 1, { message: 'no saved event' })
  assert.deepEqual(puts('a1'), [])

  await page.evaluate(() =>
    window.__openSchedule({ id: 'a1', startTime: '2026-12-21 00:00:00', endTime: '2026-12-24 00:00:00' }),
  )
  await panel.getByRole('button', { name: '清除' }).click()
  await waitUntil(async () => (await state(page)).saved.length === 2, { message: 'clear not reported' })
  assert.deepEqual(puts('a1'), [['assign', { startTime: '', endTime: '' }]])

  await page.evaluate(() => window.__openSchedule({ id: 'a1', startTime: '', endTime: '' }))
  await panel.waitFor()
  await page.keyboard.press('Escape')
  await waitUntil(async () => (await state(page)).closed === 1, { message: 'Escape did not close' })
  await page.evaluate(() => window.__openSchedule({ id: 'a1', startTime: '', endTime: '' }))
  await panel.waitFor()
  await page.locator('[data-outside]').click()
  await waitUntil(async () => (await state(page)).closed === 2, { message: 'a click outside did not close' })
  assert.equal(await panel.count(), 0)
})

test('on the task list the pane\'s "安排" row opens the panel; a saved day moves the row and keeps the selection', async () => {
  const { page, user, errors } = await h.newPage({ signedIn: true, clock: NOW })
  h.service.seedTasks(user, [
    { id: 'w1', name: '评审会', status: 'TO_DO', startTime: '2026-12-16 14:00:00', endTime: '2026-12-16 15:30:00' },
  ])
  await page.setViewportSize({ width: 1440, height: 900 })
  await page.goto(`${h.service.url}/index.html#/taskList`)
  await page.locator('.task-group[data-group="date:2026-12-16"] .task-row[data-task-id="w1"] .task-row__name').click()
  const pane = page.getByRole('complementary', { name: '任务详情' })
  await pane.getByRole('button', { name: /^时间设置：/ }).click()
  await pane.getByRole('button', { name: '安排：12/16 14:00 → 15:30' }).click()
  const panel = page.getByRole('dialog', { name: '设置起止时间' })
  await waitUntil(async () => (await panel.count()) === 1 && (await summary(panel)) === '2026-12-16 · 14:00 - 15:30', {
    message: 'panel not filled',
  })
  await panel.getByRole('group', { name: '快捷日期' }).getByRole('button', { name: '明天' }).click()
  await panel.getByRole('button', { name: '确定' }).click()
  await panel.waitFor({ state: 'detached' })
  await page.locator('.task-group[data-group="date:2026-12-17"] .task-row.is-selected[data-task-id="w1"]').waitFor()
  assert.deepEqual(puts('w1'), [['changeTime', { startTime: '2026-12-17 14:00:00', endTime: '2026-12-17 15:30:00' }]])
  await pane.getByRole('button', { name: '安排：12/17 14:00 → 15:30' }).waitFor()
  assert.deepEqual(errors, [])
})
