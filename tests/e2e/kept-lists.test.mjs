// A list page kept in the tab bar keeps what the user was doing when it is shown again: the rows
// ticked stay ticked (and 删除 acts on them), and the refresh repeats the query last sent: text
// typed into a filter without 查询 stays in its box, unsent, and the rows stay as they were.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'
import { messageBox } from '../lib/admin-pages.mjs'
import { livePageLimit, menuPagePaths } from '../lib/menu-walk.mjs'

const h = useHarness({ resetEach: true, closePages: true })
const NOW = '2025-06-16 10:00:00'
const DESKTOP = '/desktop/index'
const TYPED = '未发送的查询'

// Each list page: its menu path, the path of its page request and of its removal.
const LISTS = [
  {
    name: '任务列表',
    hash: '/assistive/task',
    asks: '/pro/personaltask/task/page',
    removes: '/pro/personaltask/task/',
  },
  { name: '时间日志', hash: '/assistive/taskLog', asks: '/pro/tasklog/taskLog/page', removes: '/pro/tasklog/taskLog/' },
  {
    name: '任务类别',
    hash: '/mconfig/taskCategory',
    asks: '/pro/mconfig/taskCategory/page',
    removes: '/pro/mconfig/taskCategory/',
  },
  { name: '系统参数', hash: '/system/param', asks: '/pro/system/param/page', removes: '/pro/system/param/' },
  {
    name: '系统消息',
    hash: '/notification/systemMessage',
    asks: '/pro/notification/systemMessage/page',
    removes: '/pro/notification/systemMessage/',
  },
  { name: '通告管理', hash: '/support/notice', asks: '/pro/support/notice/page', removes: '/pro/support/notice/' },
  { name: '模块', hash: '/system/module', asks: '/pro/system/module/page', removes: '/pro/system/module/' },
  { name: '系统日志', hash: '/system/log', asks: '/pro/system/log/page', removes: null },
  { name: '组件', hash: '/support/portlet', asks: '/pro/support/portlet/page', removes: '/pro/support/portlet/' },
  {
    name: '桌面模板',
    hash: '/support/desktopTemplate',
    asks: '/pro/support/desktopTemplate/page',
    removes: '/pro/support/desktopTemplate/',
  },
  { name: '流水号', hash: '/support/serialNo', asks: '/pro/support/serialNo/page', removes: '/pro/support/serialNo/' },
  {
    name: '实体',
    hash: '/entityconfig/entity',
    asks: '/pro/entityconfig/entity/page',
    removes: '/pro/entityconfig/entity/',
  },
  {
    name: '调度任务',
    hash: '/scheduler/schedulerJob',
    asks: '/pro/scheduler/schedulerJob/page',
    removes: '/pro/scheduler/schedulerJob/',
  },
  { name: '任务', hash: '/scheduler/job', asks: '/pro/scheduler/job/page', removes: '/pro/scheduler/job/' },
  // the templates are served under a name of their own, not the page's
  {
    name: '习惯模板',
    hash: '/assistive/habitTemplate',
    asks: '/pro/habit/template/page',
    removes: '/pro/habit/template/',
  },
  // published notices: no ticks, nothing to remove
  {
    name: '通告公告',
    hash: '/support/noticeViewList',
    asks: '/pro/support/notice/viewList',
    removes: null,
    ticks: false,
  },
  {
    name: '复盘',
    hash: '/review/review',
    asks: '/pro/review/review/page',
    removes: '/pro/review/review/',
    seed: (service) => service.store.seed('/review/review/', [review('r1', '第一周复盘'), review('r2', '第二周复盘')]),
  },
  {
    name: '查询方案',
    hash: '/system/queryPlan',
    asks: '/pro/system/queryPlan/page',
    removes: '/pro/system/queryPlan/',
    seed: (service) =>
      service.store.seed('/system/queryPlan/', [
        { id: 'qp-2', name: '全部用户', code: 'allUsers', viewCode: 'user', content: '{}', orderNo: 2 },
      ]),
  },
  {
    name: '组件参数',
    hash: '/support/portletParam',
    asks: '/pro/support/portletParam/page',
    removes: '/pro/support/portletParam/',
  },
  {
    name: '内容模板',
    hash: '/support/contentTemplate',
    asks: '/pro/support/contentTemplate/page',
    removes: '/pro/support/contentTemplate/',
  },
  {
    name: '按钮模板',
    hash: '/entityconfig/viewButtonTemplate',
    asks: '/pro/entityconfig/viewButtonTemplate/page',
    removes: '/pro/entityconfig/viewButtonTemplate/',
  },
]

function review(id, title) {
  return {
    id,
    title,
    periodType: 'WEEKLY',
    startTime: '2025-06-02 00:00:00',
    endTime: '2025-06-08 23:59:59',
    reflectionTemplate: 'KPT',
    actionItemList: [],
  }
}

const view = (page) => page.locator('.app-view')
const bodyRows = (page) => view(page).locator('.el-table__body-wrapper tbody tr.el-table__row')
const ticked = (page) => bodyRows(page).locator('.el-checkbox.is-checked')
const rowTexts = (page) => bodyRows(page).allInnerTexts()
// the page's first text filter: a box the user types into, not a select or a date picker
const filterBox = (page) =>
  view(page).locator('.el-form .el-input:not(.el-date-editor) input:not([readonly]):not([disabled]):visible').first()
// The signed-in desktop over the system's and the demo's records, with what `seed` adds.
async function openDesktop(seed) {
  h.service.seedSystem()
  h.service.seedDemo()
  seed?.(h.service)
  return h.openPage(DESKTOP, {
    signedIn: true,
    clock: NOW,
    ready: `.tags-view__tab.is-active[data-tab-path="${DESKTOP}"]`,
  })
}
const goTo = (page, path) => page.evaluate((to) => (location.hash = to), `#${path}`)
const showTab = async (page, path) => {
  await page.locator(`[data-tab-path="${path}"]`).click()
  await page.locator(`.tags-view__tab.is-active[data-tab-path="${path}"]`).waitFor()
}

for (const list of LISTS) {
  test(`${list.name}: ticks and an unsent filter survive leaving the page and coming back`, async () => {
    const { page, errors } = await openDesktop(list.seed)
    await goTo(page, list.hash)
    const asked = () => h.service.requests(list.asks)
    await waitUntil(() => asked().length > 0)
    await waitUntil(async () => (await bodyRows(page).count()) >= 2, {
      message: `${list.name} shows fewer than two rows`,
    })
    const rowsBefore = await rowTexts(page)
    const ticks = list.ticks === false ? 0 : 2
    if (ticks) {
      await bodyRows(page).nth(0).locator('.el-checkbox').click()
      await bodyRows(page).nth(1).locator('.el-checkbox').click()
    }
    assert.equal(await ticked(page).count(), ticks)
    await filterBox(page).fill(TYPED)

    const sentBefore = asked().length
    const lastSent = asked().at(-1).query
    await showTab(page, DESKTOP)
    const answered = page.waitForResponse((res) => new URL(res.url()).pathname === list.asks)
    await showTab(page, list.hash)
    await answered
    await waitUntil(() => asked().length > sentBefore, { message: `${list.name} did not refresh` })
    assert.deepEqual(asked().at(-1).query, lastSent, `${list.name} sent something else than its last query`)
    assert.equal(await filterBox(page).inputValue(), TYPED)
    // the answer is drawn in the same task as its arrival; one frame later the rows are final
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())))
    assert.deepEqual(await rowTexts(page), rowsBefore, `${list.name} changed its rows`)
    assert.equal(await ticked(page).count(), ticks, `${list.name} lost its ticks`)

    // 刷新 also repeats the query last sent, where the page has it
    const refreshButton = view(page).getByRole('button', { name: '刷新', exact: true })
    if ((await refreshButton.count()) > 0) {
      const sentBeforeRefresh = asked().length
      await refreshButton.first().click()
      await waitUntil(() => asked().length > sentBeforeRefresh, { message: `${list.name}: 刷新 asked nothing` })
      assert.deepEqual(asked().at(-1).query, lastSent, `${list.name}: 刷新 sent something else than its last query`)
      assert.equal(await filterBox(page).inputValue(), TYPED)
    }

    if (list.removes) {
      await view(page).getByRole('button', { name: '删除', exact: true }).first().click()
      const box = messageBox(page)
      await box.waitFor()
      await box.confirm()
      await waitUntil(() => h.service.calls('DELETE', `${list.removes}*`).length > 0, {
        message: `${list.name} removed nothing`,
      })
      const path = h.service.calls('DELETE', `${list.removes}*`).at(-1).path
      assert.match(path.slice(list.removes.length), /^[^/,]+,[^/,]+,$/, `${list.name} removed ${path}`)
    }
    assert.deepEqual(errors, [])
  })
}

test('a list the live-page bound dropped is drawn anew with its last query sent and the typed text unsent', async () => {
  const tasks = LISTS[0]
  const { page, errors } = await openDesktop()
  await goTo(page, tasks.hash)
  const asked = () => h.service.requests(tasks.asks)
  await waitUntil(async () => (await bodyRows(page).count()) >= 2)
  const [first] = await rowTexts(page)
  const sentName = first
    .split('\t')
    .find((cell) => cell.trim().length > 1)
    .trim()
  await filterBox(page).fill(sentName)
  const sentBefore = asked().length
  await view(page).getByRole('button', { name: '查询', exact: true }).click()
  await waitUntil(() => asked().length > sentBefore)
  const lastSent = asked().at(-1).query
  assert.equal(lastSent.name, `(LK)${sentName}`)
  const rowsSent = await rowTexts(page)
  await filterBox(page).fill(TYPED)
  await page
    .locator('[data-app-view] > *')
    .first()
    .evaluate((root) => (root.dataset.keptMark = 'old'))

  // as many other pages as the bound keeps alive: the task table is dropped
  for (const other of menuPagePaths()
    .filter((p) => p.startsWith('/system/'))
    .slice(0, livePageLimit())) {
    await goTo(page, other)
    await page.locator(`.tags-view__tab.is-active[data-tab-path="${other}"]`).waitFor()
  }
  const sentBeforeReturn = asked().length
  await showTab(page, tasks.hash)
  await waitUntil(() => asked().length > sentBeforeReturn, { message: 'the task table did not load' })
  assert.equal(await page.locator('[data-kept-mark]').count(), 0, 'the task table was not dropped')
  assert.deepEqual(asked().at(-1).query, lastSent)
  assert.equal(await filterBox(page).inputValue(), TYPED)
  await waitUntil(async () => JSON.stringify(await rowTexts(page)) === JSON.stringify(rowsSent), {
    message: 'the task table shows other rows than for its last query',
  })
  assert.deepEqual(errors, [])
})
