// Pages kept in the tab bar show what the service holds when they are shown again: a task deleted
// elsewhere (here by another device, straight at the service) leaves every kept page that listed
// it once that page is shown again, refreshed in place: the rows stay, without a busy mask, until
// the answer comes. Settings and categories changed on one page reach the pages already open, and
// a page drawn anew for its tab starts with the view state it was left with.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { allRequestsAnswered, countPendingRequests, waitUntil } from '../lib/helpers.mjs'

const h = useHarness({ resetEach: true, closePages: true })
const NOW = '2025-06-16 10:00:00'
const GONE = { id: 'demo-t-shop', name: '采购周末食材' }

const show = (page, hash) => page.evaluate((to) => (location.hash = to), `#${hash}`)

/** A write of another device: straight at the service with the user's own session. */
async function elsewhere(token, method, path, body) {
  const res = await fetch(`${h.service.url}/pro${path}`, {
    method,
    headers: { 'X-Token': token, ...(body === undefined ? {} : { 'Content-Type': 'application/json' }) },
    body: body === undefined ? undefined : JSON.stringify(body),
  })
  assert.equal(res.status, 200, `${method} ${path}`)
  return (await res.json()).data
}

// Each kept page: where it lives, the element that shows the task, and the request it loads by.
const KEPT = [
  {
    name: '任务看板',
    hash: '/personaltask/listByStatus',
    task: (page) => page.locator(`.status-card[data-id="${GONE.id}"]`),
    asks: '**/pro/personaltask/task/listWithChildren*',
  },
  {
    name: '任务列表',
    hash: '/assistive/task',
    task: (page) => page.locator('.task-table-page .el-table__row', { hasText: GONE.name }),
    asks: '**/pro/personaltask/task/page*',
  },
  {
    name: '任务清单',
    hash: '/taskList',
    task: (page) => page.locator(`.task-row[data-task-id="${GONE.id}"]`).first(),
    asks: '**/pro/personaltask/task/listWithChildren*',
  },
  {
    name: '任务四象限',
    hash: '/personaltask/quadrantBoard',
    task: (page) => page.locator(`.quadrant-card[data-id="${GONE.id}"]`),
    asks: '**/pro/personaltask/task/page*',
  },
  {
    name: '任务日历',
    hash: '/personaltask/listByCalendar',
    task: (page) => page.locator('.fc-event', { hasText: GONE.name }).first(),
    asks: '**/pro/personaltask/task/listWithScope*',
  },
]

test('a task deleted elsewhere leaves each kept page when it is shown again, refreshed in place', async () => {
  const { page, user, errors } = await h.openPage(KEPT[0].hash, {
    signedIn: true,
    clock: NOW,
    beforeOpen: () => h.service.seedDemo(),
  })
  for (const kept of KEPT) {
    await show(page, kept.hash)
    await kept.task(page).waitFor()
  }
  await elsewhere(user.token, 'DELETE', `/personaltask/task/${GONE.id}`)

  for (const kept of KEPT) {
    // the answer is held: until it comes the page shows what it had, without a mask
    let release
    const released = new Promise((resolve) => (release = resolve))
    let asked = 0
    const hold = async (route) => {
      asked += 1
      await released
      await route.continue()
    }
    await page.route(kept.asks, hold)
    await show(page, kept.hash)
    await waitUntil(() => asked > 0, { message: `${kept.name} did not ask again when shown again` })
    assert.equal(await kept.task(page).isVisible(), true, `${kept.name} emptied itself before the answer`)
    assert.equal(
      await page.locator('.el-loading-mask, .el-skeleton').evaluateAll((els) => els.some((el) => el.offsetParent)),
      false,
      `${kept.name} put up a busy mask`,
    )
    release()
    await kept.task(page).waitFor({ state: 'detached' })
    await page.unroute(kept.asks, hold)
  }
  assert.deepEqual(errors, [])
})

const dialog = (page, title) =>
  page.locator('.el-dialog').filter({ has: page.locator(`.el-dialog__title:text-is("${title}")`) })
const widthOf = (box) => box.evaluate((el) => el.style.getPropertyValue('--el-dialog-width') || el.style.width)

test('the entry style and a category saved on their pages reach a task list already open', async () => {
  const { page, errors } = await h.openPage('/assistive/task', {
    signedIn: true,
    clock: NOW,
    ready: '.task-table-page__toolbar',
    beforeOpen: () => h.service.seedDemo(),
  })
  const add = dialog(page, '创建任务')
  await page.getByRole('button', { name: '新增', exact: true }).click()
  await add.waitFor()
  assert.equal(await widthOf(add), '800px')
  await add.getByRole('button', { name: '取消' }).click()
  await add.waitFor({ state: 'hidden' })

  await show(page, '/mconfig/tavikConfig')
  await page.locator('[data-field="entryStyle"]').getByText('轻简').click()
  await page.click('[data-action="save"]')
  await waitUntil(() => h.service.calls('PUT', '/pro/mconfig/tavikConfig/').length === 1)
  // saved, the settings close their own tab
  await page.locator('[data-tab-path="/mconfig/tavikConfig"]').waitFor({ state: 'detached' })

  await show(page, '/mconfig/taskCategory')
  await page.locator('.crud-list__add').click()
  const category = page.locator('.el-dialog', { has: page.locator('input[placeholder="请输入类别名称"]') })
  await category.locator('input[placeholder="请输入类别名称"]').fill('旅行计划')
  await category.getByRole('button', { name: '保存' }).click()
  await category.waitFor({ state: 'hidden' })

  await show(page, '/assistive/task')
  await page.getByRole('button', { name: '新增', exact: true }).click()
  await add.waitFor()
  assert.equal(await widthOf(add), '440px', 'the open task list still opened the full form')
  await add.getByRole('button', { name: '取消' }).click()
  await add.waitFor({ state: 'hidden' })

  await page.locator('.task-table-page .task-category-select').first().click()
  await page.locator('.el-select-dropdown__item:visible', { hasText: '旅行计划' }).waitFor()
  assert.deepEqual(errors, [])
})

test('a page the live-page bound dropped comes back with its filters, page, view and day', async () => {
  const { page, errors } = await h.openPage('/support/noticeViewList', {
    signedIn: true,
    clock: NOW,
    ready: '.notice-view-list',
    beforeOpen: () => h.service.seedDemo(),
  })
  const viewList = () => h.service.requests('/pro/support/notice/viewList')
  await page.locator('.notice-view-list input[data-filter="title"]').fill('系统')
  const asked = viewList().length
  await page.click('[data-action="query"]')
  await waitUntil(() => viewList().length > asked)

  await show(page, '/personaltask/listByCalendar')
  await page.locator('.fc-dayGridMonth-button').click()
  await page.locator('.fc-next-button').click()
  const title = page.locator('.fc-toolbar-title')
  await waitUntil(async () => (await title.textContent()).includes('2025年7月'))
  const left = await title.textContent()

  // as many other pages as the bound keeps: both are dropped
  const { livePageLimit, menuPagePaths } = await import('../lib/menu-walk.mjs')
  const others = menuPagePaths()
    .filter((p) => p.startsWith('/system/'))
    .slice(0, livePageLimit())
  for (const other of others) {
    await show(page, other)
    await page.locator(`.tags-view__tab.is-active[data-tab-path="${other}"]`).waitFor()
  }

  const drawnAgain = viewList().length
  await show(page, '/support/noticeViewList')
  await waitUntil(() => viewList().length > drawnAgain, { message: 'the notice list was not drawn anew' })
  assert.equal(await page.locator('.notice-view-list input[data-filter="title"]').inputValue(), '系统')
  assert.equal(viewList().at(-1).query.title, '(LK)系统')

  await show(page, '/personaltask/listByCalendar')
  await waitUntil(async () => (await title.textContent()) === left, { message: 'the calendar came back elsewhere' })
  assert.equal(await page.locator('.fc-dayGridMonth-button.fc-button-active').count(), 1)
  assert.deepEqual(errors, [])
})

test('a task form left open offers a goal made elsewhere, and asks for its dictionary again, when each list opens', async () => {
  const { page, user, errors } = await h.openPage('/assistive/task', {
    signedIn: true,
    clock: NOW,
    ready: '.task-table-page__toolbar',
    beforeOpen: () => h.service.seedDemo(),
  })
  const add = dialog(page, '创建任务')
  const field = (label) =>
    add.locator('.el-form-item', { has: page.locator(`.el-form-item__label:text-is("${label}")`) })
  const openList = async (label) => {
    await field(label).locator('.el-select__wrapper').click()
    await page.locator('.el-select-dropdown:visible').waitFor()
  }
  const closeList = async () => {
    await page.keyboard.press('Escape')
    await page.locator('.el-select-dropdown:visible').waitFor({ state: 'detached' })
  }
  await page.getByRole('button', { name: '新增', exact: true }).click()
  await add.waitFor()
  await openList('归属目标')
  await closeList()

  const goal = {
    name: '跑完半程马拉松',
    startTime: '2025-06-01 00:00:00',
    endTime: '2025-09-30 23:59:59',
    status: 'IN_PROGRESS',
  }
  await elsewhere(user.token, 'POST', '/goal/goal/', goal)
  await openList('归属目标')
  await page.locator('.el-select-dropdown__item:visible', { hasText: goal.name }).waitFor()
  await closeList()

  const priorities = () => h.service.calls('GET', '/pro/system/dictionaryType/getItem').length
  const asked = priorities()
  await openList('优先级')
  await waitUntil(() => priorities() > asked, { message: 'the priority list did not ask again when it opened' })
  await closeList()
  assert.deepEqual(errors, [])
})

// What the shell asks whatever page is shown (the bell's count and the settings) is not the page's.
const SHELL_READS = /\/(getUnreadMessageCount|getMyConfig)$/

// A kept page shown again asks each of its requests once: one refresh, never one per listener.
// The page looked at meanwhile shares none of its requests.
const MESSAGES_PAGE = ['/notification/systemMessage', '.system-message .el-table__row']
for (const { name, hash, ready, other = MESSAGES_PAGE } of [
  {
    name: '系统消息',
    hash: '/notification/systemMessage',
    ready: '.system-message .el-table__row',
    other: ['/taskList', '.task-list-page .task-group'],
  },
  { name: '今日复习', hash: '/learning/learningReview', ready: '.review-queue' },
  { name: '任务清单', hash: '/taskList', ready: '.task-list-page .task-group' },
  { name: '桌面', hash: '/desktop/index', ready: '[data-page="desktop"] [data-card-state="loaded"]' },
]) {
  test(`${name} shown again asks each of its requests once`, async () => {
    const { page, errors } = await h.openPage(hash, {
      signedIn: true,
      clock: NOW,
      ready,
      beforeOpen: (opened) => {
        h.service.seedDemo()
        return opened.addInitScript(countPendingRequests)
      },
    })
    await show(page, other[0])
    await page.locator(other[1]).first().waitFor()
    await allRequestsAnswered(page)
    const asked = {}
    page.on('request', (request) => {
      const { pathname } = new URL(request.url())
      if (pathname.startsWith('/pro/') && !SHELL_READS.test(pathname)) asked[pathname] = (asked[pathname] ?? 0) + 1
    })
    await show(page, hash)
    await waitUntil(() => Object.keys(asked).length > 0, { message: `${name} asked nothing` })
    await allRequestsAnswered(page)
    const twice = Object.entries(asked).filter(([, n]) => n > 1)
    assert.deepEqual(twice, [], `asked ${JSON.stringify(asked)}`)
    assert.deepEqual(errors, [])
  })
}
