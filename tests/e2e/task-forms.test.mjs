// Task forms and the task table against the stand-in service on a fixed clock: required name,
// end before start, a weekly task with a reminder, the light style, the detail texts, deletion
// with undo, batch complete, export and import.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const NOW = new Date('2026-12-14T10:00:00+08:00')
const h = useHarness()

/** The task table, signed in, with seeded tasks; `settings` changes the personal settings. */
let lastPage = null
async function openTable({ tasks = [], settings } = {}) {
  // one page at a time: an earlier test's page must not keep the machine busy
  await lastPage?.close()
  h.service.reset()
  const { page, user } = await h.newPage({ signedIn: true })
  lastPage = page
  h.service.seedTasks(user, tasks)
  if (settings) {
    await fetch(`${h.service.url}/pro/mconfig/tavikConfig/`, {
      method: 'PUT',
      headers: { 'Content-Type': 'application/json', 'X-Token': user.token },
      body: JSON.stringify(settings),
    })
  }
  const errors = []
  page.on('pageerror', (err) => errors.push(err.message))
  await page.clock.install({ time: NOW })
  // the clock is the browser context's: a test that paused it must not leave the next one paused
  await page.clock.resume()
  await page.goto(`${h.service.url}/index.html#/assistive/task`)
  await page.waitForSelector('.task-table-page__toolbar')
  await waitUntil(() => h.service.calls('GET', '/pro/personaltask/task/page').length > 0)
  return { page, user, errors }
}

const dialog = (page, title) =>
  page.locator('.el-dialog').filter({ has: page.locator(`.el-dialog__title:text-is("${title}")`) })
const field = (scope, label) =>
  scope
    .locator('.el-form-item')
    .filter({ has: scope.page().locator(`label:text-is("${label}")`) })
    .first()
const message = (page, text) => page.locator('.el-message').filter({ hasText: text }).first()

async function setDate(scope, label, value) {
  const input = field(scope, label).locator('input')
  await input.click()
  await input.fill(value)
  await input.press('Enter')
  // closes the picker's panel (Escape would close the whole dialog)
  await scope.locator('.el-dialog__title').click()
}

test('"新增" checks the name and the times, then saves a weekly task with its reminder', async () => {
  const { page, errors } = await openTable()
  await page.getByRole('button', { name: '新增', exact: true }).click()
  const add = dialog(page, '创建任务')
  await add.waitFor()
  await add.getByRole('button', { name: '保存' }).click()
  await field(add, '任务名称').locator('.el-form-item__error:text-is("【名称】不能为空")').waitFor()
  assert.equal(h.service.calls('POST', '/pro/personaltask/task/').length, 0)

  await field(add, '任务名称').locator('input').fill('周会<b>准备</b>')
  await setDate(add, '开始时间', '2026-12-16 09:00:00')
  await setDate(add, '结束时间', '2026-12-16 08:00:00')
  await message(page, '结束时间不能早于开始时间').waitFor()
  await add.getByRole('button', { name: '保存' }).click()
  await waitUntil(() => errors.length === 0)
  assert.equal(h.service.calls('POST', '/pro/personaltask/task/').length, 0)

  await setDate(add, '结束时间', '2026-12-16 10:00:00')
  // status followed the times: a future start gives "待办" (TO_DO)
  await field(add, '任务状态')
    .locator('.el-select__selected-item:not(.is-hidden)')
    .filter({ hasText: '待办' })
    .waitFor()

  await add.locator('.task-reminder').getByRole('button', { name: '设置提醒' }).click()
  const reminders = dialog(page, '设置提醒')
  await reminders.locator('.el-checkbox').filter({ hasText: '提前30分钟' }).click()
  await reminders.getByRole('button', { name: '确定' }).click()
  await add.locator('.task-reminder .el-tag').filter({ hasText: '提前30分钟 （2026-12-16 08:30）' }).waitFor()

  await field(add, '重复任务').locator('.el-radio').filter({ hasText: '是' }).click()
  // The rule panel closes on any scroll; scroll events fire with the next frame, so the trigger is
  // brought into view and the frame drawn before the click opens the panel.
  await add.locator('.recurrence-trigger').scrollIntoViewIfNeeded()
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))))
  await add.locator('.recurrence-trigger').click()
  await page.locator('.recurrence-panel .recurrence-item').filter({ hasText: '每周' }).first().click()
  await add.locator('.recurrence-trigger:text-is("每周")').waitFor()
  await add.getByRole('button', { name: '保存' }).click()
  await waitUntil(() => h.service.calls('POST', '/pro/personaltask/task/').length === 1)
  const body = h.service.calls('POST', '/pro/personaltask/task/')[0].body
  assert.equal(body.name, '周会<b>准备</b>')
  assert.equal(body.status, 'TO_DO')
  assert.equal(body.startTime, '2026-12-16 09:00:00')
  assert.equal(body.endTime, '2026-12-16 10:00:00')
  assert.equal(body.recurringFlag, 'YES')
  assert.equal(body.recurrenceRule, 'WEEKLY')
  assert.equal(body.recurrenceEndType, 'NEVER')
  assert.deepEqual(body.reminderList, [
    { taskId: '', remindType: 'BEFORE_30M', remindLeadValue: null, remindLeadUnit: null, atTime: null },
  ])
  await add.waitFor({ state: 'hidden' })
  // the name is shown as text in the table
  await page.locator('.task-table-page .el-table__body').getByText('周会<b>准备</b>').waitFor()
  // a saved record's attachments are kept: no discard request after the save
  assert.equal(h.service.calls('DELETE', '/pro/personaltask/task/*').length, 0)
  assert.deepEqual(errors, [])
})

test('closing an unsaved add dialog discards its attachments', async () => {
  const { page } = await openTable()
  await page.getByRole('button', { name: '新增', exact: true }).click()
  const add = dialog(page, '创建任务')
  await add.waitFor()
  await add.getByRole('button', { name: '取消' }).click()
  await waitUntil(() => h.service.calls('DELETE', /^\/pro\/personaltask\/task\/.*\/discardAttachment$/).length > 0)
})

test('the light style opens the small dialog; "更多选项" opens the full one with the values kept', async () => {
  const { page } = await openTable({ settings: { entryStyle: 'LIGHT' } })
  await page.getByRole('button', { name: '新增', exact: true }).click()
  const add = dialog(page, '创建任务')
  await add.waitFor()
  assert.equal(await add.evaluate((el) => el.style.getPropertyValue('--el-dialog-width') || el.style.width), '440px')
  assert.deepEqual(await add.locator('.el-form-item__label').allInnerTexts(), [
    '任务名称',
    '开始时间',
    '结束时间',
    '任务类别',
  ])
  await field(add, '任务名称').locator('input').fill('买菜')
  await setDate(add, '开始时间', '2026-12-15 18:00:00')
  await add.getByRole('button', { name: '更多选项' }).click()
  await add.locator('.el-divider').filter({ hasText: '高级选项' }).waitFor()
  assert.equal(await add.evaluate((el) => el.style.getPropertyValue('--el-dialog-width') || el.style.width), '800px')
  assert.equal(await field(add, '任务名称').locator('input').inputValue(), '买菜')
  assert.equal(await field(add, '开始时间').locator('input').inputValue(), '2026-12-15 18:00:00')
  await add.getByRole('button', { name: '收起更多选项' }).click()
  await add.getByRole('button', { name: '更多选项' }).waitFor()
  assert.equal(await field(add, '任务名称').locator('input').inputValue(), '买菜')
})

test('the detail shows the repeat rule and its end', async () => {
  const { page } = await openTable({
    tasks: [
      {
        id: 'w1',
        name: '周报',
        status: 'TO_DO',
        startTime: '2026-12-16 09:00:00',
        recurringFlag: 'YES',
        recurrenceRule: 'WEEKLY',
        recurrenceEndType: 'COUNT',
        recurrenceEndCount: 8,
        remark: '<img src=x onerror=alert(1)>',
      },
    ],
  })
  await page
    .locator('.task-table-page .el-table__body tr')
    .filter({ hasText: '周报' })
    .getByText('周报', { exact: true })
    .dblclick()
  const detail = dialog(page, '任务详情')
  await detail.waitFor()
  const cell = (label) =>
    detail
      .locator('.el-descriptions__label')
      .filter({ hasText: new RegExp(`^${label}$`) })
      .locator('xpath=following-sibling::td[1]')
  assert.equal(await cell('重复规则').innerText(), '每周')
  assert.equal(await cell('重复终止类型').innerText(), '重复次数')
  assert.equal(await cell('结束条件').innerText(), '重复 8 次')
  assert.equal(await detail.locator('.task-detail__remark').innerText(), '<img src=x onerror=alert(1)>')
  assert.equal(await detail.locator('img').count(), 0)
})

test('deleting shows the undo bar: "撤销" sends no DELETE, five seconds on the clock send it', async () => {
  const { page } = await openTable({
    tasks: [
      { id: 'd1', name: '甲任务', status: 'TO_DO' },
      { id: 'd2', name: '乙任务', status: 'TO_DO' },
    ],
  })
  const row = (name) => page.locator('.task-table-page .el-table__body tr').filter({ hasText: name })
  const deletes = () => h.service.calls('DELETE', '/pro/personaltask/task/*')

  await row('甲任务').locator('.task-table-page__remove').click()
  await page
    .locator('.el-message-box')
    .filter({ hasText: '确定删除该任务吗？删除后 5 秒内可撤销。' })
    .getByRole('button', { name: '确定' })
    .click()
  await page.locator('.task-table-page__undo').filter({ hasText: '已删除 1 条任务（5s）' }).waitFor()
  await row('甲任务').waitFor({ state: 'detached' })
  const pagesBefore = h.service.calls('GET', '/pro/personaltask/task/page').length
  await page.locator('.task-table-page__undo').getByRole('button', { name: '撤销' }).click()
  await message(page, '已撤销删除').waitFor()
  await waitUntil(() => h.service.calls('GET', '/pro/personaltask/task/page').length > pagesBefore)
  await row('甲任务').waitFor()
  await page.clock.runFor(6000)
  assert.equal(deletes().length, 0)

  // From here the page's clock moves only with the test: on a busy machine real seconds would
  // count down the undo window before the test reads it.
  await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000)
  await row('乙任务').locator('.task-table-page__remove').click()
  await page.locator('.el-message-box').getByRole('button', { name: '确定' }).click()
  await page.locator('.task-table-page__undo').waitFor()
  await page.clock.runFor(4000)
  await page.locator('.task-table-page__undo').filter({ hasText: '（1s）' }).waitFor()
  assert.equal(deletes().length, 0)
  await page.clock.runFor(1000)
  await waitUntil(() => deletes().length === 1)
  assert.equal(deletes()[0].path, '/pro/personaltask/task/d2')
  await page.locator('.task-table-page__undo').waitFor({ state: 'detached' })
})

test('"批量完成" warns without a selection and completes the selected tasks', async () => {
  const { page } = await openTable({
    tasks: [
      { id: 'c1', name: '丙任务', status: 'TO_DO' },
      { id: 'c2', name: '丁任务', status: 'TO_DO' },
    ],
  })
  await page.getByRole('button', { name: '批量完成' }).click()
  await message(page, '请先选择要完成的任务').waitFor()
  assert.equal(h.service.calls('*', /^\/pro\/personaltask\/task\/.*\/changeStatus$/).length, 0)
  for (const name of ['丙任务', '丁任务']) {
    await page.locator('.task-table-page .el-table__body tr').filter({ hasText: name }).locator('.el-checkbox').click()
  }
  await page.getByRole('button', { name: '批量完成' }).click()
  await page
    .locator('.el-message-box')
    .filter({ hasText: '确定把选中的 2 条任务标记为完成吗？' })
    .getByRole('button', { name: '确定' })
    .click()
  await message(page, '已完成 2 条').waitFor()
  const changes = h.service.calls('*', /^\/pro\/personaltask\/task\/.*\/changeStatus$/)
  assert.deepEqual(changes.map((e) => [e.method, e.path, e.query.status]).sort(), [
    ['PUT', '/pro/personaltask/task/c1/changeStatus', 'COMPLETED'],
    ['PUT', '/pro/personaltask/task/c2/changeStatus', 'COMPLETED'],
  ])
})

test('an Excel export downloads a workbook; a file that is not Excel is refused before upload', async () => {
  const { page } = await openTable({ tasks: [{ id: 'e1', name: '导出任务', status: 'TO_DO' }] })
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: '批量导出' }).click(),
  ])
  assert.match(download.suggestedFilename(), /^任务\d{14}\.xlsx$/)
  const file = await download.createReadStream()
  const chunks = []
  for await (const chunk of file) chunks.push(chunk)
  assert.equal(Buffer.concat(chunks).subarray(0, 2).toString(), 'PK')

  await page
    .locator('.task-table-page__upload input[type=file]')
    .setInputFiles({ name: 'plan.csv', mimeType: 'text/csv', buffer: Buffer.from('a,b') })
  await message(page, '导入文件只能是xls、xlsx格式').waitFor()
  assert.equal(h.service.calls('POST', '/pro/personaltask/task/importExcel').length, 0)
})

test('a new task gets its code from the service: shown in the detail, kept on edits, a fresh one for a copy', async () => {
  const { page, user } = await openTable({ tasks: [{ id: 'old', name: '旧任务', code: 'T20261214001' }] })
  h.service.clock.set(NOW)
  await page.getByRole('button', { name: '新增', exact: true }).click()
  const add = dialog(page, '创建任务')
  await add.waitFor()
  await field(add, '任务名称').locator('input').fill('买菜')
  await add.getByRole('button', { name: '保存' }).click()
  await add.waitFor({ state: 'hidden' })
  const saved = h.service.calls('POST', '/pro/personaltask/task/')[0]
  assert.equal(saved.body.code ?? '', '', 'the form sends no code of its own')

  await page
    .locator('.task-table-page .el-table__body tr')
    .filter({ hasText: '买菜' })
    .getByText('买菜', { exact: true })
    .dblclick()
  const detail = dialog(page, '任务详情')
  await detail.waitFor()
  const cell = detail
    .locator('.el-descriptions__label')
    .filter({ hasText: /^任务编码$/ })
    .locator('xpath=following-sibling::td[1]')
  await page.waitForFunction(
    (el) => el.innerText.trim() !== '-' && el.innerText.trim() !== '',
    await cell.elementHandle(),
  )
  assert.equal(await cell.innerText(), 'T20261214002')

  const call = async (method, path, body) => {
    const res = await fetch(`${h.service.url}/pro/personaltask/task/${path}`, {
      method,
      headers: { 'Content-Type': 'application/json', 'X-Token': user.token },
      body: body && JSON.stringify(body),
    })
    return (await res.json()).data
  }
  const [task] = (await call('GET', 'list')).filter((t) => t.name === '买菜')
  assert.equal((await call('PUT', '', { ...task, name: '买水果', code: 'X1' })).code, 'T20261214002')
  assert.equal((await call('POST', `${task.id}/addSingleByCopy`)).code, 'T20261214003')
  assert.equal((await call('POST', '', { name: '自带编码', code: 'MINE', status: 'PENDING' })).code, 'T20261214004')
})
