// The task calendar against the stand-in service on a fixed clock with a seeded week.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { openAt, requestsOf, waitToastsGone } from '../lib/calendar-pages.mjs'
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
      plannedDuration: 1,
      ...demo,
    },
    {
      id: 't2',
      name: '搬家准备',
      status: 'TO_DO',
      startTime: '2026-10-08 14:00:00',
      endTime: '2026-10-08 15:00:00',
      ...demo,
    },
    {
      id: 't3',
      name: '打包书',
      status: 'TO_DO',
      parentId: 't2',
      startTime: '2026-10-09 16:00:00',
      endTime: '2026-10-09 16:30:00',
      ...demo,
    },
    { id: 't4', name: '买胶带', status: 'PENDING', startTime: '', endTime: '', ...demo },
  ])
  h.service.store.seed('/system/holiday/', [
    { id: 'h1', holidayDate: '2026-10-05', dayType: 'HOLIDAY', name: '国庆节' },
    { id: 'h2', holidayDate: '2026-10-10', dayType: 'WORKDAY', name: '国庆调休' },
  ])
  h.service.store.seed('/anniversary/anniversary/', [
    {
      id: 'a1',
      name: '结婚纪念日',
      category: 'WEDDING',
      dateType: 'SOLAR',
      repeatType: 'YEARLY',
      status: 'ACTIVE',
      targetDate: '2016-10-06',
    },
  ])
})

const NOW = '2026-10-07T09:00:00+08:00'
const eventEl = (page, title) => page.locator('.task-calendar .fc-timegrid-event', { hasText: title })

async function openCalendar() {
  const opened = await openAt(h, '#/personaltask/listByCalendar', NOW)
  await eventEl(opened.page, '写周报').waitFor()
  return opened
}

test('the week asks for its range and its holidays, and marks 休 and 班 with lunar labels', async () => {
  const { page, errors } = await openCalendar()
  const scope = requestsOf(h, 'GET', '/pro/personaltask/task/listWithScope').at(-1)
  assert.equal(scope.query.startTime, '2026-10-05 00:00:00')
  assert.equal(scope.query.endTime, '2026-10-12 00:00:00')
  await waitUntil(async () => (await page.locator('.fc-col-header-cell .calendar-holiday-badge').count()) === 2)
  const holiday = requestsOf(h, 'GET', '/pro/system/holiday/calendar').at(-1)
  assert.deepEqual([holiday.query.start, holiday.query.end], ['2026-10-05', '2026-10-11'])
  const heading = (date) => page.locator(`.fc-col-header-cell[data-date="${date}"]`)
  assert.equal(await heading('2026-10-05').locator('.calendar-holiday-badge--rest').textContent(), '休')
  assert.equal(await heading('2026-10-10').locator('.calendar-holiday-badge--work').textContent(), '班')
  assert.match(await heading('2026-10-05').getAttribute('class'), /calendar-holiday-rest/)
  assert.match(await heading('2026-10-11').getAttribute('class'), /calendar-holiday-rest/)
  // 2026-10-06 is 八月廿六
  assert.equal(await heading('2026-10-06').locator('.task-calendar-lunar').textContent(), '(廿六)')
  // each range's holidays are asked for once: back on the first week after the next one, its
  // marks come without asking again
  const asked = (start) => requestsOf(h, 'GET', '/pro/system/holiday/calendar').filter((r) => r.query.start === start)
  await page.click('.task-calendar .fc-next-button')
  await waitUntil(() => asked('2026-10-12').length === 1, { message: "waiting for the next week's holidays" })
  await page.click('.task-calendar .fc-prev-button')
  await waitUntil(async () => (await page.locator('.fc-col-header-cell .calendar-holiday-badge').count()) === 2, {
    message: 'waiting for the marks again',
  })
  assert.deepEqual([asked('2026-10-05').length, asked('2026-10-12').length], [1, 1])
  // the anniversary sits in the all-day row with its prefix; clicking it opens the anniversary page
  const anniversary = page.locator('.fc-daygrid-event.anniversary-event')
  await anniversary.waitFor()
  assert.equal((await anniversary.textContent()).trim(), '【纪念日】结婚纪念日')
  await anniversary.click()
  await page.waitForSelector('.anniversary-detail__name')
  assert.match(decodeURIComponent(page.url()), /#\/anniversary\/anniversary\?anniversaryId=a1/)
  assert.equal(await page.textContent('.anniversary-detail__name'), '结婚纪念日')
  assert.deepEqual(errors, [])
  await page.close()
})

test('the context menu completes a task, and deleting a task with children asks first', async () => {
  const { page, errors } = await openCalendar()
  await eventEl(page, '写周报').click({ button: 'right' })
  await page.locator('.task-calendar__menu [data-action="complete"]').click()
  await waitUntil(() => requestsOf(h, 'PUT', '/pro/personaltask/task/t1/changeStatus').length === 1)
  assert.equal(requestsOf(h, 'PUT', '/pro/personaltask/task/t1/changeStatus')[0].query.status, 'COMPLETED')

  await eventEl(page, '搬家准备').click({ button: 'right' })
  await page.locator('.task-calendar__menu [data-action="delete"]').click()
  const box = page.locator('.el-message-box')
  await box.waitFor()
  assert.match(await box.textContent(), /此操作将移除任务及其所有子任务, 是否继续\?/)
  assert.equal(h.service.calls('DELETE', '/pro/personaltask/task/t2*').length, 0)
  await box.locator('.el-button--primary').click()
  await waitUntil(() => h.service.calls('DELETE', '/pro/personaltask/task/t2*').length > 0)
  // the child goes with its task
  await waitUntil(
    async () => (await eventEl(page, '搬家准备').count()) === 0 && (await eventEl(page, '打包书').count()) === 0,
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test('a chip dropped from the collection box on a slot is assigned 30 minutes; a resize changes the time', async () => {
  const { page, errors } = await openCalendar()
  await page.click('.task-calendar__toggle-box')
  const chip = page.locator('.collection-box .task-chip', { hasText: '买胶带' })
  await chip.waitFor()
  await waitToastsGone(page)

  // drop onto Thursday 10:00
  const column = await page.locator('td.fc-timegrid-col[data-date="2026-10-08"]').boundingBox()
  const slot = await page.locator('td.fc-timegrid-slot-lane[data-time="10:00:00"]').boundingBox()
  const from = await chip.boundingBox()
  await page.mouse.move(from.x + 20, from.y + from.height / 2)
  await page.mouse.down()
  const to = { x: column.x + column.width / 2, y: slot.y + slot.height / 2 }
  for (let i = 1; i <= 12; i++) {
    await page.mouse.move(from.x + 20 + ((to.x - from.x - 20) * i) / 12, from.y + ((to.y - from.y) * i) / 12)
  }
  await page.mouse.up()
  await waitUntil(() => requestsOf(h, 'PUT', '/pro/personaltask/task/t4/assign').length === 1, { message: 'no assign' })
  const assign = requestsOf(h, 'PUT', '/pro/personaltask/task/t4/assign')[0]
  assert.deepEqual([assign.query.startTime, assign.query.endTime], ['2026-10-08 10:00:00', '2026-10-08 10:30:00'])

  // stretch 写周报 (10:00-11:00) by one half-hour slot
  // The drop reloads the week: the event is drawn afresh, so it is hovered until its handle shows.
  const grip = await waitUntil(
    async () => {
      const box = await eventEl(page, '写周报').boundingBox()
      if (!box) return null
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2)
      return eventEl(page, '写周报').locator('.fc-event-resizer-end').boundingBox()
    },
    { message: 'the resize handle of 写周报' },
  )
  await page.mouse.move(grip.x + grip.width / 2, grip.y + grip.height / 2)
  await page.mouse.down()
  for (let i = 1; i <= 6; i++)
    await page.mouse.move(grip.x + grip.width / 2, grip.y + grip.height / 2 + (slot.height * i) / 6)
  await page.mouse.up()
  await waitUntil(() => requestsOf(h, 'PUT', '/pro/personaltask/task/t1/changeTime').length === 1, {
    message: 'no changeTime',
  })
  const change = requestsOf(h, 'PUT', '/pro/personaltask/task/t1/changeTime')[0]
  assert.deepEqual([change.query.startTime, change.query.endTime], ['2026-10-07 10:00:00', '2026-10-07 11:30:00'])
  assert.deepEqual(errors, [])
  await page.close()
})

test('task events are drawn in the primary colour with white text and gray once completed, in the week, month and list views', async () => {
  const { page, errors } = await openCalendar()
  const primary = await page.evaluate(() => {
    const probe = document.createElement('div')
    probe.style.backgroundColor = 'var(--el-color-primary)'
    document.body.appendChild(probe)
    const colour = getComputedStyle(probe).backgroundColor
    probe.remove()
    return colour
  })
  const GRAY = 'rgb(128, 128, 128)'
  const WHITE = 'rgb(255, 255, 255)'
  const colours = (locator) =>
    locator.evaluate((el) => {
      const main = el.querySelector('.fc-event-main')
      const dot = el.querySelector('.fc-daygrid-event-dot, .fc-list-event-dot')
      const style = getComputedStyle(el)
      return {
        background: style.backgroundColor,
        border: style.borderTopColor,
        text: main ? getComputedStyle(main).color : null,
        dot: dot ? getComputedStyle(dot).borderTopColor : null,
      }
    })
  assert.deepEqual(await colours(eventEl(page, '写周报')), {
    background: primary,
    border: primary,
    text: WHITE,
    dot: null,
  })

  // completing it from the menu turns it gray at once
  await eventEl(page, '写周报').click({ button: 'right' })
  await page.locator('.task-calendar__menu [data-action="complete"]').click()
  await waitUntil(async () => (await colours(eventEl(page, '写周报'))).background === GRAY, {
    message: 'the completed task is not gray',
  })
  assert.deepEqual(await colours(eventEl(page, '写周报')), { background: GRAY, border: GRAY, text: WHITE, dot: null })

  // timed tasks are dots in the month and list views, in the same colours
  await page.click('.fc-dayGridMonth-button')
  const monthEvent = (title) => page.locator('.task-calendar .fc-daygrid-event', { hasText: title })
  await monthEvent('搬家准备').waitFor()
  assert.equal((await colours(monthEvent('搬家准备'))).dot, primary)
  assert.equal((await colours(monthEvent('写周报'))).dot, GRAY)
  await page.click('.fc-listWeek-button')
  const listEvent = (title) => page.locator('.task-calendar .fc-list-event', { hasText: title })
  await listEvent('搬家准备').waitFor()
  assert.equal((await colours(listEvent('搬家准备'))).dot, primary)
  assert.equal((await colours(listEvent('写周报'))).dot, GRAY)
  assert.deepEqual(errors, [])
  await page.close()
})

test('in the month view each lunar label sits under its day number, clear of the week number', async () => {
  const { page, errors } = await openCalendar()
  // the narrowest window the program opens on a 1280 x 800 screen
  await page.setViewportSize({ width: 1200, height: 800 })
  await page.click('.fc-dayGridMonth-button')
  const cell = page.locator('.fc-daygrid-day[data-date="2026-10-05"]')
  await cell.locator('.calendar-holiday-badge--rest').waitFor()
  // 2026-10-05 is 八月廿五, the first column of its week
  assert.equal(await cell.locator('.task-calendar-lunar').textContent(), '(廿五)')
  const box = (selector) => cell.locator(selector).boundingBox()
  const [week, number, lunar, badge] = await Promise.all(
    ['.fc-daygrid-week-number', '.fc-daygrid-day-number', '.task-calendar-lunar', '.calendar-holiday-badge'].map(box),
  )
  const apart = (a, b) => a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y
  for (const [name, under] of Object.entries({ lunar, badge })) {
    assert.ok(
      under.y >= number.y + number.height - 4,
      `the ${name} is not under the number: ${JSON.stringify({ number, under })}`,
    )
  }
  for (const [name, other] of Object.entries({ number, lunar, badge })) {
    assert.ok(apart(week, other), `the week number overlaps the ${name}: ${JSON.stringify({ week, other })}`)
  }
  assert.deepEqual(errors, [])
  await page.close()
})
