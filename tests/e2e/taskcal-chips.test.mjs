// The task calendar with its chip lists, the chip lists and the plain calendar as pages of their
// own, and the quadrant page, against the stand-in service on a fixed clock.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { openAt, requestsOf, waitToastsGone } from '../lib/calendar-pages.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const h = useHarness()
const NOW = '2026-10-07T09:00:00+08:00'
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
    { id: 't4', name: '买胶带', status: 'PENDING', startTime: '', endTime: '', ...demo },
    { id: 't5', name: '学会弹吉他', status: 'TO_DO', longTermFlag: 'YES', startTime: '', endTime: '', ...demo },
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

const timed = (page, title) => page.locator('.task-calendar .fc-timegrid-event', { hasText: title })
const dialog = (page, title) =>
  page.locator('.el-dialog:visible').filter({ has: page.locator(`.el-dialog__title:text-is("${title}")`) })
const tabs = (page) => page.$$eval('[data-tab-path]', (els) => els.map((e) => e.dataset.tabPath))

async function openCalendar(options) {
  const opened = await openAt(h, '#/personaltask/listByCalendar', NOW, options)
  await timed(opened.page, '写周报').waitFor()
  return opened
}

/** Drags the element to the middle of the target box in small steps, as a hand would. */
async function dragTo(page, element, target) {
  const from = await element.boundingBox()
  const start = { x: from.x + 20, y: from.y + from.height / 2 }
  await page.mouse.move(start.x, start.y)
  await page.mouse.down()
  for (let i = 1; i <= 12; i++)
    await page.mouse.move(start.x + ((target.x - start.x) * i) / 12, start.y + ((target.y - start.y) * i) / 12)
  await page.mouse.up()
}

/** Opens a menu entry from the sidebar, unfolding its group first when it is folded. */
async function openMenu(page, group, path) {
  const item = page.locator(`.el-menu-item[data-menu-path="${path}"]`)
  if (!(await item.isVisible())) await page.locator(`[data-menu-path="${group}"] > .el-sub-menu__title`).click()
  await item.click()
}

test('a chip dropped on the week is drawn once, also after paging weeks and switching views', async () => {
  const { page, errors } = await openCalendar()
  await page.click('.task-calendar__toggle-box')
  const chip = page.locator('.collection-box .task-chip', { hasText: '买胶带' })
  await chip.waitFor()
  await waitToastsGone(page)
  const column = await page.locator('td.fc-timegrid-col[data-date="2026-10-08"]').boundingBox()
  const slot = await page.locator('td.fc-timegrid-slot-lane[data-time="10:00:00"]').boundingBox()
  await dragTo(page, chip, { x: column.x + column.width / 2, y: slot.y + slot.height / 2 })
  await waitUntil(() => requestsOf(h, 'PUT', '/pro/personaltask/task/t4/assign').length === 1, { message: 'no assign' })
  await waitUntil(async () => (await page.locator('.collection-box .task-chip', { hasText: '买胶带' }).count()) === 0)

  const drawn = async () => page.locator('.task-calendar .fc-event', { hasText: '买胶带' }).count()
  const scopes = () => requestsOf(h, 'GET', '/pro/personaltask/task/listWithScope').length
  // paging away and back loads the week again from the service
  for (const [button, count] of [
    ['.fc-next-button', 0],
    ['.fc-prev-button', 1],
  ]) {
    const asked = scopes()
    await page.click(button)
    await waitUntil(() => scopes() > asked, { message: `${button} loaded no events` })
    if (count) await waitUntil(async () => (await drawn()) >= 1, { message: `after ${button} the task is gone` })
    assert.equal(await drawn(), count, `after ${button}`)
  }
  // and so does another view: the month, then the week again
  for (const [button, view] of [
    ['.fc-dayGridMonth-button', '.fc-dayGridMonth-view'],
    ['.fc-timeGridWeek-button', '.fc-timeGridWeek-view'],
  ]) {
    await page.click(button)
    await page.locator(view).waitFor()
    await waitUntil(async () => (await drawn()) >= 1, { message: `${view} lost the task` })
    assert.equal(await drawn(), 1, `in ${view}`)
  }
  // the event on the calendar is the task's own, in its colours
  assert.match(
    await page.locator('.task-calendar .fc-event', { hasText: '买胶带' }).getAttribute('class'),
    /task-event/,
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test('beside the left panel a month cell keeps the task titles readable', async () => {
  const { page, errors } = await openCalendar({ width: 1200, height: 860 })
  await page.click('.task-calendar__toggle-box')
  await page.locator('.collection-box .task-chip').first().waitFor()
  await page.click('.fc-dayGridMonth-button')
  const title = page.locator('.task-calendar .fc-daygrid-event', { hasText: '写周报' }).locator('.fc-event-title')
  await title.waitFor()
  const size = await title.evaluate((el) => ({ shown: el.clientWidth, needed: el.scrollWidth }))
  assert.ok(size.needed > 0 && size.shown >= size.needed, `the title shows ${size.shown} of ${size.needed} px`)
  assert.deepEqual(errors, [])
  await page.close()
})

test('completing a long-term chip takes it off the list, as the confirmation says', async () => {
  const { page, errors } = await openCalendar()
  const chip = page.locator('.long-term-list .task-chip', { hasText: '学会弹吉他' })
  await chip.waitFor()
  await chip.locator('.task-chip__complete').click()
  const box = page.locator('.el-message-box')
  await box.waitFor()
  assert.match(await box.textContent(), /确认完成该长期任务？完成后将从列表移除/)
  await box.locator('.el-button--primary').click()
  await waitUntil(() => requestsOf(h, 'PUT', '/pro/personaltask/task/t5/changeStatus').length === 1)
  await waitUntil(async () => (await chip.count()) === 0, { message: 'the completed task stays in the long-term list' })
  assert.equal(h.service.store.get('/personaltask/task/', 't5').status, 'COMPLETED')
  assert.deepEqual(errors, [])
  await page.close()
})

test('the anniversary check box follows the feature switch while the calendar stays open', async () => {
  const { page, user, errors } = await h.newPage({ signedIn: true, clock: NOW })
  await page.setViewportSize({ width: 1440, height: 900 })
  await page.goto(`${h.service.url}/index.html#/personaltask/listByCalendar`)
  await timed(page, '写周报').waitFor()
  const anniversary = page.locator('.task-calendar .anniversary-event')
  await anniversary.waitFor()
  // what the settings page does on "保存": store the switch, then refresh the page's settings cache
  const setFeature = async (on) => {
    const answer = await fetch(`${h.service.url}/pro/mconfig/featureConfig/saveUserConfig`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Token': user.token },
      body: JSON.stringify([{ featureCode: 'anniversary', enabled: on ? 'YES' : 'NO' }]),
    })
    assert.equal(answer.status, 200)
    await page.evaluate(() =>
      document.querySelector('#app').__vue_app__.config.globalProperties.$pinia._s.get('config').refreshCache(),
    )
  }
  await setFeature(false)
  await waitUntil(async () => (await anniversary.count()) === 0, { message: 'anniversaries stay with the feature off' })
  assert.equal(await page.locator('.task-calendar__toggle-anniversary').count(), 0)
  await setFeature(true)
  await anniversary.waitFor()
  assert.equal(await page.locator('.task-calendar__toggle-anniversary input').isChecked(), true)
  assert.deepEqual(errors, [])
  await page.close()
})

test('the collection box and the long-term list as pages open their forms and reload after a save', async () => {
  const { page, errors } = await openAt(h, '#/taskPlanning/collectionBox', NOW)
  const chip = page.locator('.collection-box .task-chip', { hasText: '买胶带' })
  await chip.waitFor()
  await chip.click()
  const modify = dialog(page, '任务')
  await modify.waitFor()
  await modify.locator('.el-form-item', { hasText: '任务名称' }).locator('input').first().fill('买胶带和纸箱')
  await modify.getByRole('button', { name: '保存' }).click()
  await page.locator('.collection-box .task-chip', { hasText: '买胶带和纸箱' }).waitFor()

  await page.click('.collection-box .task-chip-list__add')
  const add = dialog(page, '创建任务')
  await add.waitFor()
  await add.locator('.el-form-item', { hasText: '任务名称' }).locator('input').first().fill('整理相册')
  await add.getByRole('button', { name: '保存' }).click()
  await page.locator('.collection-box .task-chip', { hasText: '整理相册' }).waitFor()

  await openMenu(page, '/taskPlanning', '/taskPlanning/longTermTaskList')
  const longTerm = page.locator('.long-term-list .task-chip', { hasText: '学会弹吉他' })
  await longTerm.waitFor()
  await longTerm.click()
  await dialog(page, '任务').waitFor()
  assert.deepEqual(errors, [])
  await page.close()
})

test('the plain calendar opens from the menu, creates a task on a chosen range and follows its edits', async () => {
  const { page, errors } = await openAt(h, '#/desktop/index', NOW)
  await openMenu(page, '/taskPlanning', '/taskPlanning/listByTask')
  const cell = page.locator('.plain-task-calendar td.fc-daygrid-day[data-date="2026-10-14"]')
  await cell.waitFor()
  assert.equal(
    requestsOf(h, 'GET', '/pro/personaltask/task/listWithScope').length,
    0,
    'the plain calendar loads no events',
  )
  await cell.click()
  const add = dialog(page, '创建任务')
  await add.waitFor()
  const startInput = add.locator('.el-form-item', { hasText: '开始时间' }).locator('input').first()
  assert.equal(await startInput.inputValue(), '2026-10-14 00:00:00')
  await add.locator('.el-form-item', { hasText: '任务名称' }).locator('input').first().fill('交房租')
  await add.getByRole('button', { name: '保存' }).click()
  const event = page.locator('.plain-task-calendar .fc-event', { hasText: '交房租' })
  await event.waitFor()
  await event.click()
  const modify = dialog(page, '任务')
  await modify.waitFor()
  await modify.locator('.el-form-item', { hasText: '任务名称' }).locator('input').first().fill('交房租和水费')
  await modify.getByRole('button', { name: '保存' }).click()
  await page.locator('.plain-task-calendar .fc-event', { hasText: '交房租和水费' }).waitFor()
  assert.deepEqual(errors, [])
  await page.close()
})

test('closing the quadrant dialog opened from the menu closes its tab, and the menu opens it again', async () => {
  const { page, errors } = await openAt(h, '#/desktop/index', NOW)
  await openMenu(page, '/personaltask', '/personaltask/quadrantBoard')
  const board = page.locator('.quadrant-board:visible')
  await board.waitFor()
  await board.locator('.quadrant-card', { hasText: '写周报' }).waitFor()
  await board.locator('.el-dialog__headerbtn').click()
  // The tab leaves first, then the page moves to another tab: a menu click in between would ask for
  // the page still shown, and change nothing.
  await waitUntil(
    async () => !(await tabs(page)).includes('/personaltask/quadrantBoard') && !page.url().includes('quadrantBoard'),
    { message: 'the quadrant tab stays open and blank' },
  )
  await openMenu(page, '/personaltask', '/personaltask/quadrantBoard')
  await board.waitFor()
  await board.locator('.quadrant-card', { hasText: '写周报' }).waitFor()
  assert.deepEqual(errors, [])
  await page.close()
})
