// The task detail of the task list on a fixed Monday: the pane beside the list in a wide window,
// the floating card in a narrow one, and changes made there arriving in the service's records.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const NOW = new Date('2026-12-14T10:00:00+08:00') // Monday
const TASKS = [
  {
    id: 't1',
    name: '评审会',
    status: 'TO_DO',
    startTime: '2026-12-14 14:00:00',
    endTime: '2026-12-14 15:30:00',
    category: 'cat-work',
    code: 'T-0001',
  },
  {
    id: 't2',
    name: '写周报',
    status: 'TO_DO',
    startTime: '2026-12-14 16:00:00',
    endTime: '2026-12-14 17:00:00',
    plannedDuration: 1.25,
  },
  { id: 'i1', name: '想读的书', status: 'PENDING' },
]

const h = useHarness()

let lastPage = null
async function openTaskList(width) {
  await lastPage?.close()
  h.service.reset()
  const { page, user, errors } = await h.newPage({ signedIn: true, clock: NOW })
  lastPage = page
  h.service.seedTasks(user, TASKS)
  await page.setViewportSize({ width, height: 900 })
  await page.goto(`${h.service.url}/index.html#/taskList`)
  await page.locator('.task-row[data-task-id="t1"]').waitFor()
  return { page, user, errors }
}

const taskRecord = (user, id) => h.service.records.type('/personaltask/task/').get(id, user)
const message = (page, text) => page.locator('.el-message').filter({ hasText: text }).first()
// the task requests of one method to one path under the task base ('' for the base itself)
const requestsTo = (method, tail) => h.service.calls(method, `/pro/personaltask/task/${tail}`)

test('at 1440 px the pane shows the selected task; name, remark and priority reach the service', async () => {
  const { page, user, errors } = await openTaskList(1440)
  const pane = page.getByRole('complementary', { name: '任务详情' })
  await pane.getByText('未选择任务').waitFor()

  await page.locator('.task-row[data-task-id="t1"] .task-row__name').click()
  const name = pane.getByRole('textbox', { name: '任务名称，离开输入框后自动保存' })
  await waitUntil(async () => (await name.inputValue()) === '评审会')
  assert.equal(await page.locator('.task-row.is-selected').getAttribute('data-task-id'), 't1')
  assert.equal(await page.locator('.task-floating-detail.is-floating').count(), 0)
  await pane.getByRole('button', { name: /^时间设置：/ }).click()
  assert.equal(await pane.getByRole('button', { name: '安排：12/14 14:00 → 15:30' }).count(), 1)

  // name, then remark at once: the second whole-record save starts from the first one's result
  await name.fill('评审会（改期）')
  const remark = pane.getByRole('textbox', { name: '任务备注，离开输入框后自动保存' })
  await remark.click()
  await remark.fill('带上周报')
  await name.click()
  await waitUntil(() => requestsTo('PUT', '').length === 2)
  await waitUntil(() => taskRecord(user, 't1').remark === '带上周报')
  assert.equal(taskRecord(user, 't1').name, '评审会（改期）')
  assert.equal(taskRecord(user, 't1').category, 'cat-work')
  await waitUntil(
    async () => (await page.locator('.task-row[data-task-id="t1"] .task-row__name').textContent()) === '评审会（改期）',
  )

  await pane.getByRole('button', { name: '设置优先级' }).click()
  await page.getByRole('menuitem', { name: '高优先级' }).click()
  await message(page, '已设置优先级').waitFor()
  assert.equal(requestsTo('PUT', 't1/priority').at(-1).query.priority, 'HIGH')
  assert.equal(taskRecord(user, 't1').priority, 'HIGH')
  assert.equal(taskRecord(user, 't1').name, '评审会（改期）')

  // a side panel opened from the pane: the repeat rule, saved over the task
  await pane.getByRole('button', { name: /^高级选项：/ }).click()
  await pane.getByRole('button', { name: '重复：不重复' }).click()
  const repeat = page.getByRole('dialog', { name: '设置重复' })
  await repeat.getByRole('menuitemradio', { name: '每天' }).click()
  await repeat.getByRole('button', { name: '确定' }).click()
  await message(page, '已更新重复设置').waitFor()
  await repeat.waitFor({ state: 'detached' })
  assert.deepEqual(
    (({ recurringFlag, recurrenceRule, name, priority }) => ({ recurringFlag, recurrenceRule, name, priority }))(
      taskRecord(user, 't1'),
    ),
    { recurringFlag: 'YES', recurrenceRule: 'DAILY', name: '评审会（改期）', priority: 'HIGH' },
  )
  await pane.getByRole('button', { name: '重复：每天' }).waitFor()

  await pane.getByRole('button', { name: '关闭详情' }).click()
  await pane.getByText('未选择任务').waitFor()
  assert.deepEqual(errors, [])
})

test('at 1024 px a floating card opens beside the row, saves the planned hours, returns focus on Escape and saves a name left by closing', async () => {
  const { page, user, errors } = await openTaskList(1024)
  assert.equal(await page.getByRole('complementary', { name: '任务详情' }).count(), 0)
  const rowName = page.locator('.task-row[data-task-id="t2"] .task-row__name')
  await rowName.click()
  const card = page.getByRole('dialog', { name: '任务详情：写周报' })
  await card.waitFor()
  const box = await card.boundingBox()
  assert.ok(box.x >= 12 && box.x + box.width <= 1024 - 12, `card within the window: ${JSON.stringify(box)}`)
  assert.equal(Math.round(box.width), 420)

  await card.getByRole('button', { name: /^时间设置：/ }).click()
  await card.getByRole('button', { name: '计划时长：1.25 小时' }).click()
  const hours = page.getByRole('spinbutton', { name: '计划时长（小时）' })
  await hours.fill('2.5')
  await hours.press('Tab')
  await page.locator('.task-floating-detail__planned').getByRole('button', { name: '保存' }).click()
  await message(page, '已更新计划时长').waitFor()
  assert.equal(requestsTo('PUT', 't2/updatePlannedDuration').at(-1).query.plannedDuration, '2.5')
  assert.equal(taskRecord(user, 't2').plannedDuration, 2.5)
  await card.getByRole('button', { name: '计划时长：2.5 小时' }).waitFor()

  await page.keyboard.press('Escape')
  await card.waitFor({ state: 'detached' })
  assert.equal(await rowName.evaluate((el) => el === document.activeElement), true)

  // a name typed and left by clicking outside: the card closes, the save still lands and the
  // list shows it
  await rowName.click()
  await card.waitFor()
  await card.getByRole('textbox', { name: '任务名称，离开输入框后自动保存' }).fill('写周报（终稿）')
  await page.locator('.task-list-page__hint').click()
  await card.waitFor({ state: 'detached' })
  await waitUntil(() => taskRecord(user, 't2').name === '写周报（终稿）')
  assert.equal(taskRecord(user, 't2').plannedDuration, 2.5)
  await waitUntil(async () => (await rowName.textContent()) === '写周报（终稿）')
  assert.deepEqual(errors, [])
})

test("at 1024 px Escape in a subtask's title drops what was typed and closes the floating card", async () => {
  const { page, user, errors } = await openTaskList(1024)
  h.service.seedTasks(user, [{ id: 's1', name: '收集数据', status: 'TO_DO', parentId: 't2' }])
  await page.locator('.task-row[data-task-id="t2"] .task-row__name').click()
  const card = page.getByRole('dialog', { name: '任务详情：写周报' })
  await card.waitFor()
  await card.locator('.task-property-group__header', { hasText: '子任务' }).click()
  const title = card.locator('.task-subtask-row[data-subtask-id="s1"]').getByRole('textbox', { name: '子任务标题' })
  await waitUntil(async () => (await title.inputValue()) === '收集数据')
  await title.fill('收集数据（改）')
  await title.press('Escape')
  await card.waitFor({ state: 'detached' })
  assert.equal(taskRecord(user, 's1').name, '收集数据')
  assert.equal(requestsTo('PUT', '').length, 0, 'nothing renamed')
  assert.deepEqual(errors, [])
})

test('from the pane: a refused rename keeps the typed name, then pin, clearing the dates and delete send their requests', async () => {
  const { page, user, errors } = await openTaskList(1440)
  const pane = page.getByRole('complementary', { name: '任务详情' })
  await page.locator('.task-row[data-task-id="t2"] .task-row__name').click()
  const name = pane.getByRole('textbox', { name: '任务名称，离开输入框后自动保存' })
  await waitUntil(async () => (await name.inputValue()) === '写周报')

  h.service.fault({
    method: 'PUT',
    path: '/pro/personaltask/task/',
    status: 400,
    body: { message: '名称含有不允许的字符', data: null },
    times: 1,
  })
  await name.fill('写周报<>')
  await name.press('Enter')
  await message(page, '名称含有不允许的字符，已保留输入的内容，请重试').waitFor()
  assert.equal(await name.inputValue(), '写周报<>')
  assert.equal(taskRecord(user, 't2').name, '写周报')
  assert.equal(await page.locator('.el-message--success').count(), 0)

  await pane.getByRole('button', { name: '置顶' }).click()
  await message(page, '已置顶').waitFor()
  assert.equal(requestsTo('PUT', 't2/top').at(-1).query.topFlag, 'YES')
  await pane.getByRole('button', { name: '取消置顶' }).waitFor()

  await pane.getByRole('button', { name: '删除' }).click()
  await page.locator('.el-message-box').getByText('确定删除任务「写周报」吗？').waitFor()
  await page.locator('.el-message-box').getByRole('button', { name: '确定' }).click()
  await message(page, '已删除任务').waitFor()
  assert.equal(requestsTo('DELETE', 't2').length, 1)
  assert.equal(taskRecord(user, 't2'), null)
  await pane.getByText('未选择任务').waitFor()
  await page.locator('.task-row[data-task-id="t2"]').waitFor({ state: 'detached' })

  // without dates the task leaves the week view, and the detail with it
  await page.locator('.task-row[data-task-id="t1"] .task-row__name').click()
  await pane.getByRole('button', { name: /^时间设置：/ }).click()
  await pane.getByRole('button', { name: '清除安排' }).click()
  await message(page, '已清除安排').waitFor()
  assert.deepEqual(requestsTo('PUT', 't1/assign').at(-1).query, { startTime: '', endTime: '' })
  assert.equal(taskRecord(user, 't1').startTime, '')
  await pane.getByText('未选择任务').waitFor()
  assert.deepEqual(errors, [])
})

test('a remark whose save fails stays in the pane, the toast says so, and after leaving the task it is sent', async () => {
  const { page, user, errors } = await openTaskList(1440)
  const pane = page.getByRole('complementary', { name: '任务详情' })
  const open = async (id, name) => {
    await page.locator(`.task-row[data-task-id="${id}"] .task-row__name`).click()
    const field = pane.getByRole('textbox', { name: '任务名称，离开输入框后自动保存' })
    await waitUntil(async () => (await field.inputValue()) === name)
    return field
  }
  const remark = pane.getByRole('textbox', { name: '任务备注，离开输入框后自动保存' })
  const typed = '带上周报\n和上次的会议纪要'

  const name = await open('t1', '评审会')
  h.service.fault({ method: 'PUT', path: '/pro/personaltask/task/', status: 503, body: 'busy', times: 1 })
  await remark.click()
  await remark.fill(typed)
  await name.click()
  await message(page, '保存任务备注失败，已保留输入的内容，请重试').waitFor()
  assert.equal(await remark.inputValue(), typed)
  assert.equal(requestsTo('PUT', '').length, 1)
  assert.equal(taskRecord(user, 't1').remark ?? '', '')

  // Another task, then back: the typed remark is still there, and leaving the field sends it.
  await open('t2', '写周报')
  assert.equal(await remark.inputValue(), '')
  const back = await open('t1', '评审会')
  assert.equal(await remark.inputValue(), typed)
  await remark.click()
  await back.click()
  await waitUntil(() => taskRecord(user, 't1').remark === typed)
  assert.equal(requestsTo('PUT', '').length, 2)
  assert.equal(requestsTo('PUT', '').at(-1).body.remark, typed)
  assert.equal(await remark.inputValue(), typed)
  assert.deepEqual(errors, [])
})

test("during an outage of the task's goal names, reminders and time logs the pane says 加载失败 with 重试 in their rows, never that there are none, and shows them once the service is back", async () => {
  const { page, user, errors } = await openTaskList(1440)
  h.service.seedTasks(
    user,
    [{ ...TASKS[0], id: 't9', name: '读书会', goalId: 'g1', remindFlag: 'YES', actualDuration: 1.5 }],
    {
      goals: [{ id: 'g1', name: '年度读书计划' }],
    },
  )
  h.service.records.type('/personaltask/taskReminder/').insert(
    {
      taskId: 't9',
      remindType: 'CUSTOM',
      remindLeadValue: 15,
      remindLeadUnit: 'MINUTE',
    },
    user,
  )
  h.service.records
    .type('/tasklog/taskLog/')
    .insert({ taskId: 't9', startTime: '2026-12-13 09:00:00', endTime: '2026-12-13 10:30:00', duration: 1.5 }, user)
  // the task list answers; what the detail reads beside the task gets no answer
  const outage = h.service.fault({
    path: /^\/pro\/(goal\/goal\/list|personaltask\/taskReminder\/listByTask\/|tasklog\/taskLog\/getListByTask)/,
    drop: true,
  })
  await page.reload()
  await page.locator('.task-row[data-task-id="t9"] .task-row__name').click()
  const pane = page.getByRole('complementary', { name: '任务详情' })
  await pane.getByRole('button', { name: /^基本信息：/ }).click()
  const rows = { 归属目标: '年度读书计划', 提醒: '提前15分钟', 日志: '共 1 条 · 实际 1.5 小时' }
  for (const label of Object.keys(rows)) {
    const row = pane.locator(`.task-property-row[data-row="${label}"]`)
    await row.locator('[data-empty-state="failed"]').getByRole('button', { name: '重试' }).waitFor()
    assert.equal(await row.getAttribute('aria-label'), `${label}：加载失败`)
  }
  assert.doesNotMatch(await pane.textContent(), /无提醒|暂无日志|已归属目标/)

  outage()
  for (const [label, shown] of Object.entries(rows)) {
    const row = pane.locator(`.task-property-row[data-row="${label}"]`)
    await waitUntil(async () => (await row.getAttribute('aria-label')) === `${label}：${shown}`, {
      message: `the ${label} row never showed what the service holds`,
    })
  }
  assert.equal(await pane.locator('[data-empty-state="failed"]').count(), 0)
  assert.deepEqual(errors, [])
})
