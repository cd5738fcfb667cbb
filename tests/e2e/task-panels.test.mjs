// The task detail's side panels and subtask outline in a browser on a fixed clock against the
// stand-in service: repeat rule, repeat end and reminders saved with the exact requests, the
// reminder panel of a task without a start, the attachment limit, the parent link, and subtasks
// composed with Enter whose untouched placeholder goes when the detail closes.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { captureToasts, waitUntil } from '../lib/harness.mjs'
import { useHarness } from '../lib/suite.mjs'

// Wednesday 16 December 2026, 08:00 in Shanghai
const NOW = '2026-12-16 08:00:00'
const TASK = '/personaltask/task/'
const h = useHarness({ resetEach: true, fixture: { name: 'task-panels', at: '/__fixtures/task-panels/' } })

const TASKS = [
  { id: 't1', name: '写季度方案', status: 'TO_DO', startTime: '2026-12-16 09:00:00', endTime: '2026-12-16 10:00:00' },
  {
    id: 'c1',
    name: '收集数据',
    status: 'TO_DO',
    parentId: 't1',
    startTime: '2026-12-16 00:00:00',
    endTime: '2026-12-16 23:59:59',
  },
  { id: 't2', name: '读书', status: 'PENDING' },
  { id: 'p9', name: '年度规划', status: 'TO_DO' },
]

async function openDetail(query = '') {
  const { page, user, errors } = await h.newPage({ signedIn: true, clock: NOW })
  h.service.seedTasks(user, TASKS)
  const toasts = await captureToasts(page)
  await page.setViewportSize({ width: 1000, height: 800 })
  await page.goto(`${h.service.url}/__fixtures/task-panels/index.html${query}`)
  await page.waitForSelector('body[data-ready="1"]')
  return { page, user, errors, toasts }
}
const panels = (page) => page.evaluate(() => JSON.parse(JSON.stringify(window.__panels)))
const stored = (user, id) => h.service.records.type(TASK).get(id, user)
const layer = (page) => page.locator('.task-floating-layer')
const modifies = () => h.service.calls('PUT', `/pro${TASK}`)

test('repeat rule and repeat end are saved over the task with the exact requests', async () => {
  const { page, user, errors, toasts } = await openDetail()
  await page.locator('[data-row="recurrence"]').click()
  await layer(page).getByText('重复设置加载中…').waitFor({ state: 'detached' })
  assert.equal(await layer(page).getAttribute('aria-label'), '设置重复')
  await layer(page).getByRole('menuitemradio', { name: '每周' }).click()
  await layer(page).getByRole('button', { name: '确定' }).click()
  await toasts.waitFor('已更新重复设置')
  const [rule] = modifies()
  assert.deepEqual(
    {
      flag: rule.body.recurringFlag,
      rule: rule.body.recurrenceRule,
      end: rule.body.recurrenceEndType,
      name: rule.body.name,
      id: rule.body.id,
    },
    { flag: 'YES', rule: 'WEEKLY', end: 'NEVER', name: '写季度方案', id: 't1' },
  )
  assert.equal(stored(user, 't1').recurrenceEndType, 'NEVER', 'a repeating task is never stored without an end type')
  assert.equal(await layer(page).count(), 0)

  await page.locator('[data-row="end"]').click()
  await layer(page).getByRole('menuitemradio', { name: '按次数' }).click()
  const count = layer(page).locator('.end-count input')
  await count.fill('3')
  await count.press('Tab')
  await layer(page).getByRole('button', { name: '确定' }).click()
  await toasts.waitFor('已更新重复终止条件')
  const end = modifies()[1].body
  assert.deepEqual(
    {
      type: end.recurrenceEndType,
      count: end.recurrenceEndCount,
      date: end.recurrenceEndDate,
      rule: end.recurrenceRule,
    },
    { type: 'COUNT', count: 3, date: null, rule: 'WEEKLY' },
  )
  const saved = (await panels(page)).saved
  assert.deepEqual(
    saved.map((s) => s.fields.recurrenceRule ?? s.fields.recurrenceEndType),
    ['WEEKLY', 'COUNT'],
  )
  assert.deepEqual(errors, [])
})

test('a side panel stays open for clicks inside it and closes on Escape and on a click outside', async () => {
  const { page } = await openDetail()
  await page.locator('[data-row="recurrence"]').click()
  await layer(page).getByRole('menuitemradio', { name: '每天' }).waitFor()
  assert.equal(
    await page.evaluate(() => document.activeElement?.classList.contains('task-floating-layer')),
    true,
    'the layer takes the focus',
  )
  await layer(page).locator('.task-floating-layer__title').click()
  assert.equal(await layer(page).count(), 1)
  await page.keyboard.press('Escape')
  await waitUntil(async () => (await layer(page).count()) === 0, { message: 'Escape left the panel open' })
  await page.locator('[data-row="reminder"]').click()
  await layer(page).getByRole('button', { name: '准时' }).waitFor()
  await page.mouse.click(900, 700)
  await waitUntil(async () => (await layer(page).count()) === 0, { message: 'a click outside left the panel open' })
})

test('reminders: ticking one and clearing them all send the whole list; a task without a start goes to 去设置日期', async () => {
  const { page, toasts } = await openDetail()
  await page.locator('[data-row="reminder"]').click()
  await layer(page).getByRole('button', { name: '提前30分钟' }).click()
  await layer(page).getByRole('button', { name: '确定' }).click()
  await toasts.waitFor('已更新提醒')
  const syncs = () => h.service.requests('/pro/personaltask/taskReminder/sync/t1')
  assert.deepEqual(syncs()[0].body, [
    { taskId: 't1', remindType: 'BEFORE_30M', remindLeadValue: null, remindLeadUnit: null, atTime: null },
  ])

  await page.locator('[data-row="reminder"]').click()
  const ticked = layer(page).getByRole('button', { name: '提前30分钟' })
  await waitUntil(async () => (await ticked.getAttribute('aria-pressed')) === 'true', {
    message: 'the saved reminder was not loaded',
  })
  await ticked.click()
  await layer(page).getByRole('button', { name: '确定' }).click()
  await toasts.waitFor('已清除提醒')
  assert.deepEqual(syncs()[1].body, [])
  assert.deepEqual((await panels(page)).saved.at(-1), { taskId: 't1', fields: [] })

  await page.goto(`${h.service.url}/__fixtures/task-panels/index.html?task=t2&start=&end=`)
  await page.waitForSelector('body[data-ready="1"]')
  await page.locator('[data-row="reminder"]').click()
  await layer(page).getByText('请先设置任务开始时间，再设置提醒').waitFor()
  await layer(page).getByRole('button', { name: '去设置日期' }).click()
  assert.equal((await panels(page)).schedules, 1)
})

test('a task with four attachments takes one more upload and refuses the sixth', async () => {
  const { page, user, toasts } = await openDetail()
  const files = h.service.records.type('/support/attachment/')
  for (const n of [1, 2, 3, 4])
    files.insert(
      { name: `旧附件${n}.txt`, size: '1B', length: 1, entityId: 't1', entityType: 'task', moduleCode: 'personaltask' },
      user,
    )
  await page.locator('[data-row="attachment"]').click()
  const panel = page.locator('.task-detail-attachment-panel')
  await panel.locator('.attachment-panel__count', { hasText: '4/5' }).waitFor()
  const input = panel.locator('[data-attachment-uploader] input[type=file]')
  await input.setInputFiles({ name: '第五个.txt', mimeType: 'text/plain', buffer: Buffer.from('五') })
  await panel.locator('.attachment-panel__count', { hasText: '5/5' }).waitFor()
  assert.ok((await panel.locator('.attachment-panel__name').allTextContents()).includes('第五个.txt'))
  assert.deepEqual((await panels(page)).changed, ['t1'])
  await input.setInputFiles({ name: '第六个.txt', mimeType: 'text/plain', buffer: Buffer.from('六') })
  await toasts.waitFor('附件数量不能超过 5 个')
  assert.equal(h.service.requests('/pro/support/attachment/uploadChunk').length, 1)
})

test('the parent link dialog saves the chosen parent over the task', async () => {
  const { page, user, toasts } = await openDetail()
  await page.locator('[data-row="link"]').click()
  const dialog = page.locator('.task-detail-link-panel')
  await dialog.getByText('选择当前任务的上级任务，保存后立即生效。').waitFor()
  await dialog.locator('input').first().fill('年度')
  await page.locator('.el-autocomplete-suggestion li', { hasText: '年度规划' }).click()
  await dialog.getByRole('button', { name: '保存' }).click()
  await toasts.waitFor('已更新关联任务')
  assert.equal(stored(user, 't1').parentId, 'p9')
  assert.equal(modifies().at(-1).body.parentId, 'p9')
  assert.deepEqual((await panels(page)).saved.at(-1), { taskId: 't1', fields: 'parent' })
})

test('subtasks composed with Enter; closing the detail deletes only the untouched placeholder', async () => {
  const { page, user, errors } = await openDetail()
  await page.locator('.task-subtask-row[data-subtask-id="c1"]').waitFor()
  await page.getByRole('button', { name: '添加子任务' }).click()
  const first = page.getByRole('textbox', { name: '子任务标题，当前为系统默认名占位' })
  await first.waitFor()
  const created = h.service.calls('POST', `/pro${TASK}*`)[0]
  assert.deepEqual(
    {
      name: created.body.name,
      parentId: created.body.parentId,
      startTime: created.body.startTime,
      endTime: created.body.endTime,
      status: created.body.status,
    },
    {
      name: '未命名子任务',
      parentId: 't1',
      startTime: '2026-12-16 00:00:00',
      endTime: '2026-12-16 23:59:59',
      status: 'IN_PROGRESS',
    },
  )
  await page.keyboard.type('整理图表')
  await page.keyboard.press('Enter')
  await waitUntil(async () => (await page.locator('.is-composer').count()) === 2, {
    message: 'no second row after Enter',
  })
  const [firstId, secondId] = await page
    .locator('.is-composer')
    .evaluateAll((rows) => rows.map((r) => r.dataset.subtaskId))
  assert.equal(stored(user, firstId).name, '整理图表')
  assert.equal(await page.evaluate(() => document.activeElement?.closest('.is-composer')?.dataset.subtaskId), secondId)
  assert.deepEqual((await panels(page)).summary, { total: 3, done: 0 })

  await page.getByRole('button', { name: '关闭详情' }).click()
  await waitUntil(() => stored(user, secondId) === null, { message: 'the untouched placeholder was kept' })
  const removals = h.service.calls('DELETE', `/pro${TASK}*`)
  assert.deepEqual(
    removals.map((r) => r.path),
    [`/pro${TASK}${secondId}`],
  )
  assert.equal(stored(user, firstId).name, '整理图表')
  assert.deepEqual(errors, [])
})
