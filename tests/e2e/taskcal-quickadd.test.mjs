// The task calendar's header: the quick-add row (one line, a pasted batch) refreshes the calendar,
// and the header packs into its compact layout in narrow windows.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { openAt, requestsOf } from '../lib/calendar-pages.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const h = useHarness()
beforeEach(() => {
  h.service.reset()
  h.service.store.seed('/personaltask/task/', [
    {
      id: 't1',
      name: '写周报',
      status: 'TO_DO',
      startTime: '2026-10-07 10:00:00',
      endTime: '2026-10-07 11:00:00',
      ownerId: 'u-demo',
    },
  ])
})

// Wednesday 7 October 2026, 09:00 in Shanghai
const NOW = '2026-10-07T09:00:00+08:00'
const eventEl = (page, title) => page.locator('.task-calendar .fc-event', { hasText: title })
const scopeCalls = () => requestsOf(h, 'GET', '/pro/personaltask/task/listWithScope').length

async function openCalendar(size) {
  const opened = await openAt(h, '#/personaltask/listByCalendar', NOW, size)
  await eventEl(opened.page, '写周报').waitFor()
  return opened
}

test('a quick-added line lands on the calendar, and a pasted batch is created from its dialog', async () => {
  const { page, errors } = await openCalendar()
  const input = page.locator('.task-calendar__quick-add .quick-add__input input')
  await input.fill('明天下午3点开会')
  await input.press('Enter')
  await waitUntil(() => h.service.requests('/pro/voicetask/quickAdd').length === 1, { message: 'no quick add' })
  // the calendar asks again and shows the new task on Thursday afternoon
  const meeting = eventEl(page, '开会')
  await meeting.waitFor()
  assert.equal(await meeting.evaluate((el) => el.closest('.fc-timegrid-col')?.dataset.date), '2026-10-08')

  const before = scopeCalls()
  await input.click()
  await page.evaluate(() => {
    const data = new DataTransfer()
    data.setData('text/plain', '后天上午10点整理书架\n周五下午4点跑步\n')
    document
      .querySelector('.task-calendar__quick-add .quick-add__input input')
      .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }))
  })
  const dialog = page.locator('[data-dialog="quick-add-batch"]')
  await waitUntil(async () => (await dialog.locator('[data-batch-row]').count()) === 2, { message: 'no batch rows' })
  await dialog.locator('[data-action="create"]').click()
  await waitUntil(() => h.service.requests('/pro/voicetask/quickAdd/batch').length === 1, { message: 'no batch sent' })
  assert.deepEqual(h.service.requests('/pro/voicetask/quickAdd/batch')[0].body, {
    lines: ['后天上午10点整理书架', '周五下午4点跑步'],
  })
  await dialog.waitFor({ state: 'hidden' })
  await waitUntil(() => scopeCalls() > before, { message: 'the calendar was not refreshed' })
  await eventEl(page, '整理书架').waitFor()
  await eventEl(page, '跑步').waitFor()
  assert.deepEqual(errors, [])
  await page.close()
})

test('the header packs into the compact layout below 1000 px', async () => {
  for (const [width, compact] of [
    [1440, false],
    [900, true],
  ]) {
    const { page, errors } = await openCalendar({ width, height: 900 })
    const header = page.locator('.task-calendar__header')
    await waitUntil(
      async () => (await header.getAttribute('class')).includes('task-calendar__header--compact') === compact,
      { message: `compact should be ${compact} at ${width} px` },
    )
    // compact: the quick-add row sits under the toolbar; wide: beside it
    const toolbar = await page.locator('.task-calendar__toolbar').boundingBox()
    const quick = await page.locator('.task-calendar__quick-add').boundingBox()
    assert.equal(quick.y >= toolbar.y + toolbar.height, compact)
    assert.deepEqual(errors, [])
    await page.close()
  }
})
