// One action of the user's says one message, whatever failed: a refused connection, the service
// answering 500, a click whose write is refused. Where the page has a text of its own for the
// action, that text is the one said (never the HTTP client's generic text beside it), and a change
// the page reports itself is not reported a second time by the service's message.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { actionDone, countPendingRequests, waitUntil } from '../lib/helpers.mjs'
import { dailyHabit } from '../lib/records.mjs'

const h = useHarness({ closePages: true })
const NOW = '2026-12-14 10:00:00' // a Monday
const SERVER_ERROR = { status: 500, body: { message: '服务暂时不可用' } }
const OVERDUE = [
  { id: 'o1', name: '昨天的发票', status: 'TO_DO', startTime: '2026-12-13 09:00:00', endTime: '2026-12-13 10:00:00' },
  { id: 'o2', name: '三天的旧活', status: 'EXPIRED', startTime: '2026-12-10 09:00:00', endTime: '2026-12-12 18:00:00' },
  { id: 's1', name: '只有开始的旧事', status: 'TO_DO', startTime: '2026-12-10 08:30:00' },
]

/** Clicks the sidebar's entry for `path`, opening the sub-menus that hold it first. */
async function clickMenu(page, path) {
  const item = page.locator(`.el-menu-item[data-menu-path="${path}"]`)
  const parents = await item.evaluate((el) => {
    const found = []
    for (let node = el.parentElement?.closest('.el-sub-menu'); node; node = node.parentElement?.closest('.el-sub-menu'))
      found.unshift(node.dataset.menuPath)
    return found
  })
  for (const parent of parents)
    if (!(await item.isVisible()))
      await page.locator(`.el-sub-menu[data-menu-path="${parent}"] > .el-sub-menu__title`).click()
  await item.click()
}

const ACTIONS = [
  {
    name: '长期任务 opened by a menu click while the service answers 500',
    hash: '/desktop/index',
    ready: '[data-page="desktop"]',
    fault: { path: '/pro/*', ...SERVER_ERROR },
    act: (page) => clickMenu(page, '/taskPlanning/longTermTaskList'),
    said: (texts) => texts.length === 1,
  },
  {
    name: '任务日历 opened while the service answers 500',
    hash: '/desktop/index',
    ready: '[data-page="desktop"]',
    fault: { path: '/pro/*', ...SERVER_ERROR },
    act: async (page) => {
      await clickMenu(page, '/personaltask/listByCalendar')
      await page.locator('.task-calendar [data-empty-state="failed"], .task-calendar .is-failed').first().waitFor()
    },
    said: (texts) => texts.length === 1,
  },
  {
    name: "a quick add while the service gives no answer says the page's text alone",
    hash: '/personaltask/listByCalendar',
    // the week's grid is made a frame after the page, and asks for its events then
    ready: '.task-calendar .fc-timegrid-slot',
    fault: { path: '/pro/*', drop: true },
    act: async (page) => {
      const input = page.locator('.task-calendar__quick-add .quick-add__input input')
      await input.fill('明天下午3点开会')
      await input.press('Enter')
    },
    // the line typed stays in its box to be sent again
    after: async (page) =>
      assert.equal(
        await page.locator('.task-calendar__quick-add .quick-add__input input').inputValue(),
        '明天下午3点开会',
      ),
    said: (texts) => texts.length === 1 && texts[0] === '网络异常，请稍后重试',
  },
  {
    name: "a habit check-in the service refuses with 500 says the page's text alone",
    hash: '/habit/habitList',
    ready: '.habit-page .habit-card[data-habit="drink"] .habit-check',
    seed: () => h.service.store.seed('/habit/habit/', [dailyHabit('drink', '喝水')]),
    fault: { method: 'POST', path: '/pro/habit/habitCheckin/*', ...SERVER_ERROR },
    act: async (page) => {
      await page.locator('.habit-page .habit-card[data-habit="drink"] .habit-check').click()
    },
    said: (texts) => texts.length === 1 && texts[0] === '记录失败',
  },
  {
    name: '"顺延全部" says how many tasks moved, and nothing else',
    hash: '/taskList',
    ready: '.task-list-page__view[data-view="today"]',
    seed: (user) => h.service.seedTasks(user, OVERDUE),
    act: async (page) => {
      // the reopening of the expired task answers late: the service's message of the moves comes
      // well before the page's own text
      await page.route('**/changeStatus*', async (route) => {
        await new Promise((resolve) => setTimeout(resolve, 800))
        await route.continue()
      })
      await page.locator('.task-list-page__view[data-view="today"]').click()
      const group = page.locator('.task-group[data-group="overdue"]')
      await group.getByRole('button', { name: '顺延全部 3 条' }).click()
      await waitUntil(async () => (await group.count()) === 0, { message: 'the overdue group stays' })
    },
    said: (texts) => texts.length === 1 && texts[0] === '已顺延 3 条任务到今天',
  },
]

for (const spec of ACTIONS) {
  test(`one action, one message: ${spec.name}`, async () => {
    h.service.reset()
    const { page, errors, toasts, user } = await h.openPage(spec.hash, {
      signedIn: true,
      clock: NOW,
      viewport: { width: 1400, height: 900 },
      beforeOpen: (page) => {
        h.service.seedDemo()
        return page.addInitScript(countPendingRequests)
      },
    })
    spec.seed?.(user)
    if (spec.seed) await page.reload()
    await page.waitForSelector(spec.ready)
    // what the opening itself said is not the action's: the desktop's cards fetch their code, then
    // their data, so no request runs for a while before they ask; wait for every card drawn
    await waitUntil(() =>
      page.evaluate(
        () =>
          window.__pending === 0 &&
          !document.querySelector('.el-message') &&
          !document.querySelector('.portlet__body:empty'),
      ),
    )
    const before = (await toasts.all()).length
    const serviceBack = spec.fault ? h.service.fault(spec.fault) : () => {}
    try {
      await spec.act(page)
      await actionDone(page, toasts, before)
      const said = (await toasts.all()).slice(before).map((t) => t.text)
      assert.ok(spec.said(said), `said ${JSON.stringify(said)}`)
      await spec.after?.(page)
    } finally {
      serviceBack()
    }
    assert.deepEqual(errors, [])
  })
}
