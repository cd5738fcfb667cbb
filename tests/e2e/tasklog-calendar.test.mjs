// The time-log calendar on a fixed clock (Monday 2026-05-11, week 20): select to add, a drag onto
// another log with each overlap answer, copy and delete from the context menu, holiday badges,
// week numbers and the list view's empty text.
import { test, beforeEach, afterEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { advanceClock, hoverOnScreen, waitUntil } from '../lib/helpers.mjs'

const h = useHarness()
let pages = []
afterEach(async () => {
  await Promise.all(pages.map((p) => p.close()))
  pages = []
})

const DAY = '2026-05-11'
const at = (hhmmss, day = DAY) => `${day} ${hhmmss}`

beforeEach(() => {
  h.service.reset()
  const s = h.service.store
  s.seed('/personaltask/task/', [{ id: 't1', name: '需求评审', status: 'IN_PROGRESS' }])
  s.seed('/tasklog/taskLog/', [
    {
      id: 'l1',
      taskId: 't1',
      startTime: at('09:00:00'),
      endTime: at('10:30:00'),
      duration: 1.5,
      progress: '评审第一轮',
    },
    { id: 'l2', startTime: at('13:00:00'), endTime: at('14:00:00'), duration: 1, progress: '读书' },
  ])
  s.seed('/system/holiday/', [
    { id: 'h1', holidayDate: '2026-05-12', dayType: 'HOLIDAY', name: '调休' },
    { id: 'h2', holidayDate: '2026-05-16', dayType: 'WORKDAY', name: '补班' },
  ])
})

async function openCalendar(time = at('08:00:00'), { beforeOpen } = {}) {
  const { page, errors } = await h.newPage({ signedIn: true, clock: time })
  pages.push(page)
  await page.setViewportSize({ width: 1366, height: 1000 })
  await beforeOpen?.(page)
  await page.goto(`${h.service.url}/index.html#/assistive/logList`)
  await page.waitForSelector('.log-calendar .fc-event[class*="fc-event"]')
  await page.waitForSelector('.fc-timegrid-slot-lane[data-time="09:00:00"]')
  return { page, errors }
}

const entry = (page, text) => page.locator('.log-calendar .fc-timegrid-event', { hasText: text })

/** The point of a day column at a time of the grid (a little below the slot's top edge). */
async function gridPoint(page, date, time) {
  const column = await page.locator(`.fc-timegrid-col[data-date="${date}"]`).boundingBox()
  const slot = await page.locator(`.fc-timegrid-slot-lane[data-time="${time}"]`).boundingBox()
  return { x: column.x + column.width / 2, y: slot.y + 3 }
}

async function drag(page, from, to) {
  await page.mouse.move(from.x, from.y)
  await page.mouse.down()
  const steps = 8
  for (let i = 1; i <= steps; i += 1) {
    await page.mouse.move(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps)
  }
  await page.mouse.up()
}

/** Drags the entry by its middle (its edges stretch it) so that its top lands on `time`. */
async function dragEntryTo(page, text, time) {
  const box = await entry(page, text).boundingBox()
  const target = await gridPoint(page, DAY, time)
  const grip = box.height / 2
  await drag(
    page,
    { x: box.x + box.width / 2, y: box.y + grip },
    { x: box.x + box.width / 2, y: target.y - 3 + grip + 2 },
  )
}

test('the week shows the logs, "第20周", "休" and "班" in the column headings; a selection opens the add form', async () => {
  const { page, errors } = await openCalendar()
  const scope = h.service.calls('GET', '/pro/tasklog/taskLog/listWithScope')[0].query
  assert.deepEqual({ s: scope.startTime, e: scope.endTime }, { s: at('00:00:00'), e: at('00:00:00', '2026-05-18') })
  assert.equal(await entry(page, '需求评审——评审第一轮').count(), 1)
  assert.equal((await page.locator('.log-calendar thead .fc-timegrid-axis-cushion').textContent()).trim(), '第20周')
  await page.screenshot({ path: 'build/artifacts/tasklog-calendar-week.png' })
  await waitUntil(() =>
    page.locator('.fc-col-header-cell[data-date="2026-05-12"] .calendar-holiday-badge--rest').count(),
  )
  assert.equal(
    await page.locator('.fc-col-header-cell[data-date="2026-05-12"] .calendar-holiday-badge--rest').textContent(),
    '休',
  )
  assert.equal(
    await page.locator('.fc-col-header-cell[data-date="2026-05-16"] .calendar-holiday-badge--work').textContent(),
    '班',
  )
  assert.equal(await page.locator('.fc-col-header-cell[data-date="2026-05-11"] .calendar-holiday-badge').count(), 0)

  // select Wednesday 09:00 – 10:30
  await drag(page, await gridPoint(page, '2026-05-13', '09:00:00'), await gridPoint(page, '2026-05-13', '10:00:00'))
  await page.waitForSelector('.task-log-form--add .task-log-form__save')
  assert.equal(await page.inputValue('.task-log-form__start input'), at('09:00:00', '2026-05-13'))
  assert.equal(await page.inputValue('.task-log-form__end input'), at('10:30:00', '2026-05-13'))
  assert.deepEqual(errors, [])
})

test('a drag onto another log asks; "取消" puts the entry back without a request', async () => {
  const { page } = await openCalendar()
  await dragEntryTo(page, '读书', '09:30:00')
  await page.locator('.time-overlap-dialog').waitFor()
  assert.equal(await page.locator('.time-overlap-dialog__item').count(), 1)
  assert.equal(await page.locator('.time-overlap-dialog__range').textContent(), `${at('09:00')} → ${at('10:30')}`)
  await page.click('.time-overlap-dialog__cancel')
  await page.locator('.time-overlap-dialog').waitFor({ state: 'hidden' })
  await waitUntil(async () => (await entry(page, '读书').textContent()).includes('13:00'))
  assert.equal(h.service.calls('*', /\/changeTime$/).length, 0)
})

test('"修改起止时间" puts the entry back and opens the edit form with the dropped times', async () => {
  const { page } = await openCalendar()
  await dragEntryTo(page, '读书', '09:30:00')
  await page.click('.time-overlap-dialog__modify')
  await page.waitForSelector('.task-log-form--modify .task-log-form__save')
  assert.equal(await page.inputValue('.task-log-form__start input'), at('09:30:00'))
  assert.equal(await page.inputValue('.task-log-form__end input'), at('10:30:00'))
  assert.equal(await page.inputValue('.task-log-form__hours input'), '1')
  assert.ok((await entry(page, '读书').textContent()).includes('13:00'))
  assert.equal(h.service.calls('*', /\/changeTime$/).length, 0)
})

test('"忽略并继续保存" sends the dropped times', async () => {
  const { page } = await openCalendar()
  await dragEntryTo(page, '读书', '09:30:00')
  await page.click('.time-overlap-dialog__ignore')
  await waitUntil(() => h.service.calls('PUT', '/pro/tasklog/taskLog/l2/changeTime').length === 1)
  const query = h.service.calls('PUT', '/pro/tasklog/taskLog/l2/changeTime')[0].query
  assert.deepEqual({ s: query.startTime, e: query.endTime }, { s: at('09:30:00'), e: at('10:30:00') })
  assert.equal(h.service.store.get('/tasklog/taskLog/', 'l2').startTime, at('09:30:00'))
})

test('the context menu copies into the edit form and deletes after a confirmation', async () => {
  const { page } = await openCalendar()
  await entry(page, '读书').click({ button: 'right' })
  await page.click('.log-calendar__copy')
  await waitUntil(() => h.service.calls('POST', '/pro/tasklog/taskLog/l2/addSingleByCopy').length === 1)
  await page.waitForSelector('.task-log-form--modify .task-log-form__save')
  const copies = h.service.store.all('/tasklog/taskLog/').filter((l) => l.progress === '读书')
  assert.equal(copies.length, 2)
  const copyId = copies.find((l) => l.id !== 'l2').id
  assert.equal(h.service.calls('GET', `/pro/tasklog/taskLog/${copyId}`).length, 1)
  await page.click('.task-log-form--modify .task-log-form__cancel')
  await page.locator('.task-log-form--modify').waitFor({ state: 'hidden' })

  await entry(page, '评审第一轮').click({ button: 'right' })
  await page.click('.log-calendar__remove')
  await page.locator('.el-message-box .el-message-box__btns .el-button--primary').click()
  await waitUntil(() => h.service.calls('DELETE', '/pro/tasklog/taskLog/l1').length === 1)
  await entry(page, '评审第一轮').waitFor({ state: 'detached' })
  assert.equal(h.service.store.get('/tasklog/taskLog/', 'l1'), null)
})

test('the list view of a week without logs shows the library’s English empty text', async () => {
  const { page } = await openCalendar()
  await page.click('.fc-listWeek-button')
  await page.click('.fc-next-button')
  await page.waitForSelector('.fc-list-empty')
  assert.equal((await page.locator('.fc-list-empty').textContent()).trim(), 'No events to display')
})

test('an edit from the calendar updates its entry in place, and the hover card shows the new progress', async () => {
  const { page, errors } = await openCalendar()
  // loads of the week, not the form's overlap check of the log's own interval
  const loads = () =>
    h.service.calls('GET', '/pro/tasklog/taskLog/listWithScope').filter((e) => e.query.startTime === at('00:00:00'))
      .length
  await entry(page, '读书').click()
  await page.waitForSelector('.task-log-form--modify .task-log-form__save')
  await page.fill('.task-log-form__progress textarea', '读完第三章\n做了笔记')
  const before = loads()
  await page.click('.task-log-form--modify .task-log-form__save')
  await waitUntil(() => h.service.calls('PUT', '/pro/tasklog/taskLog/').length === 1)
  await page.locator('.task-log-form--modify').waitFor({ state: 'hidden' })
  await entry(page, '读完第三章').waitFor()
  // the card closes on scroll: should the entry ever sit below the fold (taller rows above the grid),
  // a plain hover would scroll first and the card be gone before it is read
  await hoverOnScreen(entry(page, '读完第三章'))
  const card = page.locator('.calendar-hover-card, [role="tooltip"]', { hasText: '未关联任务' })
  await card.waitFor()
  assert.ok((await card.textContent()).includes('读完第三章'))
  assert.ok((await card.textContent()).includes('1h'))
  // the edit changed the entry without loading the week again
  assert.equal(loads(), before)
  assert.deepEqual(errors, [])
})

test('a second drop while the first one is still being checked goes back at once', async () => {
  const { page } = await openCalendar()
  // the overlap check of the first drop answers slowly, listing l1
  h.service.fault({
    method: 'GET',
    path: '/pro/tasklog/taskLog/listWithScope',
    status: 200,
    body: {
      data: [{ id: 'l1', startTime: at('09:00:00'), endTime: at('10:30:00'), progress: '评审第一轮' }],
      message: '',
    },
    delayMs: 2500,
    times: 1,
  })
  await dragEntryTo(page, '读书', '09:30:00')
  await waitUntil(() =>
    h.service.calls('GET', '/pro/tasklog/taskLog/listWithScope').some((e) => e.query.startTime === at('09:30:00')),
  )
  await dragEntryTo(page, '评审第一轮', '15:00:00')
  // put back without a check of its own
  await waitUntil(async () => (await entry(page, '评审第一轮').textContent()).includes('9:00'))
  await page.locator('.time-overlap-dialog').waitFor()
  const checks = h.service
    .calls('GET', '/pro/tasklog/taskLog/listWithScope')
    .filter((e) => e.query.startTime !== at('00:00:00'))
  assert.equal(checks.length, 1)
  await page.click('.time-overlap-dialog__cancel')
  await waitUntil(async () => (await entry(page, '读书').textContent()).includes('13:00'))
  assert.equal(h.service.calls('*', /\/changeTime$/).length, 0)
})

test('the month view loads its 42 days of holidays in one request and marks the cells', async () => {
  const { page } = await openCalendar()
  const holidayCalls = () => h.service.calls('GET', '/pro/system/holiday/calendar')
  const before = holidayCalls().length
  await page.click('.fc-dayGridMonth-button')
  await waitUntil(() => page.locator('.fc-daygrid-day[data-date="2026-05-16"] .calendar-holiday-badge--work').count())
  assert.equal(holidayCalls().length, before + 1)
  assert.deepEqual(
    { s: holidayCalls().at(-1).query.start, e: holidayCalls().at(-1).query.end },
    { s: '2026-04-27', e: '2026-06-07' },
  )
  assert.equal(
    await page.locator('.fc-daygrid-day[data-date="2026-05-16"] .calendar-holiday-badge--work').textContent(),
    '班',
  )
  assert.equal(
    await page.locator('.fc-daygrid-day[data-date="2026-05-12"] .calendar-holiday-badge--rest').textContent(),
    '休',
  )
  assert.ok(await page.locator('.fc-daygrid-day[data-date="2026-05-12"].calendar-holiday-rest').count())
  await page.screenshot({ path: 'build/artifacts/tasklog-calendar-month.png' })
})

test('the free timer: "开始记录", then "结束记录" over a stored log asks, and "忽略并继续保存" saves the segment', async () => {
  const { page, errors } = await openCalendar(at('09:15:00'))
  await page.click('.log-calendar__timer')
  await page.waitForSelector('[data-test="quick-timer-bar"]')
  await waitUntil(async () => (await page.textContent('.log-calendar__timer')).includes('结束记录'))
  await advanceClock(page, h.service, 10 * 60 * 1000)
  await page.click('.log-calendar__timer')
  await page.locator('.el-message-box .el-message-box__btns .el-button--primary').click()
  const dialog = page.locator('.time-overlap-dialog:visible')
  await dialog.waitFor()
  assert.equal(await dialog.locator('.time-overlap-dialog__range').textContent(), `${at('09:00')} → ${at('10:30')}`)
  await dialog.locator('.time-overlap-dialog__ignore').click()
  await waitUntil(() => h.service.calls('POST', '/pro/tasklog/taskLog/').length === 1)
  const body = h.service.calls('POST', '/pro/tasklog/taskLog/')[0].body
  assert.deepEqual(
    { s: body.startTime, e: body.endTime, source: body.sourceType },
    { s: at('09:15:00'), e: at('09:25:00'), source: 'timer' },
  )
  await waitUntil(async () => (await page.textContent('.log-calendar__timer')).includes('开始记录'))
  // the bar's "refresh" reloads the week, which now holds the new log
  await waitUntil(async () => (await page.locator('.log-calendar .fc-timegrid-event').count()) === 3)
  assert.deepEqual(errors, [])
})

/* global document, localStorage */
/** How many components named `name` the page holds now. */
const componentsNamed = (page, name) =>
  page.evaluate((name) => {
    let count = 0
    const seen = new Set()
    const walk = (vnode) => {
      if (!vnode || typeof vnode !== 'object' || seen.has(vnode)) return
      seen.add(vnode)
      if (vnode.component) {
        if ((vnode.component.type.name ?? vnode.component.type.__name) === name) count += 1
        walk(vnode.component.subTree)
      }
      if (Array.isArray(vnode.children)) vnode.children.forEach(walk)
    }
    walk(document.querySelector('#app')._vnode)
    return count
  }, name)

test('the free timer bar is made when it is used: idle at the opening, none; a timer running at the opening shows at once', async () => {
  const idle = await openCalendar(at('09:15:00'), {
    beforeOpen: (p) => p.addInitScript(() => localStorage.removeItem('active_timer_state')),
  })
  assert.equal(await idle.page.textContent('.log-calendar__timer'), '开始记录')
  assert.equal(await componentsNamed(idle.page, 'QuickTimerBar'), 0)
  await idle.page.click('.log-calendar__timer')
  await idle.page.waitForSelector('[data-test="quick-timer-bar"]')
  await waitUntil(async () => (await idle.page.textContent('.log-calendar__timer')).includes('结束记录'))
  assert.equal(await componentsNamed(idle.page, 'QuickTimerBar'), 1)

  // a second tab of the same profile opens while that timer runs: its bar shows it without a click
  const running = await openCalendar(at('09:15:00'))
  await running.page.waitForSelector('[data-test="quick-timer-bar"]')
  await waitUntil(async () => (await running.page.textContent('.log-calendar__timer')).includes('结束记录'))
  await running.page.evaluate(() => localStorage.removeItem('active_timer_state'))
  assert.deepEqual([...idle.errors, ...running.errors], [])
})
