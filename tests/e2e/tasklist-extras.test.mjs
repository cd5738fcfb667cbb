// The task list's extras on a fixed Monday: reordering a day by dragging a row, the quick-add line
// above the list, and the week's spreadsheets (export, then the same file imported back).
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { captureToasts, waitUntil } from '../lib/helpers.mjs'
import { webRequire } from '../lib/web-modules.mjs'
import { mkdtemp } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'

const ExcelJS = webRequire('exceljs')
const NOW = new Date('2026-12-14T10:00:00+08:00') // Monday
const DAY = 'date:2026-12-14'
const TASKS = [
  { id: 't1', name: '评审会', status: 'TO_DO', startTime: '2026-12-14 14:00:00', endTime: '2026-12-14 15:00:00' },
  { id: 't2', name: '写周报', status: 'TO_DO', startTime: '2026-12-14 16:00:00', endTime: '2026-12-14 17:00:00' },
  { id: 't3', name: '回邮件', status: 'TO_DO', startTime: '2026-12-14 18:00:00', endTime: '2026-12-14 19:00:00' },
  { id: 'n1', name: '下周的事', status: 'TO_DO', startTime: '2026-12-22 09:00:00', endTime: '2026-12-22 10:00:00' },
]

const h = useHarness()

let lastPage = null
async function openTaskList({ buttons } = {}) {
  await lastPage?.close()
  h.service.reset()
  const { page, user, errors } = await h.newPage({ signedIn: true, clock: NOW, ...(buttons ? { buttons } : {}) })
  lastPage = page
  h.service.seedTasks(user, TASKS)
  await page.setViewportSize({ width: 1400, height: 900 })
  await page.goto(`${h.service.url}/index.html#/taskList`)
  await page.locator(`.task-group[data-group="${DAY}"] .task-row`).first().waitFor()
  return { page, user, errors }
}

const message = (page, text) => page.locator('.el-message').filter({ hasText: text }).first()
const rowNames = (page, groupKey) =>
  page.locator(`.task-group[data-group="${groupKey}"] .task-row__name`).allTextContents()
const puts = (suffix) =>
  h.service.calls('PUT', new RegExp(`^/pro/personaltask/task/(.*/)?${suffix.replace(/^\//, '')}$`))
const row = (page, id) => page.locator(`.task-group[data-group="${DAY}"] .task-row[data-task-id="${id}"]`)

// Drops `id` on the upper or lower half of the row of `targetId`.
async function dragOnto(page, id, targetId, half) {
  const target = row(page, targetId)
  const box = await target.boundingBox()
  await row(page, id).dragTo(target, { targetPosition: { x: box.width / 2, y: half === 'lower' ? box.height - 6 : 6 } })
}

test('dragging a row within its day reorders the whole group and saves; a refused save goes back', async () => {
  const { page, errors } = await openTaskList()
  assert.deepEqual(await rowNames(page, DAY), ['评审会', '写周报', '回邮件'])
  await dragOnto(page, 't1', 't3', 'lower')
  await message(page, '顺序已保存').waitFor()
  assert.deepEqual(puts('/reorder').at(-1).body, ['t2', 't3', 't1'])
  assert.deepEqual(await rowNames(page, DAY), ['写周报', '回邮件', '评审会'])

  // the upper half of a row means "before"; dropping a row where it already is sends nothing
  await dragOnto(page, 't1', 't2', 'upper')
  await waitUntil(() => puts('/reorder').length === 2, { message: 'no second reorder' })
  assert.deepEqual(puts('/reorder').at(-1).body, ['t1', 't2', 't3'])
  await waitUntil(async () => (await rowNames(page, DAY))[0] === '评审会', { message: 'order not shown' })

  h.expectRefusal({ path: '/pro/personaltask/task/reorder', status: 500 })
  await page.route('**/personaltask/task/reorder*', (route) => route.fulfill({ status: 500, body: 'refused' }))
  await dragOnto(page, 't3', 't1', 'upper')
  await message(page, '保存顺序失败，请重试').waitFor()
  assert.deepEqual(await rowNames(page, DAY), ['评审会', '写周报', '回邮件'])
  assert.deepEqual(errors, [])
})

test('a quick-added line is listed and highlighted; outside the view it says where to look', async () => {
  const { page } = await openTaskList()
  const input = page.locator('.task-list-page__header .quick-add__input input')
  await input.fill('明天下午3点开会')
  await input.press('Enter')
  const created = page.locator('.task-group[data-group="date:2026-12-15"] .task-row[data-new]')
  await created.waitFor()
  assert.equal(await created.locator('.task-row__name').textContent(), '开会')
  await created.waitFor({ state: 'detached' }) // the highlight fades after its moment
  await page.locator('.task-group[data-group="date:2026-12-15"] .task-row').filter({ hasText: '开会' }).waitFor()

  await page.locator('.task-list-page__view[data-view="today"]').click()
  await page.locator('.task-list-page__view[data-view="today"].is-active').waitFor()
  await input.fill('后天上午10点整理书架')
  await input.press('Enter')
  await message(page, '新任务不在当前视图，可切换左侧「周视图」查看').waitFor()

  // Ctrl+Enter hands the line to the add form, created on first use
  await input.fill('想一想年终总结')
  await input.press('Control+Enter')
  const form = page.locator('.el-dialog').filter({ hasText: '创建任务' })
  await form.waitFor()
  assert.equal(await form.getByPlaceholder('请输入任务名称').inputValue(), '想一想年终总结')
})

test('the week exports to a spreadsheet that imports back as the same tasks', async () => {
  const { page } = await openTaskList()
  const bar = page.getByRole('group', { name: '周次切换' })
  await bar.getByRole('button', { name: '周操作' }).click()
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('menuitem', { name: '批量导出' }).click(),
  ])
  const exported = h.service.requests('/pro/personaltask/task/exportExcel').at(-1)
  assert.deepEqual(exported.query, {
    startTimeBeginForQuery: '2026-12-14 00:00:00',
    startTimeEndForQuery: '2026-12-20 23:59:59',
  })
  assert.match(download.suggestedFilename(), /^任务\d{14}\.xlsx$/)
  const file = join(await mkdtemp(join(tmpdir(), 'tasklist-')), download.suggestedFilename())
  await download.saveAs(file)
  const book = new ExcelJS.Workbook()
  await book.xlsx.readFile(file)
  const names = []
  book.worksheets[0].eachRow((r, n) => n > 1 && names.push(r.getCell(1).text))
  assert.deepEqual(names.sort(), ['写周报', '回邮件', '评审会'])

  await bar.getByRole('button', { name: '周操作' }).click()
  const [chooser] = await Promise.all([
    page.waitForEvent('filechooser'),
    page.getByRole('menuitem', { name: '批量导入' }).click(),
  ])
  await chooser.setFiles(file)
  await message(page, '成功导入 3 条任务').waitFor()
  await waitUntil(async () => (await rowNames(page, DAY)).length === 6, { message: 'imported tasks not listed' })
  assert.deepEqual((await rowNames(page, DAY)).sort(), ['写周报', '写周报', '回邮件', '回邮件', '评审会', '评审会'])
  const upload = h.service.requests('/pro/personaltask/task/importExcel')
  assert.equal(upload.length, 1)
})

test("import refuses a wrong file before sending, and shows the service's reason", async () => {
  const { page } = await openTaskList()
  const toasts = await captureToasts(page) // each toast as it appears, however briefly it stays
  const input = page.locator('input[data-import-input]')
  await input.setInputFiles({ name: 'plan.csv', mimeType: 'text/csv', buffer: Buffer.from('a,b') })
  await toasts.waitFor('导入文件只能是xls、xlsx格式', { timeout: 30000 })
  await input.setInputFiles({
    name: 'plan.XLSX',
    mimeType: 'application/octet-stream',
    buffer: Buffer.alloc(10 * 1024 * 1024 + 1),
  })
  await toasts.waitFor('上传文件大小不能超过 10MB', { timeout: 30000 })
  assert.equal(h.service.requests('/pro/personaltask/task/importExcel').length, 0)

  const book = new ExcelJS.Workbook()
  const sheet = book.addWorksheet('任务')
  sheet.addRow(['任务名称', '开始时间'])
  sheet.addRow(['好的一行', '2026-12-15 09:00'])
  sheet.addRow([])
  sheet.addRow(['坏时间', '2026-12-40 09:00'])
  h.expectRefusal({ method: 'POST', path: '/pro/personaltask/task/importExcel', status: 400 })
  await input.setInputFiles({
    name: 'plan.xlsx',
    mimeType: 'application/octet-stream',
    buffer: Buffer.from(await book.xlsx.writeBuffer()),
  })
  await toasts.waitFor('导入失败：第 4 行：开始时间「2026-12-40 09:00」无法识别', { timeout: 30000 })
  assert.equal(h.service.requests('/pro/personaltask/task/importExcel').length, 1)
  assert.equal(await page.locator('.task-row').filter({ hasText: '好的一行' }).count(), 0)
})

test('without the import and export permissions the week menu offers neither', async () => {
  const { page } = await openTaskList({ buttons: ['personaltask:task:query'] })
  await page.getByRole('group', { name: '周次切换' }).getByRole('button', { name: '周操作' }).click()
  await page.getByRole('menuitem', { name: '下载模板' }).waitFor()
  assert.equal(await page.getByRole('menuitem', { name: '批量导入' }).count(), 0)
  assert.equal(await page.getByRole('menuitem', { name: '批量导出' }).count(), 0)
})
