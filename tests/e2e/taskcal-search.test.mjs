// Searching tasks from the task calendar: the task list's search dialog, and a chosen task shown
// where it lies (its start day) with its form open.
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
      id: 't1',
      name: '写周报',
      status: 'TO_DO',
      startTime: '2026-10-07 10:00:00',
      endTime: '2026-10-07 11:00:00',
      ...demo,
    },
    {
      id: 't5',
      name: '年度总结',
      code: 'ZJ-1',
      status: 'TO_DO',
      startTime: '2026-11-18 14:00:00',
      endTime: '2026-11-18 15:30:00',
      ...demo,
    },
    { id: 't6', name: '总结读书笔记', status: 'PENDING', startTime: '', endTime: '', ...demo },
  ])
})

const NOW = '2026-10-07T09:00:00+08:00'

async function openCalendar() {
  const opened = await openAt(h, '#/personaltask/listByCalendar', NOW)
  await opened.page.locator('.task-calendar .fc-timegrid-event', { hasText: '写周报' }).waitFor()
  return opened
}

/** Opens the dialog from the toolbar, searches `keyword` (Enter searches at once) and answers the result rows. */
async function search(page, keyword) {
  await page.locator('.task-calendar__toolbar .el-button', { hasText: '搜索任务' }).click()
  const dialog = page.locator('.el-dialog', { has: page.locator('.el-dialog__title', { hasText: '搜索任务' }) })
  await dialog.waitFor()
  const input = dialog.locator('input[placeholder="搜索任务名称或编码"]')
  await waitUntil(() => input.evaluate((el) => el === document.activeElement), { message: 'input not focused' })
  await input.fill(keyword)
  await input.press('Enter')
  await waitUntil(() => requestsOf(h, 'GET', '/pro/personaltask/task/search').some((r) => r.query.keyword === keyword))
  const rows = dialog.locator('.task-search__result')
  await rows.first().waitFor()
  return { dialog, rows }
}

const modifyShows = (page, name) =>
  page.evaluate(
    (want) =>
      [...document.querySelectorAll('.task-modify-dialog input, .task-modify-dialog textarea')].some(
        (el) => el.value === want,
      ),
    name,
  )

test('a found task in another week: the calendar goes to its day, shows it and opens its form', async () => {
  const { page, errors } = await openCalendar()
  const { dialog, rows } = await search(page, '总结')
  assert.deepEqual(
    (await rows.locator('.task-search__name').allTextContents()).sort(),
    ['年度总结', '总结读书笔记'].sort(),
  )
  const found = rows.filter({ hasText: '年度总结' })
  assert.match(await found.textContent(), /2026-11-18 14:00/)
  assert.match(await rows.filter({ hasText: '总结读书笔记' }).textContent(), /未安排/)
  const scopesBefore = requestsOf(h, 'GET', '/pro/personaltask/task/listWithScope').length

  await found.click()
  await dialog.waitFor({ state: 'hidden' })
  // the week of 18 November is requested and drawn, with the task in its column
  await waitUntil(() => requestsOf(h, 'GET', '/pro/personaltask/task/listWithScope').length > scopesBefore)
  const scope = requestsOf(h, 'GET', '/pro/personaltask/task/listWithScope').at(-1)
  assert.deepEqual([scope.query.startTime, scope.query.endTime], ['2026-11-16 00:00:00', '2026-11-23 00:00:00'])
  const shown = page.locator('td.fc-timegrid-col[data-date="2026-11-18"] .fc-timegrid-event', { hasText: '年度总结' })
  await shown.waitFor()
  assert.match(await shown.textContent(), /14:00 - 15:30/)
  // and its form opens on it
  await page.locator('.task-modify-dialog').waitFor()
  await waitUntil(() => modifyShows(page, '年度总结'), { message: 'modify form not filled with the found task' })
  assert.ok(h.service.calls('GET', '/pro/personaltask/task/t5*').length > 0)
  assert.deepEqual(errors, [])
  await page.close()
})

test('a found task without a start only opens its form; the calendar stays on its week', async () => {
  const { page, errors } = await openCalendar()
  const { rows } = await search(page, '读书')
  assert.equal(await rows.count(), 1)
  const scopesBefore = requestsOf(h, 'GET', '/pro/personaltask/task/listWithScope').length
  await rows.first().click()
  await page.locator('.task-modify-dialog').waitFor()
  await waitUntil(() => modifyShows(page, '总结读书笔记'), { message: 'modify form not filled with the found task' })
  assert.equal(await page.locator('.fc-col-header-cell[data-date="2026-10-07"]').count(), 1)
  assert.equal(requestsOf(h, 'GET', '/pro/personaltask/task/listWithScope').length, scopesBefore)
  assert.deepEqual(errors, [])
  await page.close()
})
