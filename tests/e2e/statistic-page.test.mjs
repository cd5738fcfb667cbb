// The statistics page and cards on a fixed clock against two weeks of seeded logs: the figures the
// stand-in computes, a stale answer ignored after "刷新", no ranking or goal request while their
// switches are off, and the statistics cards on the desktop following the time-log switch.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const CLOCK = '2026-03-07 10:00:00' // a Saturday
const h = useHarness({ resetEach: true })
beforeEach(() => {
  h.service.store.seed('/mconfig/taskCategory/', [
    { id: 'c-work', name: '工作', orderNo: '01' },
    { id: 'c-study', name: '学习', orderNo: '02' },
  ])
  h.service.store.seed('/personaltask/task/', [
    { id: 't1', name: '写报告', status: 'IN_PROGRESS', category: 'c-work' },
    { id: 't2', name: '读<b>书</b>', status: 'IN_PROGRESS', category: 'c-study' },
  ])
  const log = (id, day, from, to, category, taskId = '') => ({
    id,
    taskId,
    category,
    startTime: `${day} ${from}:00`,
    endTime: `${day} ${to}:00`,
  })
  h.service.store.seed('/tasklog/taskLog/', [
    log('l1', '2026-03-07', '09:00', '10:30', 'c-work', 't1'),
    log('l2', '2026-03-06', '20:00', '22:00', 'c-study', 't2'),
    log('l3', '2026-03-02', '09:00', '10:00', 'c-work'),
    log('l4', '2026-02-27', '09:00', '12:00', 'c-work', 't1'),
    log('l5', '2026-02-24', '14:00', '15:00', 'c-study'),
  ])
})

const open = (hash, options = {}) =>
  h.openPage(hash, { signedIn: true, clock: CLOCK, viewport: { width: 1366, height: 900 }, ...options })
const text = async (page, selector) => (await page.textContent(selector)).replace(/\s+/g, ' ').trim()
const requested = (op) => h.service.requests(`/pro/statistic/taskLog/${op}`)

test('the overview, targets, cards and ranking show what the logs add up to', async () => {
  const { page } = await open('/statistic/index')
  await page.waitForSelector('[data-figure="today"]')
  assert.equal(await text(page, '[data-figure="today"]'), '1小时30分钟')
  assert.equal(await text(page, '[data-figure="week"]'), '4小时30分钟')
  assert.equal(await text(page, '[data-figure="change"]'), '↑13%')
  assert.equal(await text(page, '[data-figure="lastWeek"]'), '上周 4小时')
  // The week's average leaves today out, as its note says: 3 hours over Monday to Friday.
  assert.equal(await text(page, '[data-figure="average"]'), '36分钟')
  assert.equal(await text(page, '[data-figure="month"]'), '4小时30分钟')
  assert.match(await text(page, '[data-target="daily"]'), /1小时30分钟 \/ 4小时.*距今日目标还差 2小时30分钟/)
  assert.match(await text(page, '[data-section="categories"]'), /工作 2小时30分钟 ?学习 2小时/)

  await page.waitForSelector('[data-ranking-row]')
  const rows = await page.$$eval('[data-ranking-row]', (els) =>
    els.map((e) =>
      [...e.children]
        .map((c) => c.textContent.trim())
        .filter(Boolean)
        .join(' '),
    ),
  )
  assert.deepEqual(rows, ['1 读<b>书</b> 学习 2h', '2 写报告 工作 1.5h', '3 未关联任务 工作 1h'])
  assert.deepEqual(await page.$$eval('[data-ranking-row]', (els) => els.map((e) => e.getAttribute('tabindex'))), [
    '0',
    '0',
    '-1',
  ])
  // A task's row opens that task's detail, its name as text.
  await page.click('[data-ranking-row] >> nth=0')
  const detail = page.locator('.task-detail-dialog')
  await detail.waitFor({ state: 'visible' })
  await waitUntil(async () => (await detail.locator('.task-detail__name').textContent()) === '读<b>书</b>', {
    message: 'waiting for the task detail',
  })
  await detail.locator('.el-dialog__footer button', { hasText: '关闭' }).click()
  await detail.waitFor({ state: 'hidden' })
  const ranking = requested('getTaskRanking')[0]
  assert.deepEqual([ranking.query.startDate, ranking.query.endDate], ['2026-03-02 00:00:00', '2026-03-09 00:00:00'])
  assert.equal(requested('getHourlyStatistic')[0].query.date, '2026-03-07 00:00:00')
  // Its title's alarm clock comes from the icon set: without an emoji font the character is a box.
  const hourlyTitle = page.locator('.statistic-card__title', { hasText: '今日小时分布' })
  assert.equal(await hourlyTitle.locator('[role="img"][aria-label="⏰"] svg').count(), 1)
  assert.doesNotMatch(await hourlyTitle.textContent(), /⏰/)

  await waitUntil(
    async () => (await page.$$eval('[data-stat-total]', (els) => els.map((e) => e.textContent.trim()))).length === 4,
  )
  const totals = await page.$$eval('[data-stat-card]', (cards) =>
    Object.fromEntries(
      cards.map((c) => [
        c.dataset.statCard,
        c.querySelector('[data-stat-total]').textContent.replace(/\s+/g, ' ').trim(),
      ]),
    ),
  )
  assert.deepEqual(totals, {
    'statistic.portlet.day': '总用时：1.50 小时',
    'statistic.portlet.week': '总用时：4.50 小时',
    'statistic.portlet.month': '总用时：4.50 小时',
    'statistic.portlet.weekDaily': '总用时：4.50',
  })
  assert.equal(requested('getWeekStatistic')[0].query.weekStart, '2026-03-02 00:00:00')
  assert.equal(requested('getMonthStatistic')[0].query.monthStart, '2026-03-01 00:00:00')

  // The month card steps back to February.
  await page.click('[data-stat-card="statistic.portlet.month"] [data-step="prev"]')
  await waitUntil(() => requested('getMonthStatistic').length === 2)
  assert.equal(requested('getMonthStatistic')[1].query.monthStart, '2026-02-01 00:00:00')
  await waitUntil(
    async () =>
      (await text(page, '[data-stat-card="statistic.portlet.month"] [data-stat-total]')) === '总用时：4.00 小时',
  )
  await page.close()
})

test('the ranking, the Pomodoro rows and the category tags split time by task and category alike', async () => {
  // Today besides l1: time without a task under 健康 and under no category, and 写报告 under 健康 too.
  h.service.store.seed('/mconfig/taskCategory/', [{ id: 'c-health', name: '健康', orderNo: '03' }])
  h.service.store.seed('/tasklog/taskLog/', [
    { id: 'l6', category: 'c-health', taskId: '', startTime: '2026-03-07 06:00:00', endTime: '2026-03-07 08:00:00' },
    { id: 'l7', category: '', taskId: '', startTime: '2026-03-07 05:00:00', endTime: '2026-03-07 06:00:00' },
    { id: 'l8', category: 'c-health', taskId: 't1', startTime: '2026-03-07 04:00:00', endTime: '2026-03-07 04:30:00' },
  ])
  const rowTexts = (page, selector) =>
    page.$$eval(selector, (els) =>
      els.map((e) =>
        [...e.children]
          .map((c) => c.textContent.trim())
          .filter(Boolean)
          .join(' '),
      ),
    )
  const { page } = await open('/statistic/index')
  await page.waitForSelector('[data-ranking-row]')
  assert.deepEqual(await rowTexts(page, '[data-ranking-row]'), [
    '1 未关联任务 健康 2h',
    '2 读<b>书</b> 学习 2h',
    '3 写报告 工作 1.5h',
    '4 未关联任务 未分类 1h',
    '5 未关联任务 工作 1h',
    '6 写报告 健康 0.5h',
  ])
  assert.match(
    await text(page, '[data-section="categories"]'),
    /健康 2小时30分钟 ?工作 2小时30分钟 ?学习 2小时 ?未分类 1小时/,
  )

  // The Pomodoro page's rows of today: one per task and category, as its ring adds them up.
  await page.goto(`${h.service.url}/index.html#/tool/tomatoClock`)
  await page.waitForSelector('.tomato-stats__tasks li')
  assert.deepEqual(await rowTexts(page, '.tomato-stats__tasks li'), [
    '1 未关联任务 已完成 健康 2小时',
    '2 写报告 进行中 工作 1小时30分钟',
    '3 未关联任务 已完成 未分类 1小时',
    '4 写报告 进行中 健康 30分钟',
  ])
  await page.close()
})

test('a slow first overview answer that comes after "刷新" is ignored', async () => {
  h.service.fault({
    method: 'GET',
    path: '/pro/statistic/taskLog/getOverview',
    status: 200,
    body: { data: { todayDuration: 9, weekDuration: 9 }, message: '' },
    delayMs: 1500,
    times: 1,
  })
  const { page } = await open('/statistic/index')
  const answers = []
  page.on('response', (r) => {
    if (r.url().includes('/getOverview')) answers.push(r)
  })
  await waitUntil(() => requested('getOverview').length === 1)
  await page.click('[data-action="refresh"]')
  await waitUntil(() => answers.length === 2, { message: 'both overview answers arrive' })
  await page.waitForSelector('[data-figure="today"]')
  assert.equal(await text(page, '[data-figure="today"]'), '1小时30分钟')
  assert.equal(await page.$('[data-error="overview"]'), null)
  await page.close()
})

test('with the task and goal switches off no ranking or goal request is sent', async () => {
  h.routeForTest('GET', '/pro/mconfig/featureConfig/getMyConfig', () => ({
    data: [
      { featureCode: 'task', enabled: 'NO' },
      { featureCode: 'goal', enabled: 'NO' },
    ],
  }))
  const { page } = await open('/statistic/index')
  await page.waitForSelector('[data-figure="today"]')
  await waitUntil(() => requested('getHourlyStatistic').length === 1 && requested('getTrendStatistic').length === 1)
  await waitUntil(async () => (await page.$$('[data-stat-total]')).length === 4)
  assert.equal(requested('getTaskRanking').length, 0)
  assert.equal(requested('getGoalInvestment').length, 0)
  assert.equal(await page.$('[data-section="ranking"]'), null)
  await page.click('[data-action="refresh"]')
  await waitUntil(() => requested('getOverview').length === 2)
  assert.equal(requested('getTaskRanking').length + requested('getGoalInvestment').length, 0)
  await page.close()
})

test('the statistics cards on the desktop follow the time-log switch', async () => {
  h.service.setDesktopLayout('u-demo', [
    { i: 'd', x: 0, y: 0, w: 6, h: 12, config: { name: '日统计', code: 'logstatisticday', paramList: [] } },
    { i: 'w', x: 6, y: 0, w: 6, h: 12, config: { name: '周统计', code: 'LogStatisticWeek', paramList: [] } },
  ])
  const { page } = await open('/desktop/index')
  await page.waitForSelector('[data-page="desktop"] [data-stat-card="statistic.portlet.week"] [data-stat-total]')
  assert.equal(
    await text(page, '[data-page="desktop"] [data-stat-card="statistic.portlet.week"] [data-stat-total]'),
    '总用时：4.50 小时',
  )

  const toggleTaskLog = async () => {
    await page.goto(`${h.service.url}/index.html#/mconfig/tavikConfig`)
    await page.waitForSelector('.tavik-config__dialog [data-switch="taskLog"]')
    await page.click('.tavik-config__dialog [data-switch="taskLog"]')
    await page.click('[data-action="save"]')
    await waitUntil(async () => !(await page.$('.tavik-config__dialog [data-switch="taskLog"]')))
    await page.click('[data-tab-path="/desktop/index"]')
  }
  await toggleTaskLog()
  await page.waitForSelector('[data-desktop-empty="hidden"]')
  await toggleTaskLog()
  await page.waitForSelector('[data-page="desktop"] [data-portlet="logstatisticday"]')
  assert.equal(await page.$('[data-desktop-empty]'), null)
  await page.close()
})

// The forms reached from a ranking row are made when first asked for: the row opens the task's
// detail, its 编辑 the task's form, and a subtask's 修改 in that form the subtask's own form.
test("a ranking row's detail, its 编辑 and a subtask's own form each open with their task", async () => {
  h.service.store.seed('/personaltask/task/', [{ id: 't3', name: '列提纲', status: 'TO_DO', parentId: 't1' }])
  const { page, errors } = await open('/statistic/index')
  await page.locator('[data-ranking-row]', { hasText: '写报告' }).click()
  const detail = page.locator('.task-detail-dialog')
  await detail.locator('.task-detail__name', { hasText: '写报告' }).waitFor()
  await detail.locator('.el-dialog__footer button', { hasText: '编辑' }).click()

  const forms = page.locator('.task-modify-dialog:visible')
  const nameOf = (form) => form.locator('.el-form-item', { hasText: '任务名称' }).locator('input').first()
  await waitUntil(async () => (await nameOf(forms.first()).inputValue()) === '写报告')
  const subtask = forms.first().locator('.task-list-by-parent .el-table__row', { hasText: '列提纲' })
  await subtask.getByRole('button', { name: '修改' }).click()
  await waitUntil(async () => (await forms.count()) === 2 && (await nameOf(forms.nth(1)).inputValue()) === '列提纲', {
    message: "the subtask's own form did not open with it",
  })
  assert.deepEqual(errors, [])
})
