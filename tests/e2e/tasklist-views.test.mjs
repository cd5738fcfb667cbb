// The task list page on a fixed Monday with a seeded week: header, rail counts, week bar, the
// groups of each view from one shared list request, paging, hide-completed and load failure.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const NOW = new Date('2026-12-14T10:00:00+08:00') // Monday, ISO week 51
const WEEK = [
  {
    id: 'p1',
    name: '置顶周报',
    status: 'TO_DO',
    topFlag: 'YES',
    startTime: '2026-12-14 00:00:00',
    endTime: '2026-12-14 23:59:59',
  },
  { id: 'o1', name: '昨天的发票', status: 'TO_DO', startTime: '2026-12-13 09:00:00', endTime: '2026-12-13 10:00:00' },
  { id: 'o2', name: '挂起的旧事', status: 'PAUSED', startTime: '2026-12-13 09:00:00', endTime: '2026-12-13 10:00:00' },
  { id: 's1', name: '只有开始的旧事', status: 'TO_DO', startTime: '2026-12-10 09:00:00' },
  {
    id: 't1',
    name: '评审会',
    status: 'TO_DO',
    priority: 'HIGH',
    category: 'cat-work',
    startTime: '2026-12-14 14:00:00',
    endTime: '2026-12-14 15:00:00',
    remark: '带材料',
    parentId: 'm1',
    parentIdName: '三天培训',
  },
  { id: 'm1', name: '三天培训', status: 'TO_DO', startTime: '2026-12-15 00:00:00', endTime: '2026-12-18 00:00:00' },
  {
    id: 'c1',
    name: '已交的报告',
    status: 'COMPLETED',
    startTime: '2026-12-18 09:00:00',
    endTime: '2026-12-18 10:00:00',
  },
  { id: 'n1', name: '周日跑步', status: 'TO_DO', startTime: '2026-12-20 07:00:00', endTime: '2026-12-20 08:00:00' },
  { id: 'r1', name: '每天喝水', status: 'TO_DO', recurringFlag: 'YES' },
  { id: 'i1', name: '想读的书', status: 'PENDING' },
]

const h = useHarness()

const listRequests = () => h.service.calls('GET', '/pro/personaltask/task/listWithChildren*')

let lastPage = null
async function openTaskList(tasks = WEEK) {
  await lastPage?.close()
  h.service.reset()
  const { page, user, errors } = await h.newPage({ signedIn: true, clock: NOW })
  lastPage = page
  h.service.seedTasks(user, tasks)
  await page.setViewportSize({ width: 1400, height: 900 })
  await page.goto(`${h.service.url}/index.html#/taskList`)
  await page.locator('.task-group').first().waitFor()
  return { page, user, errors }
}

/** Every drawn group as [label, [task names…]], the names in their rows' order. */
const groupsOf = (page) =>
  page
    .locator('.task-group')
    .evaluateAll((sections) =>
      sections.map((s) => [
        s.querySelector('.task-group__label')?.textContent.trim() ?? '',
        [...s.querySelectorAll('.task-row__name')].map((n) => n.textContent.trim()),
      ]),
    )
const railCounts = (page) =>
  page
    .locator('.task-list-page__view')
    .evaluateAll((items) =>
      items.map((b) => [
        b.querySelector('.task-list-page__view-label').textContent.trim(),
        b.querySelector('.task-list-page__count').textContent.trim(),
      ]),
    )

test('header, rail counts, week bar and the groups of the three date views come from one list request', async () => {
  const { page, errors } = await openTaskList()
  await page.locator('h2:text-is("任务清单")').waitFor()
  for (const name of ['搜索', '刷新任务', '更多操作']) await page.getByRole('button', { name, exact: true }).waitFor()
  assert.equal(
    await page.getByRole('navigation', { name: '智能视图' }).locator('.task-list-page__rail-title').textContent(),
    '智能清单',
  )
  const counts = await waitUntil(async () => {
    const c = await railCounts(page)
    return c.every(([, n]) => n !== '…') && c
  })
  assert.deepEqual(counts.slice(0, 4), [
    ['周视图', '5'],
    ['今天', '5'],
    ['最近7天', '7'],
    ['收集箱', '2'],
  ])

  const bar = page.getByRole('group', { name: '周次切换' })
  assert.equal(await bar.locator('.task-list-page__week-title').textContent(), '2026 年第 51 周')
  assert.equal(await bar.locator('.task-list-page__week-range').textContent(), '12月14日 - 12月20日')
  assert.equal(await bar.getByRole('button', { name: '回到本周' }).isDisabled(), true)

  assert.deepEqual(await groupsOf(page), [
    ['已置顶', ['置顶周报']],
    ['今天 周一', ['评审会']],
    ['明天 周二', ['三天培训']],
    ['周三 12/16', ['三天培训']],
    ['周四 12/17', ['三天培训']],
    ['周五 12/18', ['已交的报告']],
    ['周六 12/19', []],
    ['周日 12/20', ['周日跑步']],
  ])
  // row content: counter, parent link, priority, marks, category, status; multi-day due text in a day group
  const review = page.locator('.task-row[data-task-id="t1"]')
  assert.equal(await review.locator('.task-row__parent').getAttribute('aria-label'), '打开上级任务 三天培训')
  assert.equal(await review.locator('.task-row__priority').textContent(), '高')
  assert.equal(await review.locator('.task-row__category').textContent(), '工作')
  assert.equal(await review.locator('.task-row__status').textContent(), '待办') // the service's own status name wins
  assert.equal(await review.getByRole('img', { name: '有备注' }).count(), 1)
  assert.equal(await review.locator('.task-row__due').count(), 0)
  const training = page.locator('.task-group[data-group="date:2026-12-15"] .task-row[data-task-id="m1"]')
  assert.equal(await training.locator('.task-row__counter').textContent(), '0/1') // the service counts 评审会 as its subtask
  assert.equal(await training.locator('.task-row__due').textContent(), '12/15 → 12/17')

  await page.getByRole('button', { name: /^今天/ }).click()
  await waitUntil(
    async () =>
      (await groupsOf(page))[0]?.[0] === '已置顶' && (await page.locator('[data-view="today"].is-active').count()),
  )
  // the task with only a past start is listed as overdue; the paused one is in no view
  assert.deepEqual(await groupsOf(page), [
    ['已置顶', ['置顶周报']],
    ['已过期', ['只有开始的旧事', '昨天的发票']],
    ['今天 周一', ['评审会']],
    ['无日期', ['每天喝水']],
  ])
  assert.equal(await page.locator('.task-row[data-task-id="p1"] .task-row__due').textContent(), '23:59')
  const late = page.locator('.task-row[data-task-id="o1"] .task-row__due')
  assert.equal(await late.getAttribute('aria-label'), '2026/12/13 10:00，已逾期')

  await page.getByRole('button', { name: /^最近7天/ }).click()
  await page
    .locator('.task-group__label:text-is("周日 12/20"), .task-group__label:text-is("12月20日 周日")')
    .first()
    .waitFor()
  assert.deepEqual(
    (await groupsOf(page)).map(([label]) => label),
    ['已置顶', '已过期', '今天 周一', '明天 周二', '12月16日 周三', '12月17日 周四', '12月18日 周五', '12月20日 周日'],
  )
  assert.equal(listRequests().length, 1)
  // "刷新" asks the service again, keeping the rail's numbers
  await page.getByRole('button', { name: '刷新任务' }).click()
  await page.locator('.el-message').filter({ hasText: '已刷新' }).waitFor()
  assert.equal(listRequests().length, 2)
  assert.deepEqual((await railCounts(page)).slice(0, 4), [
    ['周视图', '5'],
    ['今天', '5'],
    ['最近7天', '7'],
    ['收集箱', '2'],
  ])
  assert.deepEqual(errors, [])
})

test("empty pinned and overdue groups are hidden while today's group shows with 0", async () => {
  const { page } = await openTaskList([
    { id: 'x', name: '下月的事', status: 'TO_DO', startTime: '2027-01-20 09:00:00', endTime: '2027-01-20 10:00:00' },
  ])
  await page.getByRole('button', { name: /^今天/ }).click()
  await page.locator('.task-list-page__empty:has-text("今天暂无任务")').waitFor()
  assert.deepEqual(await groupsOf(page), [['今天 周一', []]])
  assert.equal(await page.locator('.task-group__count').textContent(), '0')
  await page.locator('text=可在顶部用一句话创建任务（如「明天9点开会」），或切换左侧视图查看其它任务').waitFor()
})

test('seven overdue tasks show five rows until "查看更多", and a group header collapses its rows', async () => {
  const overdue = Array.from({ length: 7 }, (_, i) => ({
    id: `od${i}`,
    name: `逾期${i}`,
    status: 'TO_DO',
    startTime: `2026-12-0${i + 1} 09:00:00`,
    endTime: `2026-12-0${i + 1} 10:00:00`,
  }))
  const { page } = await openTaskList(overdue)
  await page.getByRole('button', { name: /^今天/ }).click()
  const group = page.locator('.task-group[data-group="overdue"]')
  await group.waitFor()
  assert.equal(await group.locator('.task-row').count(), 5)
  assert.equal(await group.locator('.task-group__count').textContent(), '7')
  await group.getByRole('button', { name: '查看更多（剩余 2 条）' }).click()
  await waitUntil(async () => (await group.locator('.task-row').count()) === 7)
  assert.equal(await group.getByRole('button', { name: /查看更多/ }).count(), 0)
  await group.locator('.task-group__header').click()
  await waitUntil(async () => (await group.locator('.task-row').count()) === 0)
})

test('the week bar moves weeks, and hiding completed tasks updates the list, the count and the menu', async () => {
  const { page } = await openTaskList()
  const bar = page.getByRole('group', { name: '周次切换' })
  await bar.getByRole('button', { name: '下一周' }).click()
  await waitUntil(async () => (await bar.locator('.task-list-page__week-title').textContent()) === '2026 年第 52 周')
  assert.equal(await bar.locator('.task-list-page__week-range').textContent(), '12月21日 - 12月27日')
  await waitUntil(async () => (await railCounts(page))[0][1] === '0')
  await page.locator('.task-list-page__empty:has-text("周视图暂无任务")').waitFor()
  await bar.getByRole('button', { name: '回到本周' }).click()
  await waitUntil(async () => (await railCounts(page))[0][1] === '5')

  await page.getByRole('button', { name: '更多操作', exact: true }).click()
  await page.getByRole('menuitem', { name: '隐藏已完成' }).click()
  await waitUntil(async () => (await railCounts(page))[0][1] === '4')
  assert.equal(await page.locator('.task-row[data-task-id="c1"]').count(), 0)
  assert.equal(
    await page.getByRole('button', { name: '更多操作', exact: true }).getAttribute('title'),
    '更多操作（已隐藏已完成）',
  )
  await page.locator('text=周视图显示所选周内到期的任务；已完成 / 已取消任务已按「隐藏已完成」收起').waitFor()
})

test('a failed load shows the error line and "重试" loads again', async () => {
  await lastPage?.close()
  h.service.reset()
  const { page, user } = await h.newPage({ signedIn: true, clock: NOW })
  lastPage = page
  h.service.seedTasks(user, WEEK)
  let refuse = true
  await page.route('**/personaltask/task/listWithChildren*', (route) =>
    refuse ? route.fulfill({ status: 500, body: 'down' }) : route.continue(),
  )
  await page.goto(`${h.service.url}/index.html#/taskList`)
  const line = page.locator('.task-list-page__load-error')
  await line.locator('text=周视图加载失败，请检查网络后重试').waitFor()
  refuse = false
  await line.getByRole('button', { name: '重试' }).click()
  await page.locator('.task-row[data-task-id="t1"]').waitFor()
})

test('at 1280×800 beside the detail pane every row keeps its own name readable and the week bar does not break its words', async () => {
  const { page } = await openTaskList([
    ...WEEK,
    {
      id: 'k1',
      name: '整理图表',
      status: 'TO_DO',
      parentId: 'm1',
      parentIdName: '撰写第四季度部门总结报告',
      startTime: '2026-12-16 09:30:00',
      endTime: '2026-12-16 11:30:00',
    },
  ])
  await page.setViewportSize({ width: 1280, height: 800 })
  await page.locator('.task-detail-pane').waitFor()
  // A row whose parent link is long used to squeeze its own name to nothing.
  const narrowest = await waitUntil(async () => {
    const widths = await page
      .locator('.task-row__name')
      .evaluateAll((names) => names.map((n) => [n.textContent.trim(), n.getBoundingClientRect().width]))
    return widths.length > 5 && widths
  })
  for (const [name, width] of narrowest) assert.ok(width >= 64, `"${name}" is drawn ${width}px wide`)
  const bar = page.getByRole('group', { name: '周次切换' })
  for (const part of ['.task-list-page__week-title', '.task-list-page__week-range']) {
    const lines = await bar
      .locator(part)
      .evaluate((el) => el.getBoundingClientRect().height < 1.6 * parseFloat(getComputedStyle(el).fontSize))
    assert.ok(lines, `${part} breaks over several lines`)
  }
})

test('a high priority is drawn in the error colour and a completed name in the secondary text colour', async () => {
  const { page } = await openTaskList()
  const colour = (selector) => page.locator(selector).evaluate((el) => getComputedStyle(el).color)
  const plain = await colour('.task-row[data-task-id="n1"] .task-row__name')
  assert.equal(await colour('.task-row[data-task-id="t1"] .task-row__priority'), 'rgb(245, 108, 108)')
  assert.equal(await colour('.task-row[data-task-id="c1"] .task-row__name'), 'rgb(144, 147, 153)')
  assert.notEqual(plain, 'rgb(144, 147, 153)')
})
