// "记录用时" on the task calendar's context menu and on the board's card menu opens the time-log
// add form linked to that task; saving writes one time log carrying the task.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { openAt, requestsOf } from '../lib/calendar-pages.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const h = useHarness()
beforeEach(() => {
  h.service.reset()
  const demo = { ownerId: 'u-demo' }
  h.service.store.seed('/mconfig/taskCategory/', [{ id: 'c1', name: '工作', ...demo }])
  h.service.store.seed('/personaltask/task/', [
    {
      id: 't1',
      name: '写周报',
      category: 'c1',
      status: 'TO_DO',
      startTime: '2026-10-07 10:00:00',
      endTime: '2026-10-07 11:00:00',
      ...demo,
    },
  ])
})

const NOW = '2026-10-07T09:00:00+08:00'
const form = (page) => page.locator('.task-log-form--add')

// The form opens for the task, with its category and the half hour ending a minute ago; saving
// sends that log.
async function saveLogFor(page, taskId) {
  await form(page).locator('.task-log-form__save').waitFor()
  await waitUntil(async () => (await page.inputValue('.task-log-form__start input')) !== '')
  // the page clock runs on from 09:00:00, so the seconds are those of the moment the form opened
  const start = await page.inputValue('.task-log-form__start input')
  const end = await page.inputValue('.task-log-form__end input')
  assert.match(start, /^2026-10-07 08:29:\d\d$/)
  assert.equal(end, `2026-10-07 08:59:${start.slice(-2)}`)
  await form(page).locator('.task-log-form__save').click()
  await waitUntil(() => requestsOf(h, 'POST', '/pro/tasklog/taskLog/').length === 1, { message: 'no time log saved' })
  const { body } = requestsOf(h, 'POST', '/pro/tasklog/taskLog/')[0]
  assert.deepEqual(
    { taskId: body.taskId, category: body.category, start: body.startTime, end: body.endTime },
    { taskId, category: 'c1', start, end },
  )
  await form(page).waitFor({ state: 'hidden' })
}

test('the calendar context menu logs time for the task', async () => {
  const { page, errors } = await openAt(h, '#/personaltask/listByCalendar', NOW)
  const event = page.locator('.task-calendar .fc-timegrid-event', { hasText: '写周报' })
  await event.waitFor()
  await event.click({ button: 'right' })
  await page.locator('.task-calendar__menu [data-action="log"]').click()
  await saveLogFor(page, 't1')
  assert.deepEqual(errors, [])
  await page.close()
})

test('the board card menu logs time for the task', async () => {
  const { page, errors } = await openAt(h, '#/personaltask/listByStatus', NOW)
  const card = page.locator('.status-card[data-id="t1"]')
  await card.waitFor()
  await card.locator('.status-card__more').click()
  await page.locator('.el-dropdown-menu__item:visible', { hasText: '记录用时' }).click()
  await saveLogFor(page, 't1')
  assert.deepEqual(errors, [])
  await page.close()
})
