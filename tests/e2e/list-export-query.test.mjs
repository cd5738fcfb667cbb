// An action that sends the list's query sends the one the table shows: text typed in a filter box
// without 查询 changes neither the rows nor what an export asks for. Every list page with an
// export: its export's query holds the filters of the last page query sent.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const h = useHarness({ closePages: true })
const NOW = '2026-12-14 10:00:00'
// the keys a page query adds to the filters; an export sends the filters alone
const PAGING = ['pageNum', 'pageSize', 'sort_field', 'sort_sortType']

// each: the page, the list's page query, the export's request, the filter typed in, the export button (and
// `ready`, what shows the page settled where more than its list is asked for)
const PAGES = [
  {
    name: '任务列表',
    hash: '/assistive/task',
    list: '/pro/personaltask/task/page',
    exported: '/pro/personaltask/task/exportExcel',
    filter: '任务名称',
    exportButton: (page) => page.locator('.task-table-page').getByRole('button', { name: '批量导出' }),
  },
  {
    name: '时间日志',
    hash: '/assistive/taskLog',
    list: '/pro/tasklog/taskLog/page',
    exported: '/pro/tasklog/taskLog/exportExcel',
    filter: '工作进展',
    exportButton: (page) => page.locator('.task-log-list__export'),
  },
  {
    name: '复盘',
    hash: '/review/review',
    list: '/pro/review/review/page',
    exported: '/pro/review/review/export',
    filter: '关键词',
    exportButton: (page) => page.locator('[data-page="review"] [data-action="export"]'),
  },
  {
    name: '用户',
    hash: '/system/user',
    list: '/pro/system/user/page',
    exported: '/pro/system/user/exportExcel',
    filter: '姓名',
    exportButton: (page) => page.locator('.crud-list__export'),
  },
  {
    name: '组织机构',
    hash: '/system/organization',
    list: '/pro/system/organization/page',
    exported: '/pro/system/organization/exportExcel',
    filter: '名称',
    exportButton: (page) => page.locator('.crud-list__export'),
    // the list follows the node its tree chooses once the tree is in
    ready: '.el-tree-node.is-current',
  },
]

const filterBox = (page, label) =>
  page
    .locator('.el-form-item')
    .filter({ has: page.locator('.el-form-item__label', { hasText: new RegExp(`^${label}$`) }) })
    .first()
    .locator('input')
    .first()

const withoutPaging = (query) => Object.fromEntries(Object.entries(query).filter(([key]) => !PAGING.includes(key)))

for (const spec of PAGES) {
  test(`${spec.name}: an export typed without 查询 sends the last query sent`, async () => {
    h.service.reset()
    const { page, errors } = await h.openPage(spec.hash, {
      signedIn: true,
      clock: NOW,
      viewport: { width: 1400, height: 900 },
      beforeOpen: () => h.service.seedDemo(),
    })
    const box = filterBox(page, spec.filter)
    await box.waitFor()
    if (spec.ready) await page.locator(spec.ready).first().waitFor()
    // a query sent with a word, then another word typed and left unsent
    await box.fill('周')
    await box.press('Enter')
    // a text filter travels with its operator in front ("(LK)周"), the review's keyword as it is
    const sentWord = (r) => Object.values(r.query).some((value) => String(value).replace(/^\(\w+\)/, '') === '周')
    await waitUntil(() => h.service.calls('GET', spec.list).some(sentWord), {
      message: 'the query with 周 was never sent',
    })
    await box.fill('周报月报')
    const lastSent = h.service.calls('GET', spec.list).at(-1).query
    await spec.exportButton(page).click()
    const exported = await waitUntil(() => h.service.calls('GET', spec.exported)[0], {
      message: 'the export was never asked for',
    })
    assert.deepEqual(withoutPaging(exported.query), withoutPaging(lastSent))
    assert.ok(!Object.values(exported.query).some((value) => String(value).includes('周报月报')))
    assert.deepEqual(errors, [])
  })
}
