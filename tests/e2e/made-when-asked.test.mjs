// A heavy user's pages open with what the window shows and nothing the user has not asked for yet:
// the time-log forms, date panels, lists of times and the goal filter's goals are made (or asked
// for) when first used, and then work as before. Counts of what is in the page, never timings.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { heavyYearOnce, useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const h = useHarness({ closePages: true })
// one heavy year for the file: the tests only read it
const seedOnce = heavyYearOnce(h)

const open = (path, ready) =>
  h.openPage(path, { signedIn: true, shell: {}, viewport: { width: 1200, height: 800 }, ready })

// A log form is a dialog inside the page: its overlay is in the page from the moment it is made.
const LOG_PAGES = [
  {
    page: '时间日志',
    path: '/assistive/taskLog',
    root: '.task-log-list',
    ready: '.task-log-list .el-table__row',
    openForm: (page) => page.click('.task-log-list__add'),
  },
  {
    page: '日志日历',
    path: '/assistive/logList',
    root: '.log-calendar',
    ready: '.log-calendar .fc-event',
    openForm: (page) => page.locator('.log-calendar .fc-event:not(.fc-more-link)').first().click(),
    form: '.task-log-form--modify',
  },
  {
    page: '番茄钟',
    path: '/tool/tomatoClock',
    root: '.tomato-page',
    ready: '[data-test="stats"] [data-test="today"]',
  },
]

for (const { page: title, path, root, ready, openForm, form = '.task-log-form--add' } of LOG_PAGES) {
  test(`${title} with a heavy year: no log form, date panel nor recent-task list made at open${openForm ? '; the form opens when asked' : ''}`, async () => {
    seedOnce()
    const { page, errors } = await open(path, ready)
    assert.equal(await page.locator(`${root} .el-overlay`).count(), 0, 'a dialog made with the page')
    assert.equal(await page.locator('.el-picker-panel').count(), 0, 'a date panel made with the page')
    assert.equal(
      await page.locator('.task-reference__recent, .task-reference__empty').count(),
      0,
      'recent tasks listed',
    )
    if (openForm) {
      await openForm(page)
      await page.locator(`${form} .task-log-form__save`).waitFor()
      assert.equal(await page.locator(`${root} .el-overlay`).count(), 1)
    }
    assert.deepEqual(errors, [])
  })
}

test('时间日志: a date filter makes its picker when clicked, and only that one', async () => {
  seedOnce()
  const { page, errors } = await open('/assistive/taskLog', '.task-log-list .el-table__row')
  const filters = page.locator('.task-log-list__query .el-date-editor')
  assert.equal(await filters.count(), 4)
  await filters.first().click()
  await page.locator('.el-picker-panel:visible').waitFor()
  assert.equal(await page.locator('.el-picker-panel').count(), 1)
  assert.deepEqual(errors, [])
})

test('个人设置: the lists of times are made when opened; the first lists the day in half hours', async () => {
  seedOnce()
  const { page, errors } = await open('/mconfig/tavikConfig', '.tavik-config__dialog .el-select')
  assert.equal(await page.locator('.el-select-dropdown__item').count(), 0, 'options made with the dialog')
  await page.locator('.tavik-config__row', { hasText: '开始时间' }).locator('.el-select').click()
  const options = page.locator('.el-select-dropdown__item:visible')
  await options.first().waitFor()
  assert.equal(await options.count(), 48)
  assert.equal(await options.first().textContent(), '00:00')
  assert.deepEqual(errors, [])
})

test('任务列表 with a heavy year: the goal column asks for the goals of the rows shown only; the goal filter asks for its goals when opened', async () => {
  seedOnce()
  // every task bound to one of the 1,500 goals
  const goals = h.service.store.all('/goal/goal/')
  const tasks = h.service.store.all('/personaltask/task/')
  h.service.store.seed(
    '/personaltask/task/',
    tasks.map((t, i) => ({ ...t, goalId: goals[i % goals.length].id })),
  )
  const nameOf = new Map(goals.map((g) => [g.id, g.name]))
  const mark = h.service.logMark()
  const goalLists = () => h.service.calls('GET', '/pro/goal/goal/list').filter((r) => r.seq >= mark)
  const { page, errors } = await open('/assistive/task', '.task-table-page .el-table__row')
  // one question naming the goals of the page's rows, never the whole list
  await waitUntil(() => goalLists().length > 0, { message: 'the goal names asked for' })
  const asked = goalLists()[0].query.id?.split(',') ?? []
  const rows = await page.locator('.task-table-page .el-table__body-wrapper .el-table__row').count()
  assert.ok(asked.length > 0 && asked.length <= rows, `goals asked for: ${asked.length}, rows: ${rows}`)
  assert.deepEqual(
    goalLists().filter((r) => !r.query.id),
    [],
    'a goal list asked for without naming the goals',
  )
  // the rows name their goals
  await waitUntil(async () => (await page.locator('.task-table-page').textContent()).includes(nameOf.get(asked[0])), {
    message: 'the goal named in its row',
  })
  const filter = page.locator('.task-table-page .el-form-item', { hasText: '归属目标' }).locator('.el-select')
  await filter.click()
  await waitUntil(() => goalLists().some((r) => r.query.status), { message: 'the goals in progress asked for' })
  assert.equal(goalLists().at(-1).query.status, 'IN_PROGRESS')
  await page.locator('.el-select-dropdown__item:visible').first().waitFor()
  assert.deepEqual(errors, [])
})

test('番茄钟: the task picker lists the recent tasks when its list is opened', async () => {
  seedOnce()
  const { page, errors } = await open('/tool/tomatoClock', '[data-test="stats"] [data-test="today"]')
  const more = page.locator('.tomato-page .task-reference__more')
  await waitUntil(async () => !(await more.evaluate((el) => el.classList.contains('is-disabled'))), {
    message: 'the recent tasks loaded',
  })
  await more.click()
  await page.locator('.task-reference__recent li').first().waitFor()
  assert.ok((await page.locator('.task-reference__recent li').count()) > 0)
  assert.deepEqual(errors, [])
})
