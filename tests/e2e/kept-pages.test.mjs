// Pages kept in the tab bar show what the service holds when they are shown again: a task deleted
// elsewhere (here by another device, straight at the service) leaves every kept page that listed
// it once that page is shown again, refreshed in place: the rows stay, without a busy mask, until
// the answer comes. Settings and categories changed on one page reach the pages already open, and
// a page drawn anew for its tab starts with the view state it was left with.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'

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
