// The usage analytics pages against the stand-in on a fixed clock: the dashboard's cards and
// dimension switch, its export through the native save dialog, the masked participation table
// that opens the user detail, the error alert, the retired page that moves on, and figures the
// stand-in computes from real sign-ins.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'
import { DEMO_PASSWORD } from '../service/data/demo-user.mjs'

const h = useHarness()
beforeEach(() => h.service.reset())

const NOW = '2025-06-15 10:00:00'
const OPS = '/pro/ops/'

const open = (hash, options = {}) => h.openPage(hash, { signedIn: true, clock: NOW, ...options })

const metric = (page, key) => page.locator(`[data-metric="${key}"]`)
// Routes a test puts in place answer operators, as the stand-in's own ones do.
const OPERATOR = { access: 'ops:dashboard:query' }
const queryOf = (path) => h.service.requests(`${OPS}${path}`).map((r) => r.query)

test('dashboard: 120 against 100 is "↑ 20.00% 环比 "; 按月 asks for six months and no count is chosen', async () => {
  h.routeForTest('GET', `${OPS}dashboard/summary`, () => ({
    data: {
      totalUsers: 500,
      todayNewUsers: 3,
      yesterdayNewUsers: 3,
      todayDau: 120,
      yesterdayDau: 100,
      currentMonthMau: 300,
      lastMonthMau: 0,
      dauMauRatio: 40,
      retentionDay1: 33.333,
    },
  }))
  const { page, errors } = await open('/ops/dashboard')
  await page.waitForSelector('[data-page="ops-dashboard"]')
  await waitUntil(async () => (await metric(page, 'todayDau').locator('[data-role="value"]').textContent()) === '120', {
    message: 'DAU never shown',
  })
  assert.equal(await metric(page, 'todayDau').locator('[data-role="change"]').textContent(), '↑ 20.00% 环比 ')
  assert.equal(await metric(page, 'yesterdayNewUsers').locator('[data-role="change"]').textContent(), '↓ 0.00% 环比 ')
  assert.equal(await metric(page, 'currentMonthMau').locator('[data-role="change"]').textContent(), '-')
  assert.equal(await metric(page, 'retentionDay1').locator('[data-role="value"]').textContent(), '33.33%')
  // The page asks for the summary and the trend side by side: the cards can be drawn before the
  // trend's request has even reached the service on a busy machine.
  await waitUntil(() => queryOf('dashboard/trend').length > 0, { message: 'the trend was never asked for' })
  assert.deepEqual(queryOf('dashboard/trend'), [{ dimension: 'day', days: '7' }])

  await page.click('[data-dimension="month"]')
  await waitUntil(() => queryOf('dashboard/trend').length === 2, { message: 'the trend was not asked again' })
  assert.deepEqual(queryOf('dashboard/trend')[1], { dimension: 'month', days: '6' })
  await waitUntil(
    () => queryOf('dashboard/sessionDurationTrend').length === 2 && queryOf('retention/trend').length === 2,
  )
  assert.deepEqual(queryOf('retention/trend')[1], { days: '6' })
  assert.equal(await page.locator('[data-role="counts"] .el-button--primary').count(), 0)
  assert.equal(await page.locator('[data-dimension="month"].el-button--primary').count(), 1)

  // a count reloads the trend alone
  await page.click('[data-count="14"]')
  await waitUntil(() => queryOf('dashboard/trend').length === 3)
  assert.deepEqual(queryOf('dashboard/trend')[2], { dimension: 'month', days: '14' })
  assert.equal(queryOf('dashboard/sessionDurationTrend').length, 2)
  assert.deepEqual(errors, [])
  await page.close()
})

test('dashboard: a failed summary shows its alert and dashes; the export goes through the save dialog', async () => {
  h.service.fault({
    method: 'GET',
    path: `${OPS}dashboard/summary`,
    status: 500,
    body: { data: null, message: '统计库不可用' },
    times: 1,
  })
  const target = '/home/demo/Downloads/运营统计数据_2025-06-15.csv'
  const { page, errors, shell } = await open('/ops/dashboard', {
    shell: { answers: { 'dialog|save': target, 'core:path|resolve_directory': '/home/demo/Downloads' } },
  })
  const alert = page.locator('[data-role="page-error"]')
  await alert.waitFor()
  assert.match(await alert.textContent(), /^加载摘要数据失败：/)
  assert.deepEqual(await page.locator('[data-role="value"]').allTextContents(), Array(7).fill('-'))

  await page.click('[data-action="export"]')
  await waitUntil(async () => (await shell.calls('fs|write_file')).length === 1, { message: 'nothing was written' })
  const [dialog] = await shell.calls('dialog|save')
  assert.equal(dialog.args.defaultPath, target)
  // the export window: the UTC dates of six days before now and of now
  assert.deepEqual(queryOf('export/dailyStats'), [{ startDate: '2025-06-09', endDate: '2025-06-15' }])
  const [write] = await shell.calls('fs|write_file')
  assert.equal(write.args.path, target)
  const written = Buffer.from(write.args.contents).toString('utf8')
  assert.match(written.replace(/^\uFEFF/, ''), /^日期,DAU,新增用户,累计用户,平均会话时长\(秒\)\r\n2025-06-09,/)
  assert.deepEqual(errors, [])
  await page.close()
})

test('participation: masked ids open the user detail with its four tabs', async () => {
  h.routeForTest(
    'GET',
    `${OPS}participation/topActiveUsers`,
    () => ({
      data: [
        { userId: 'u_123456', platform: '', registerTime: '2025-05-01 08:30:00', activeDays: 12, totalDuration: 3725 },
      ],
    }),
    OPERATOR,
  )
  h.routeForTest(
    'GET',
    `${OPS}user/detail`,
    ({ query }) => ({
      data: { userId: query.userId, platform: 'DESKTOP', registerTime: '2025-05-01 08:30:00', totalActiveDays: 12 },
    }),
    OPERATOR,
  )
  h.routeForTest(
    'GET',
    `${OPS}user/sessions`,
    () => ({
      data: [
        {
          sessionDate: '2025-06-14',
          startTime: '2025-06-14 09:00:00',
          endTime: '2025-06-14 10:02:05',
          duration: 3725,
          modulesUsed: 'habit, review',
        },
      ],
    }),
    OPERATOR,
  )
  const { page, errors } = await open('/ops/participationDepth')
  const row = page.locator('[data-role="top-users"] .el-table__body tr').first()
  await row.waitFor()
  const cells = (await row.locator('td').allTextContents()).map((t) => t.trim())
  assert.deepEqual(cells, ['u_****56', '未知', '2025-05-01 08:30', '12', '1小时2分'])
  assert.deepEqual(queryOf('participation/topActiveUsers'), [{ month: '', limit: '100' }])

  await row.locator('[data-role="user-link"]').click()
  await page.waitForSelector('[data-page="ops-user-detail"]')
  assert.match(page.url(), /#\/ops\/userDetail\?userId=u_123456$/)
  await waitUntil(async () => (await page.locator('[data-field="platform"]').textContent()) === 'DESKTOP')
  assert.deepEqual(queryOf('user/detail'), [{ userId: 'u_123456' }])
  const tabs = await page.locator('.el-tabs__item').allTextContents()
  assert.deepEqual(
    tabs.map((t) => t.trim()),
    ['登录记录', '功能使用明细', '全功能模块统计', '会话记录'],
  )
  // the first tab loads beside the detail: its request may come after the detail is drawn
  await waitUntil(() => queryOf('user/loginRecords').length > 0, { message: 'the login records were never asked for' })
  assert.deepEqual(queryOf('user/loginRecords'), [{ userId: 'u_123456', limit: '20' }])
  assert.equal(queryOf('user/functionUsage').length, 0) // the other tabs wait for their first selection

  await page.locator('.el-tabs__item', { hasText: '会话记录' }).click()
  const session = page.locator('[data-role="sessions"] .el-table__body tr').first()
  await session.waitFor()
  assert.ok((await session.locator('td').allTextContents()).includes('1小时2分钟5秒'))
  // modules are named, as on every analytics page
  assert.ok((await session.locator('td').allTextContents()).includes('习惯记录、复盘'))
  await page.locator('.el-tabs__item', { hasText: '全功能模块统计' }).click()
  await page.locator('.el-tabs__item', { hasText: '登录记录' }).click()
  await page.locator('.el-tabs__item', { hasText: '全功能模块统计' }).click()
  await waitUntil(() => queryOf('user/moduleStatsByDate').length === 2, {
    message: 'the statistics tab is reloaded on every selection',
  })
  assert.deepEqual(queryOf('user/moduleStatsByDate')[0], {
    userId: 'u_123456',
    startDate: '2025-05-16',
    endDate: '2025-06-15',
  })
  assert.deepEqual(errors, [])
  await page.close()
})

test('the old feature-usage entry lands on the feature-usage page, which names every module', async () => {
  h.routeForTest(
    'GET',
    `${OPS}function/usageDistribution`,
    () => ({
      data: [
        { module: 'review', userCount: 3 },
        { module: 'statistic', userCount: 2 },
        { module: 'personaltask', userCount: 1 },
      ],
    }),
    OPERATOR,
  )
  const { page, errors } = await open('/ops/functionUsage')
  await page.waitForSelector('[data-page="ops-module-usage"]')
  assert.match(page.url(), /#\/ops\/moduleUsage$/)
  await waitUntil(
    () =>
      queryOf('function/usageDistribution').length === 1 &&
      h.service.requests('/pro/dailyNote/note/usageOverview').length === 1,
  )
  assert.deepEqual(h.service.requests('/pro/dailyNote/note/usageOverview')[0].query, {
    start: '2025-06-09',
    end: '2025-06-15',
  })
  await page.locator('[data-role="daily-note-usage"]', { hasText: '所选区间内还没有日悟' }).waitFor()
  const detail = page.locator('[data-role="module-detail"] .el-table__body tr')
  await waitUntil(async () => (await detail.count()) === 3, { message: 'the module table stayed empty' })
  assert.deepEqual(
    (await detail.locator('td:first-child').allTextContents()).map((t) => t.trim()),
    ['复盘', '统计', '任务管理'],
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test('feature usage: its three figures are asked at once, none waiting for another', async () => {
  // the shares are held back until the other two were asked: a page that waited for them first
  // would never ask the others
  let release
  const held = new Promise((resolve) => (release = resolve))
  h.routeForTest(
    'GET',
    `${OPS}function/usageDistribution`,
    async () => {
      await held
      return { data: [{ module: 'review', userCount: 3 }] }
    },
    OPERATOR,
  )
  const { page, errors } = await open('/ops/moduleUsage')
  await waitUntil(
    () =>
      queryOf('function/usageTrendComparison').length === 1 && queryOf('function/retentionCorrelation').length === 1,
    { message: 'the other figures waited for the shares' },
  )
  release()
  const detail = page.locator('[data-role="module-detail"] .el-table__body tr')
  await waitUntil(async () => (await detail.count()) === 1, { message: 'the module table stayed empty' })
  assert.deepEqual(errors, [])
  await page.close()
})

test('figures come from real sign-ins: the portrait lists the user, the detail shows the desktop sign-in', async () => {
  h.service.clock.set(NOW)
  // a sign-in from the desktop program, then some use
  const login = await fetch(`${h.service.url}/pro/system/user/login`, {
    method: 'POST',
    headers: {
      'Content-Type': 'application/json',
      'X-Platform': 'DESKTOP',
      'User-Agent': 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 Orvela/4.1.8',
    },
    body: JSON.stringify({ username: 'demo', password: DEMO_PASSWORD }),
  }).then((r) => r.json())
  const token = login.data.token
  await fetch(`${h.service.url}/pro/habit/habit/listActive?password=secret`, {
    headers: { 'X-Token': token, 'X-Platform': 'DESKTOP' },
  })

  const { page, errors } = await open('/ops/userPortrait')
  const row = page.locator('[data-role="portrait-users"] .el-table__body tr').first()
  await row.waitFor()
  assert.equal((await row.locator('td').first().textContent()).trim(), 'u-****mo')
  await row.locator('[data-role="user-detail"]').click()
  const record = page.locator('[data-role="login-records"] .el-table__body tr').first()
  await record.waitFor()
  const cells = (await record.locator('td').allTextContents()).map((t) => t.trim())
  assert.equal(cells[0], '2025-06-15 10:00:00')
  assert.equal(cells[1], 'DESKTOP')
  assert.match(cells[4], /操作系统：Linux.*浏览器：WebKit.*设备类型：桌面设备/)
  await page.locator('.el-tabs__item', { hasText: '功能使用明细' }).click()
  const use = page.locator('[data-role="function-usage"] .el-table__body tr', { hasText: '习惯记录' }).first()
  await use.waitFor()
  const useCells = (await use.locator('td').allTextContents()).map((t) => t.trim())
  assert.deepEqual(useCells.slice(1, 3), ['习惯记录', 'QUERY'])
  assert.doesNotMatch(useCells[3], /secret/) // a password in a query never reaches the usage record
  assert.deepEqual(errors, [])
  await page.close()
})

test('only operators read the figures', async () => {
  h.service.store.put('/system/user/', {
    id: 'u-plain',
    account: 'plainuser',
    name: '普通',
    status: 'NORMAL',
    forceChangePasswordFlag: 'NO',
  })
  const { token } = h.service.signIn('plainuser')
  for (const path of [
    '/pro/ops/dashboard/summary',
    '/pro/ops/user/loginRecords?userId=u-demo',
    '/pro/dailyNote/note/usageOverview?start=2025-06-01&end=2025-06-15',
    '/pro/monitor/systemMonitor/info',
  ]) {
    const res = await fetch(`${h.service.url}${path}`, { headers: { 'X-Token': token } })
    assert.equal(res.status, 403, path)
  }
})
