// The task forms' attachment and log sections, and faults of the task views a user meets at once:
// placeholder subtasks left behind, repeating tasks saved without an end type, whole-day log
// texts, the batch-complete toast, the week plan's chart and table, the demo's codes.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { mkdirSync } from 'node:fs'
import { useHarness } from '../lib/suite.mjs'
import { captureToasts, hoverOnScreen, waitUntil } from '../lib/helpers.mjs'

const h = useHarness({ resetEach: true })
const TASK = '/personaltask/task/'
const NOW = '2026-12-14 10:00:00' // Monday
const demo = { ownerId: 'u-demo' }

const dialog = (page, title) =>
  page.locator('.el-dialog:visible').filter({ has: page.locator(`.el-dialog__title:text-is("${title}")`) })
const puts = () => h.service.calls('PUT', `/pro${TASK}`)

async function open(hash, { width = 1440, clock = NOW, clockRunning = false } = {}) {
  const opened = await h.newPage({ signedIn: true, clock, clockRunning })
  await opened.page.setViewportSize({ width, height: 900 })
  const toasts = await captureToasts(opened.page)
  await opened.page.goto(`${h.service.url}/index.html#${hash}`)
  return { ...opened, toasts }
}

test("the modify form lists the task's attachments and time logs and adds a log; the add form and the detail show attachments", async () => {
  h.service.store.seed(TASK, [
    {
      id: 't1',
      name: '写季度方案',
      status: 'IN_PROGRESS',
      startTime: '2026-12-14 09:00:00',
      endTime: '2026-12-14 18:00:00',
      ...demo,
    },
  ])
  h.service.store.seed('/tasklog/taskLog/', [
    {
      id: 'l1',
      taskId: 't1',
      startTime: '2026-12-11 09:00:00',
      endTime: '2026-12-11 10:30:00',
      duration: 1.5,
      progress: '列出提纲',
      ...demo,
    },
    {
      id: 'l2',
      taskId: 't1',
      startTime: '2026-12-12 14:00:00',
      endTime: '2026-12-12 15:00:00',
      duration: 1,
      progress: '',
      ...demo,
    },
    {
      id: 'l9',
      taskId: 'other',
      startTime: '2026-12-12 16:00:00',
      endTime: '2026-12-12 17:00:00',
      duration: 1,
      progress: '别的任务',
      ...demo,
    },
  ])
  const { page, errors } = await open('/assistive/task')
  const row = page.locator('.el-table__row', { hasText: '写季度方案' })
  await row.waitFor()
  await row.getByRole('button', { name: '修改' }).click()
  const modify = dialog(page, '任务')
  const logs = modify.locator('.task-log-by-task')
  await logs.locator('.el-table__row').nth(1).waitFor()
  // newest first, only this task's logs
  assert.deepEqual(await logs.locator('.el-table__row td:first-child').allTextContents(), [
    '2026-12-12 14:00:00',
    '2026-12-11 09:00:00',
  ])

  // an attachment uploaded in the form is listed there
  const attachments = modify.locator('[data-task-attachments]')
  await attachments
    .locator('input[type="file"]')
    .setInputFiles({ name: '提纲.txt', mimeType: 'text/plain', buffer: Buffer.from('一、目标') })
  await attachments.getByText('提纲.txt').first().waitFor()
  await waitUntil(() => h.service.store.all('/support/attachment/').some((a) => a.entityId === 't1'), {
    message: 'the attachment was not stored for the task',
  })
  mkdirSync('build/artifacts', { recursive: true })
  await logs.scrollIntoViewIfNeeded()
  await page.screenshot({ path: 'build/artifacts/task-modify-logs.png' })
  await attachments.scrollIntoViewIfNeeded()
  await page.screenshot({ path: 'build/artifacts/task-modify-attachments.png' })

  // "新增" in the log card adds a log for this task, and the list shows it
  await modify.locator('.task-modify__add-log').click()
  const logForm = page.locator('.task-log-form--add')
  await logForm.waitFor()
  await logForm.locator('.task-log-form__progress textarea').fill('写完第一节')
  await logForm.locator('.task-log-form__save').click()
  await waitUntil(
    () => h.service.store.all('/tasklog/taskLog/').some((l) => l.taskId === 't1' && l.progress === '写完第一节'),
    { message: 'no log for the task' },
  )
  await logs.locator('.el-table__row', { hasText: '写完第一节' }).waitFor()
  await logForm.waitFor({ state: 'hidden' })
  await modify.locator('.el-dialog__footer').getByRole('button', { name: '取消' }).click()
  await modify.waitFor({ state: 'hidden' })

  // the detail dialog shows the attachment
  await row.dblclick()
  const detail = dialog(page, '任务详情')
  await detail.getByText('提纲.txt').first().waitFor()

  // the add form offers the attachment section for the record it is creating
  await page.keyboard.press('Escape')
  await page.getByRole('button', { name: '新增', exact: true }).click()
  const add = dialog(page, '创建任务')
  await add.locator('[data-task-attachments] input[type="file"]').waitFor({ state: 'attached' })
  await add.locator('[data-task-attachments]').scrollIntoViewIfNeeded()
  await page.screenshot({ path: 'build/artifacts/task-add-attachments.png' })
  assert.deepEqual(errors, [])
  await page.close()
})

test("a placeholder subtask deleted as the detail closes leaves the list and its parent's counter", async () => {
  h.service.store.seed(TASK, [
    {
      id: 't1',
      name: '写季度方案',
      status: 'IN_PROGRESS',
      startTime: '2026-12-14 09:00:00',
      endTime: '2026-12-14 18:00:00',
      childrenCount: 1,
      ...demo,
    },
    {
      id: 'c1',
      name: '收集数据',
      status: 'TO_DO',
      parentId: 't1',
      startTime: '2026-12-15 09:00:00',
      endTime: '2026-12-15 10:00:00',
      ...demo,
    },
  ])
  const { page, errors } = await open('/taskList')
  await page.locator('.task-row[data-task-id="t1"] .task-row__name').click()
  const pane = page.getByRole('complementary', { name: '任务详情' })
  await pane.getByRole('button', { name: /^子任务/ }).click()
  await pane.locator('.task-subtask-row[data-subtask-id="c1"]').waitFor()
  await pane.getByRole('button', { name: '添加子任务' }).click()
  const placeholder = page.locator('.task-row', { hasText: '未命名子任务' })
  await placeholder.waitFor()
  const counter = page.locator('.task-row[data-task-id="t1"] .task-row__counter')
  await waitUntil(async () => (await counter.textContent()).trim() === '0/2', {
    message: 'the counter never counted the new subtask',
  })

  await pane.getByRole('button', { name: '关闭详情' }).click()
  await waitUntil(async () => (await placeholder.count()) === 0, {
    message: 'the deleted placeholder stays in the list',
  })
  await waitUntil(async () => (await counter.textContent()).trim() === '0/1', {
    message: 'the parent still counts the deleted subtask',
  })
  assert.deepEqual(errors, [])
  await page.close()
})

test('renaming a repeating task that has no end type, in the detail and as a subtask, sends "NEVER"', async () => {
  const repeating = { status: 'TO_DO', recurringFlag: 'YES', recurrenceRule: 'DAILY', recurrenceEndType: '', ...demo }
  h.service.store.seed(TASK, [
    { id: 'r1', name: '晨读', startTime: '2026-12-14 07:00:00', endTime: '2026-12-14 08:00:00', ...repeating },
    {
      id: 'p1',
      name: '健身计划',
      status: 'TO_DO',
      startTime: '2026-12-14 19:00:00',
      endTime: '2026-12-14 20:00:00',
      childrenCount: 1,
      ...demo,
    },
    {
      id: 's1',
      name: '拉伸',
      parentId: 'p1',
      startTime: '2026-12-16 19:00:00',
      endTime: '2026-12-16 19:30:00',
      ...repeating,
    },
  ])
  const { page, errors } = await open('/taskList')
  await page.locator('.task-row[data-task-id="r1"] .task-row__name').click()
  const pane = page.getByRole('complementary', { name: '任务详情' })
  const name = pane.getByRole('textbox', { name: '任务名称，离开输入框后自动保存' })
  await waitUntil(async () => (await name.inputValue()) === '晨读')
  await name.fill('晨读半小时')
  await name.press('Enter')
  await waitUntil(() => puts().some((r) => r.body.id === 'r1'), { message: 'the rename was not sent' })
  assert.equal(puts().find((r) => r.body.id === 'r1').body.recurrenceEndType, 'NEVER')

  await page.locator('.task-row[data-task-id="p1"] .task-row__name').click()
  await pane.getByRole('button', { name: /^子任务/ }).click()
  const title = pane.locator('.task-subtask-row[data-subtask-id="s1"]').getByRole('textbox', { name: '子任务标题' })
  await title.fill('拉伸十分钟')
  await title.press('Enter')
  await waitUntil(() => puts().some((r) => r.body.id === 's1'), { message: 'the subtask rename was not sent' })
  assert.deepEqual(
    puts()
      .filter((r) => r.body.id === 's1')
      .map((r) => [r.body.name, r.body.recurrenceEndType]),
    [['拉伸十分钟', 'NEVER']],
  )
  assert.equal(h.service.store.get(TASK, 's1').recurrenceEndType, 'NEVER')
  assert.deepEqual(errors, [])
  await page.close()
})

test('a log over a whole day names that day once in its hover card', async () => {
  h.service.store.seed('/tasklog/taskLog/', [
    {
      id: 'l1',
      startTime: '2026-12-15 00:00:00',
      endTime: '2026-12-16 00:00:00',
      duration: 24,
      progress: '整天的复盘',
      ...demo,
    },
  ])
  // the hover card waits 120 ms on the page's clock: it runs here
  const { page, errors } = await open('/assistive/logList', { clockRunning: true })
  const entry = page.locator('.log-calendar .fc-event', { hasText: '整天的复盘' }).first()
  await entry.waitFor()
  // the whole day's box is taller than the calendar's view: hovering its centre would scroll first,
  // and the card closes on scroll
  await hoverOnScreen(entry)
  const card = page.locator('.calendar-hover-card', { hasText: '整天的复盘' })
  await card.waitFor()
  const text = await card.textContent()
  assert.ok(text.includes('2026-12-15 全天'), text)
  assert.ok(!text.includes('2026-12-16'), text)
  assert.deepEqual(errors, [])
  await page.close()
})

test('"批量完成" of every selected task is a success toast; with failures it warns', async () => {
  h.service.store.seed(TASK, [
    { id: 'b1', name: '整理发票', status: 'TO_DO', ...demo },
    { id: 'b2', name: '预约体检', status: 'TO_DO', ...demo },
  ])
  const { page, errors, toasts } = await open('/assistive/task')
  const select = async (name) =>
    page.locator('.el-table__row', { hasText: name }).locator('.el-checkbox').first().click()
  await page.locator('.el-table__row', { hasText: '整理发票' }).waitFor()
  await select('整理发票')
  await select('预约体检')
  await page.getByRole('button', { name: '批量完成' }).click()
  await page.locator('.el-message-box .el-button--primary').click()
  await toasts.waitFor('已完成 2 条', { type: 'success' })

  // the refresh after the action keeps both rows ticked: the same list, asked again
  await waitUntil(async () => (await page.locator('.el-table__row .el-checkbox.is-checked').count()) === 2)
  h.service.fault({ method: 'PUT', path: `/pro${TASK}b2/changeStatus`, status: 500, times: 1 })
  await page.getByRole('button', { name: '批量完成' }).click()
  await page.locator('.el-message-box .el-button--primary').click()
  await toasts.waitFor('已完成 1 条，1 条失败', { type: 'warning' })
  assert.deepEqual(errors, [])
  await page.close()
})

test('the week plan at 1440 px: the investment column in view, the ring tooltip on two lines, the y-axis name whole', async () => {
  h.service.store.seed('/mconfig/taskCategory/', [{ id: 'cx', name: '<b>家务</b>', orderNo: '01', ...demo }])
  h.service.store.seed(TASK, [
    {
      id: 'w1',
      name: '大扫除',
      category: 'cx',
      status: 'TO_DO',
      startTime: '2026-12-15 09:00:00',
      endTime: '2026-12-15 12:00:00',
      plannedDuration: 3,
      ...demo,
    },
  ])
  h.service.store.seed('/tasklog/taskLog/', [
    {
      id: 'l1',
      taskId: 'w1',
      category: 'cx',
      startTime: '2026-12-14 08:00:00',
      endTime: '2026-12-14 09:00:00',
      duration: 1,
      ...demo,
    },
  ])
  const { page, errors } = await open('/weekPlan/index', { clockRunning: true })
  await page.locator('.week-plan__table tbody tr', { hasText: '大扫除' }).waitFor()

  // scrolled to the table's right end, the column header's middle is the header itself, not
  // hidden under the fixed 操作 column
  await page
    .locator('.week-plan__table')
    .first()
    .evaluate((table) => {
      const body = table.querySelector('.el-table__body-wrapper .el-scrollbar__wrap')
      body.scrollLeft = body.scrollWidth
      body.dispatchEvent(new Event('scroll'))
    })
  const header = page.locator('.week-plan__table thead th', { hasText: '本周投入率' }).first()
  const shown = await waitUntil(
    () =>
      header.evaluate((th) => {
        const r = th.getBoundingClientRect()
        const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)
        return Boolean(hit?.closest('th')?.textContent.includes('本周投入率'))
      }),
    { message: "the investment column lies outside the table's view", timeout: 10000 },
  )
  assert.ok(shown)

  // ring tooltip: series, a line break, then the category as text
  const ring = page.locator('.week-plan__ring')
  await waitUntil(() => ring.evaluate((el) => Boolean(el.querySelector('canvas'))))
  const box = await ring.boundingBox()
  const centre = { x: box.x + box.width / 2, y: box.y + (box.height - 40) / 2 }
  const tooltip = ring.locator('div', { hasText: '家务' }).last()
  // The ring may still be sweeping in its opening animation when its canvas appears: a pass over
  // its left side that finds no slice yet is made again until the tooltip shows.
  const hovered = async () => {
    for (let r = 60; r <= 110; r += 8) {
      await page.mouse.move(centre.x - r, centre.y)
      await page.mouse.move(centre.x - r, centre.y + 1)
      if (await tooltip.isVisible().catch(() => false)) return true
    }
    return false
  }
  await waitUntil(hovered, { message: 'no ring tooltip' })
  const lines = (await tooltip.innerText())
    .split('\n')
    .map((l) => l.trim())
    .filter(Boolean)
  assert.equal(lines.length, 2, lines.join(' | '))
  assert.match(lines[1], /^<b>家务<\/b>: /)

  // the y-axis name "小时(h)" is drawn below the canvas's top edge: some of its ink lies in rows 2 to 8
  const ink = await page
    .locator('.week-plan__bar canvas')
    .first()
    .evaluate((canvas) => {
      const ctx = canvas.getContext('2d')
      const scale = canvas.width / canvas.clientWidth
      const data = ctx.getImageData(0, Math.round(2 * scale), Math.round(100 * scale), Math.round(7 * scale)).data
      let dark = 0
      for (let i = 0; i < data.length; i += 4) if (data[i + 3] > 100 && data[i] < 160) dark += 1
      return dark
    })
  assert.ok(ink > 5, `only ${ink} ink pixels of the axis name show`)
  assert.deepEqual(errors, [])
  await page.close()
})

test("the demo data set speaks the page's codes: its weekday rule and reminder leads read as text", async () => {
  h.service.seedDemo()
  const { page, errors } = await open('/assistive/task')
  const search = async (name) => {
    await page.getByPlaceholder('请输入任务名称').fill(name)
    await page.getByPlaceholder('请输入任务名称').press('Enter')
  }
  await search('英语听力练习')
  const row = page.locator('.el-table__row', { hasText: '英语听力练习' })
  await row.waitFor()
  await row.dblclick()
  const detail = dialog(page, '任务详情')
  await detail.getByText('重复规则').waitFor()
  const rule = await detail
    .locator('.el-descriptions__cell', { hasText: '重复规则' })
    .locator('xpath=following-sibling::*[1]')
    .textContent()
  assert.match(rule, /工作日/)
  await page.keyboard.press('Escape')
  await detail.waitFor({ state: 'hidden' })
  await search('周例会')
  const weekly = page.locator('.el-table__row', { hasText: '周例会' })
  await weekly.dblclick()
  await detail.getByText('提前15分钟').waitFor()
  const text = await detail.textContent()
  assert.ok(!/BEFORE_START|WEEKDAYS/.test(text), text)
  assert.deepEqual(errors, [])
  await page.close()
})

test('at 1440 and 1200 px the task table leaves the name column and the multi-select filters readable', async () => {
  h.service.store.seed(TASK, [{ id: 'n1', name: '准备年终述职材料并与团队对齐', status: 'TO_DO', ...demo }])
  const { page, errors } = await open('/assistive/task')
  for (const width of [1440, 1200]) {
    await page.setViewportSize({ width, height: 900 })
    const name = page.locator('.el-table__row', { hasText: '准备年终述职' }).locator('td').nth(1)
    await name.waitFor()
    await waitUntil(async () => (await name.boundingBox()).width >= 200, {
      message: `at ${width} px the name column is ${(await name.boundingBox()).width} px`,
    })
    for (const label of ['任务状态', '优先级', '任务类别']) {
      const select = page.locator('.el-form-item', { hasText: label }).locator('.el-select').first()
      const box = await select.boundingBox()
      assert.ok(box.width >= 180, `at ${width} px "${label}" is ${box.width} px wide`)
    }
  }
  assert.deepEqual(errors, [])
  await page.close()
})

test("a task's reminders that could not be read say 加载失败 with 重试, never that there are none", async () => {
  h.service.store.seed(TASK, [
    { id: 't1', name: '写季度方案', status: 'TO_DO', startTime: '2026-12-16 09:00:00', ...demo },
  ])
  const stop = h.service.fault({ path: '/pro/personaltask/taskReminder/listByTask/*', status: 500 })
  const { page, errors } = await open('/assistive/task')
  await page.locator('.el-table__row', { hasText: '写季度方案' }).dblclick()
  const reminders = dialog(page, '任务详情').locator('.task-reminder')
  const failed = reminders.locator('[data-empty-state="failed"]')
  await failed.waitFor()
  assert.equal(await reminders.getByText('暂无提醒').count(), 0)
  stop()
  await failed.getByRole('button', { name: '重试' }).click()
  await reminders.getByText('暂无提醒').waitFor()
  assert.equal(await failed.count(), 0)
  assert.deepEqual(errors, [])
  await page.close()
})

test("the detail's goal names that got no answer are asked again once the service answers, and the row shows the goal", async () => {
  h.service.store.seed('/goal/goal/', [{ id: 'g1', name: '年度读书计划', status: 'IN_PROGRESS', ...demo }])
  h.service.store.seed(TASK, [
    { id: 't1', name: '读完第一本', status: 'TO_DO', startTime: '2026-12-16 09:00:00', goalId: 'g1', ...demo },
  ])
  const back = h.service.fault({ method: 'GET', path: '/pro/goal/goal/list', drop: true })
  const { page, errors } = await open('/assistive/task')
  await page.locator('.el-table__row', { hasText: '读完第一本' }).dblclick()
  const detail = dialog(page, '任务详情')
  await detail.getByText('读完第一本').first().waitFor()
  back()
  await detail.getByText('年度读书计划').waitFor()
  assert.deepEqual(errors, [])
  await page.close()
})
