// Pages whose loads failed recover without a reload of the page: after an outage of the service
// (every /pro request dropped, but for the series a series' page is about) the habit page (its dots, its
// drawer's parts and its overview too), the review list, the notice list, the week plan, the task list, a
// series and its items, the favourites, the statistics trend, the desktop with its cards and the
// header bell say that their load failed, never that they are empty, and load again on their own
// once the service answers (on the real clock: the HTTP client's probe finds the service back). A
// page whose load was refused says 加载失败 with 重试, and loads again on 重试 or when shown again.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { allRequestsAnswered, countPendingRequests, waitUntil } from '../lib/helpers.mjs'

const h = useHarness({ resetEach: true, closePages: true })
const NOW = '2025-06-16 10:00:00'
const MESSAGES = '/notification/systemMessage/'

const textOf = async (locator) => ((await locator.textContent()) || '').replace(/\s+/g, ' ').trim()

/**
 * Opens `hash` on the demo data (seeded on the tests' clock) while the requests matching `fault`
 * fail (by default: get no answer); answers the opened page and `serviceBack()`, which lets the
 * service answer again. The page is marked, so a test sees that it was never reloaded.
 */
async function openDuringOutage(hash, fault = { path: '/pro/*', drop: true }, { watch = () => {} } = {}) {
  let serviceBack
  const opened = await h.openPage(hash, {
    signedIn: true,
    clock: NOW,
    beforeOpen: async (page) => {
      h.service.seedDemo()
      serviceBack = h.service.fault(fault)
      watch(page)
      await page.addInitScript(() => {
        window.__sameDocument = true
      })
    },
  })
  return { ...opened, serviceBack }
}

const stillTheSamePage = (page) => page.evaluate(() => window.__sameDocument === true)

const PAGES = [
  {
    name: 'the habit page',
    hash: '/habit/habitList',
    failed: '.habit-page .habit-empty[data-empty-state="failed"]',
    emptyText: '暂无习惯',
    recovered: async (page) => (await page.locator('.habit-page .habit-card').count()) > 0,
  },
  {
    name: 'the review list',
    hash: '/review/review',
    failed: '.review-page .el-table [data-empty-state="failed"]',
    emptyText: '暂无数据',
    recovered: async (page) => (await page.locator('.review-page .el-table__row').count()) > 0,
  },
  {
    name: 'the notice list',
    hash: '/support/noticeViewList',
    failed: '.notice-view-list .el-table [data-empty-state="failed"]',
    emptyText: '暂无数据',
    recovered: async (page) => (await page.locator('.notice-view-list .el-table__row').count()) > 0,
  },
  {
    name: 'the task table',
    hash: '/assistive/task',
    failed: '.task-table-page .el-table [data-empty-state="failed"]',
    emptyText: '暂无数据',
    recovered: async (page) => (await page.locator('.task-table-page .el-table__row').count()) > 0,
  },
  {
    name: 'the time-log table',
    hash: '/assistive/taskLog',
    failed: '.task-log-list__table [data-empty-state="failed"]',
    emptyText: '暂无数据',
    recovered: async (page) => (await page.locator('.task-log-list__table .el-table__row').count()) > 0,
  },
  {
    name: 'the week plan',
    hash: '/weekPlan/index',
    failed: '.week-plan .week-plan__table [data-empty-state="failed"]',
    emptyText: '暂无数据',
    recovered: async (page) => (await page.locator('.week-plan .week-plan__table .el-table__row').count()) > 0,
  },
  {
    name: "a series' item list",
    hash: '/learning/learningSeriesDetail?id=demo-ls1',
    // the series itself comes; everything else gets no answer
    fault: { path: /^\/pro\/(?!learning\/learningSeries\/)/, drop: true },
    failed: '.learning-items__list [data-empty-state="failed"]',
    emptyText: '暂无项目',
    recovered: async (page) => (await page.locator('.learning-items__list .learning-item-card').count()) > 0,
  },
  {
    name: 'the task list',
    hash: '/taskList',
    failed: '.task-list-page__load-error',
    failedText: '周视图加载失败，请检查网络后重试',
    emptyText: '暂无任务',
    recovered: async (page) => (await page.locator('.task-list-page .task-group').count()) > 0,
  },
  {
    name: 'a series whose own read got no answer',
    hash: '/learning/learningSeriesDetail?id=demo-ls1',
    failed: '.learning-series-detail__state[data-empty-state="failed"]',
    emptyText: '暂无项目',
    recovered: async (page) => (await page.locator('.learning-series-detail [data-series-info]').count()) > 0,
  },
  {
    name: 'the favourites, counts and groups included',
    hash: '/learning/favorite',
    failed: '.learning-favorite [data-empty-state="failed"]',
    emptyText: '暂无分组|全部 ?0',
    recovered: async (page) => (await page.locator('.learning-favorite .favorite-side__count').count()) > 0,
  },
  {
    name: "the daily note's look-back view",
    hash: '/dailyNote/note?view=lookback&start=2025-06-01&end=2025-06-15',
    failed: '.dn-lookback__failed[data-empty-state="failed"]',
    emptyText: '这段时间还没有日悟',
    recovered: async (page) =>
      (await page.locator('.dn-lookback__card, .dn-lookback__message').count()) > 0 &&
      (await page.locator('.dn-lookback__failed').count()) === 0,
  },
  {
    name: "the statistics page's trend",
    hash: '/statistic/index',
    failed: '[data-section="trend"] .statistic-error',
    emptyText: '暂无记录',
    // a chart is made once it is seen: the trend lies below the window's edge
    recovered: async (page) => {
      await page.locator('[data-section="trend"]').scrollIntoViewIfNeeded()
      return (await page.locator('[data-section="trend"] canvas').count()) > 0
    },
  },
]

for (const spec of PAGES) {
  test(`${spec.name} says 加载失败 during an outage and loads again on its own when the service answers`, async () => {
    const { page, errors, serviceBack } = await openDuringOutage(spec.hash, spec.fault)
    const failed = page.locator(spec.failed)
    await failed.waitFor()
    assert.equal(await textOf(failed.locator('> span')), spec.failedText ?? '加载失败')
    // one 重试 (a partial outage may retry on its own meanwhile: the block comes back with it)
    await failed.getByRole('button', { name: '重试' }).waitFor()
    assert.doesNotMatch(await textOf(page.locator('#app')), new RegExp(spec.emptyText))

    serviceBack()
    await waitUntil(() => spec.recovered(page), { message: `${spec.name} never loaded after the service came back` })
    assert.equal(await failed.count(), 0)
    assert.ok(await stillTheSamePage(page), 'the page was reloaded')
    assert.deepEqual(errors, [])
  })
}

test("the habit page's dots, its drawer's parts and the overview say 加载失败 during an outage of their reads and load again when the service answers", async () => {
  // the habits come; their check-ins and figures get no answer
  const outage = { path: /^\/pro\/habit\/(habitCheckin|statistic)\//, drop: true }
  const { page, errors, serviceBack } = await openDuringOutage('/habit/habitList', outage)
  const saysFailed = async (block) => {
    await block.getByRole('button', { name: '重试' }).waitFor()
    assert.equal(await textOf(block.locator('> span')), '加载失败')
  }
  // the cards are there, without a history of nothing: the page says that their history failed
  await page.locator('.habit-card').first().waitFor()
  const partsFailed = page.locator('.habit-page .habit-parts-failed[data-empty-state="failed"]')
  await saysFailed(partsFailed)

  await page.locator('.habit-card').first().click()
  const drawer = page.locator('.habit-drawer')
  const failed = drawer.locator('[data-empty-state="failed"]')
  // the records, the calendar, the figures, the 84-day map and the trend
  await waitUntil(async () => (await failed.count()) === 5, { message: "the drawer's parts never said they failed" })
  for (const block of await failed.all()) await saysFailed(block)
  assert.doesNotMatch(await textOf(drawer), /暂无|记录总天数|0天/)

  serviceBack()
  await waitUntil(async () => (await failed.count()) === 0, { message: "the drawer's parts never loaded again" })
  for (const part of ['.drawer-record', '.drawer-calendar__day', '.drawer-stats__rate', '.heat', '.drawer-compare']) {
    assert.ok((await drawer.locator(part).count()) > 0, `${part} is not shown`)
  }
  await waitUntil(async () => (await partsFailed.count()) === 0, { message: 'the page never loaded its dots again' })
  await drawer.locator('.drawer-top__back').click()
  await drawer.waitFor({ state: 'hidden' })

  const overviewBack = h.service.fault(outage)
  await page.locator('.habit-more').click()
  await page.locator('.el-dropdown-menu__item:visible', { hasText: '统计总览' }).click()
  const overview = page.locator('.habit-global')
  await saysFailed(overview.locator('[data-empty-state="failed"]'))
  assert.equal(await overview.locator('.global-card').count(), 0)
  overviewBack()
  await overview.locator('.global-card').first().waitFor()
  assert.equal(await overview.locator('[data-empty-state="failed"]').count(), 0)
  assert.ok(await stillTheSamePage(page), 'the page was reloaded')
  assert.deepEqual(errors, [])
})

test('the desktop and the header bell load once the service listens, when they were opened before it did', async () => {
  const { page, errors, serviceBack } = await openDuringOutage('/desktop/index')
  await page.locator('[data-page="desktop"] [data-empty-state="failed"]').waitFor()
  const badge = page.locator('[data-bell] .el-badge__content')
  assert.equal(await badge.isVisible(), false)
  const unread = h.service.store.all(MESSAGES).filter((m) => m.readFlag !== 'YES').length
  assert.ok(unread > 0, 'the demo has unread messages')

  serviceBack()
  const layout = JSON.parse(h.service.desktopLayoutOf('u-demo'))
  await waitUntil(async () => (await page.locator('[data-page="desktop"] .portlet').count()) === layout.length, {
    message: 'the desktop never showed its cards',
  })
  await waitUntil(async () => (await badge.isVisible()) && (await textOf(badge)) === String(unread), {
    message: 'the bell never showed the unread count',
  })
  assert.ok(await stillTheSamePage(page), 'the page was reloaded')
  assert.deepEqual(errors, [])
})

test("the desktop's cards whose first loads got no answer load again when the service answers", async () => {
  // the layout comes; everything the cards and the bell ask gets no answer
  const { page, errors, serviceBack } = await openDuringOutage('/desktop/index', {
    path: /^\/pro\/(?!system\/userProfile\/$)/,
    drop: true,
  })
  const desktop = page.locator('[data-page="desktop"]')
  await waitUntil(async () => (await desktop.locator('[data-card-state="failed"]').count()) === 3, {
    message: "today's three cards never said that they failed",
  })
  await desktop.locator('.notice-card [data-empty-state="failed"]').waitFor()

  serviceBack()
  await waitUntil(async () => (await desktop.locator('[data-card-state="loaded"]').count()) === 3, {
    message: "today's cards never loaded after the service came back",
  })
  await waitUntil(async () => (await desktop.locator('.notice-card__row').count()) > 0, {
    message: 'the notices never loaded after the service came back',
  })
  assert.doesNotMatch(await textOf(desktop), /加载失败/)
  assert.ok(await stillTheSamePage(page), 'the page was reloaded')
  assert.deepEqual(errors, [])
})

test('a page whose load was refused says 加载失败 with 重试; 重试, or showing it again, loads it again', async () => {
  // a 500 is the service answering: the page waits for the user or for being shown again
  // (the day's habits, and the list of active habits the page falls back on)
  const {
    page,
    errors,
    serviceBack: stop,
  } = await openDuringOutage('/habit/habitList', {
    path: '/pro/habit/habit/*',
    status: 500,
    body: { message: '服务繁忙' },
  })
  const failed = page.locator('.habit-empty[data-empty-state="failed"]')
  await failed.waitFor()
  stop()
  const asked = h.service.calls('GET', '/pro/habit/habit/aggregate').length
  await failed.locator('button', { hasText: '重试' }).click()
  await page.locator('.habit-card').first().waitFor()
  assert.equal(h.service.calls('GET', '/pro/habit/habit/aggregate').length, asked + 1)

  // the review list fails, the user looks at another page and comes back to it
  const refused = h.service.fault({ path: '/pro/review/review/page', status: 500, body: { message: '服务繁忙' } })
  await page.evaluate(() => (location.hash = '#/review/review'))
  const listFailed = page.locator('.review-page .el-table [data-empty-state="failed"]')
  await listFailed.waitFor()
  refused()
  await page.evaluate(() => (location.hash = '#/habit/habitList'))
  await page.locator('.habit-card').first().waitFor()
  await page.evaluate(() => (location.hash = '#/review/review'))
  await page.locator('.review-page .el-table__row').first().waitFor()
  assert.equal(await listFailed.count(), 0)
  assert.deepEqual(errors, [])
})

for (const { name, hash, asks } of [
  { name: '日志日历', hash: '/assistive/logList', asks: '/pro/tasklog/taskLog/listWithScope' },
  { name: '任务日历', hash: '/personaltask/listByCalendar', asks: '/pro/personaltask/task/listWithScope' },
]) {
  test(`${name} opened during an outage says one message`, async () => {
    const { page, toasts, errors, serviceBack } = await openDuringOutage(hash)
    await page.evaluate(countPendingRequests)
    // every request the page made failed, and what follows a failure ran (two frames later)
    await waitUntil(() => h.service.calls('GET', asks).length > 0, { message: `${name} never asked` })
    await allRequestsAnswered(page)
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))))
    const shown = (await toasts.all()).map((t) => t.text)
    assert.equal(shown.length, 1, `messages: ${JSON.stringify(shown)}`)
    serviceBack()
    assert.deepEqual(errors, [])
  })
}

// One endpoint dead while the rest answer: each answer counts as the service back, and the page
// asks the dead part once, then again only after a growing wait (1 s, 2 s, 4 s …), on the real
// clock: never at every answer of the rest. Asks are timed from the page's first one.
for (const { name, hash, dead, recovered } of [
  {
    name: '任务日历',
    hash: '/personaltask/listByCalendar',
    dead: '/pro/personaltask/task/listWithScope',
    recovered: '.task-calendar .fc-event',
  },
  // a page of two parts, the other one answering
  {
    name: '纪念日',
    hash: '/anniversary/anniversary',
    dead: '/pro/anniversary/anniversary/listUpcoming',
    recovered: '.anniversary-page .anniversary-card',
  },
])
  test(`${name} asks a dead endpoint once, then after a growing wait while the rest of the service answers`, async () => {
    const asked = []
    const { page, errors, serviceBack } = await openDuringOutage(
      hash,
      { path: dead, drop: true },
      {
        watch: (page) =>
          page.on('request', (request) => {
            if (new URL(request.url()).pathname === dead) asked.push(Date.now())
          }),
      },
    )
    await waitUntil(() => asked.length >= 4, { message: 'the dead endpoint was not asked again', timeout: 30000 })
    const gaps = asked.slice(1, 4).map((at, i) => at - asked[i])
    // a wait is counted from the failure, which comes after the ask: a gap is never shorter
    const floors = [1000, 2000, 4000]
    gaps.forEach((gap, i) => assert.ok(gap >= floors[i] * 0.95, `gaps ${JSON.stringify(gaps)}`))
    serviceBack()
    await page.locator(recovered).first().waitFor()
    assert.deepEqual(errors, [])
  })
