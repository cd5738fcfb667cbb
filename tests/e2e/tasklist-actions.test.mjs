// Row and group actions of the task list on a fixed Monday: the completion checkbox with its
// confirmation in the collection box and the refusal text, postponing the overdue group keeping
// each task's day span, and keyboard reorder with its rollback.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const NOW = new Date('2026-12-14T10:00:00+08:00') // Monday
const TASKS = [
  { id: 't1', name: '评审会', status: 'TO_DO', startTime: '2026-12-14 14:00:00', endTime: '2026-12-14 15:00:00' },
  { id: 't2', name: '写周报', status: 'TO_DO', startTime: '2026-12-14 16:00:00', endTime: '2026-12-14 17:00:00' },
  { id: 'o1', name: '昨天的发票', status: 'TO_DO', startTime: '2026-12-13 09:00:00', endTime: '2026-12-13 10:00:00' },
  { id: 'o2', name: '三天的旧活', status: 'EXPIRED', startTime: '2026-12-10 09:00:00', endTime: '2026-12-12 18:00:00' },
  { id: 's1', name: '只有开始的旧事', status: 'TO_DO', startTime: '2026-12-10 08:30:00' },
  { id: 'i1', name: '想读的书', status: 'PENDING' },
]

const h = useHarness()

const puts = (suffix) =>
  h.service.calls('PUT', new RegExp(`^/pro/personaltask/task/(.*/)?${suffix.replace(/^\//, '')}$`))

let lastPage = null
async function openTaskList(view) {
  await lastPage?.close()
  h.service.reset()
  const { page, user, errors } = await h.newPage({ signedIn: true, clock: NOW })
  lastPage = page
  h.service.seedTasks(user, TASKS)
  await page.setViewportSize({ width: 1400, height: 900 })
  await page.goto(`${h.service.url}/index.html#/taskList`)
  await page.locator('.task-group').first().waitFor()
  if (view) {
    await page.locator(`.task-list-page__view[data-view="${view}"]`).click()
    await page.locator(`.task-list-page__view[data-view="${view}"].is-active`).waitFor()
    await page.locator('.task-row').first().waitFor()
  }
  return { page, user, errors }
}

const message = (page, text) => page.locator('.el-message').filter({ hasText: text }).first()
const rowNames = (page, groupKey) =>
  page.locator(`.task-group[data-group="${groupKey}"] .task-row__name`).allTextContents()

test('the checkbox completes and restores in the week view without asking, and shows the refusal', async () => {
  const { page, errors } = await openTaskList()
  const row = page.locator('.task-row[data-task-id="t1"]')
  await row.getByRole('checkbox', { name: '完成 评审会' }).check()
  await message(page, '已标记完成').waitFor()
  assert.equal(await page.locator('.el-message-box').count(), 0)
  assert.equal(puts('/t1/changeStatus').at(-1).query.status, 'COMPLETED')
  assert.equal(await row.locator('.task-row__status').textContent(), '已完成')
  await row.getByRole('checkbox', { name: '恢复为待办 评审会' }).uncheck()
  await message(page, '已恢复为待办').waitFor()
  assert.equal(puts('/t1/changeStatus').at(-1).query.status, 'TO_DO')

  h.expectRefusal({ method: 'PUT', path: '/pro/personaltask/task/t2/changeStatus', status: 500 })
  await page.route('**/personaltask/task/t2/changeStatus*', (route) => route.fulfill({ status: 500, body: 'refused' }))
  const other = page.locator('.task-row[data-task-id="t2"]').getByRole('checkbox')
  await other.click()
  await message(page, '标记完成失败，请重试').waitFor()
  await waitUntil(async () => !(await other.isChecked()))
  assert.deepEqual(errors, [])
})

test('in the collection box the checkbox asks first; declining sends nothing', async () => {
  const { page } = await openTaskList('inbox')
  const box = page.locator('.task-row[data-task-id="i1"]').getByRole('checkbox', { name: '完成 想读的书' })
  await box.click()
  const confirm = page.locator('.el-message-box').filter({ hasText: '是否将该任务标记为完成？' })
  await confirm.waitFor()
  assert.equal(await confirm.locator('.el-message-box__title').textContent(), '确认完成')
  await confirm.getByRole('button', { name: '取消' }).click()
  await waitUntil(async () => !(await box.isChecked()))
  assert.equal(puts('/i1/changeStatus').length, 0)

  await box.click()
  await confirm.getByRole('button', { name: '标记完成' }).click()
  await message(page, '已标记完成').waitFor()
  assert.equal(puts('/i1/changeStatus').at(-1).query.status, 'COMPLETED')
  await waitUntil(async () => (await page.locator('.task-row[data-task-id="i1"]').count()) === 0)
})

test('"顺延全部" moves every overdue task to today keeping its day span and reopens an expired one', async () => {
  const { page } = await openTaskList('today')
  const group = page.locator('.task-group[data-group="overdue"]')
  await group.getByRole('button', { name: '顺延全部 3 条' }).click()
  await message(page, '已顺延 3 条任务到今天').waitFor()
  const assigned = Object.fromEntries(
    puts('/assign').map((e) => [e.path.split('/').at(-2), [e.query.startTime, e.query.endTime]]),
  )
  assert.deepEqual(assigned, {
    o1: ['2026-12-14 09:00:00', '2026-12-14 10:00:00'],
    o2: ['2026-12-14 09:00:00', '2026-12-16 18:00:00'],
    s1: ['2026-12-14 08:30:00', ''],
  })
  await waitUntil(() => puts('/o2/changeStatus').length === 1)
  assert.equal(puts('/o2/changeStatus')[0].query.status, 'TO_DO')
  await waitUntil(async () => (await group.count()) === 0)
  assert.deepEqual(
    (await rowNames(page, 'date:2026-12-14')).sort(),
    ['三天的旧活', '写周报', '只有开始的旧事', '昨天的发票', '评审会'].sort(),
  )
})

test('Alt+ArrowDown moves a row down and saves; a refused save restores the order', async () => {
  const { page } = await openTaskList()
  const day = 'date:2026-12-14'
  assert.deepEqual(await rowNames(page, day), ['评审会', '写周报'])
  await page.locator('.task-row[data-task-id="t1"]').focus()
  await page.keyboard.press('Alt+ArrowDown')
  await message(page, '顺序已保存').waitFor()
  assert.deepEqual(puts('/reorder').at(-1).body, ['t2', 't1'])
  assert.deepEqual(await rowNames(page, day), ['写周报', '评审会'])

  h.expectRefusal({ path: '/pro/personaltask/task/reorder', status: 500 })
  await page.route('**/personaltask/task/reorder*', (route) => route.fulfill({ status: 500, body: 'refused' }))
  await page.locator('.task-row[data-task-id="t1"]').focus()
  await page.keyboard.press('Alt+ArrowUp')
  await message(page, '保存顺序失败，请重试').waitFor()
  assert.deepEqual(await rowNames(page, day), ['写周报', '评审会'])
})

test('the week batch menu confirms with the shown range, declining sends nothing', async () => {
  const { page } = await openTaskList()
  const bar = page.getByRole('group', { name: '周次切换' })
  await bar.getByRole('button', { name: '周操作' }).click()
  await page.getByRole('menuitem', { name: '推迟至下周' }).click()
  const box = page.locator('.el-message-box').filter({
    hasText: '将 2026.12.14 - 2026.12.20 这一周内未完成任务批量顺延到下一周（2026.12.21 - 2026.12.27），是否继续？',
  })
  await box.waitFor()
  assert.equal(await box.locator('.el-message-box__title').textContent(), '确认推迟')
  await box.getByRole('button', { name: '取消' }).click()
  await message(page, '已取消').waitFor()
  assert.equal(puts('/delayToNextWeek').length, 0)

  await bar.getByRole('button', { name: '周操作' }).click()
  await page.getByRole('menuitem', { name: '批量标记完成' }).click()
  const complete = page.locator('.el-message-box').filter({
    hasText:
      '将 2026.12.14 - 2026.12.20（源周 = 目标周）这一周范围内「未开始」「进行中」的任务批量标记为已完成，是否继续？',
  })
  await complete.getByRole('button', { name: '确定' }).click()
  await waitUntil(() => puts('/completeThisWeek').length === 1)
  assert.equal(puts('/completeThisWeek')[0].query.date, '2026-12-14')
  await waitUntil(
    async () => (await page.locator('.task-row[data-task-id="t1"] .task-row__status').textContent()) === '已完成',
  )
})

test('search lists matches, says when nothing matched, and selects a chosen listed task', async () => {
  const { page } = await openTaskList()
  await page.getByRole('button', { name: '搜索', exact: true }).click()
  const dialog = page.locator('.el-dialog').filter({ has: page.locator('.el-dialog__title:text-is("搜索任务")') })
  await dialog.locator('text=输入关键词搜索任务名称或编码').waitFor()
  const input = dialog.getByPlaceholder('搜索任务名称或编码')
  await input.fill('周报')
  await input.press('Enter')
  const result = dialog.locator('.task-search__result')
  await result.first().waitFor()
  assert.deepEqual(await dialog.locator('.task-search__name').allTextContents(), ['写周报'])
  assert.match(await result.first().locator('.task-search__meta').textContent(), /2026-12-14 16:00/)

  await input.fill('不存在的任务')
  await input.press('Enter')
  await dialog.locator('text=没有找到相关任务').waitFor()
  await dialog.locator('text=换个关键词，或检查任务名称与编码').waitFor()

  await input.fill('周报')
  await input.press('Enter')
  await result.first().click()
  await page.locator('.task-row.is-selected[data-task-id="t2"]').waitFor()
  await dialog.waitFor({ state: 'hidden' })
})

test('dragging a pinned task onto tomorrow unpins it and moves it keeping its times', async () => {
  await lastPage?.close()
  h.service.reset()
  const { page, user } = await h.newPage({ signedIn: true, clock: NOW })
  lastPage = page
  h.service.seedTasks(user, [
    ...TASKS,
    {
      id: 'p1',
      name: '置顶两天',
      status: 'TO_DO',
      topFlag: 'YES',
      startTime: '2026-12-14 09:00:00',
      endTime: '2026-12-15 11:00:00',
    },
  ])
  await page.setViewportSize({ width: 1400, height: 900 })
  await page.goto(`${h.service.url}/index.html#/taskList`)
  const row = page.locator('.task-group[data-group="top"] .task-row[data-task-id="p1"]')
  await row.waitFor()
  await row.dragTo(page.locator('.task-group[data-group="date:2026-12-15"] .task-group__header'))
  await message(page, '已移动到「该日期」').waitFor()
  const sent = h.service.calls('PUT', '/pro/personaltask/task/p1/*').map((e) => [e.path.split('/').at(-1), e.query])
  assert.deepEqual(sent, [
    ['top', { topFlag: 'NO' }],
    ['assign', { startTime: '2026-12-15 09:00:00', endTime: '2026-12-16 11:00:00' }],
  ])
  await page.locator('.task-group[data-group="date:2026-12-16"] .task-row[data-task-id="p1"]').waitFor()
})
