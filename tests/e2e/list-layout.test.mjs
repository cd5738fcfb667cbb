// A list page's table measures the page (its scroll area reads its sizes) when its own rows,
// columns or widths change, not each time the page around it is drawn again: a refresh that
// brings the same rows (the busy mask shown and taken away) makes it measure nothing. Counts,
// never timings.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { heavyYearOnce, useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'
import { watchFirstFrames } from './heavy-fixtures.mjs'

const h = useHarness({ closePages: true })
// one heavy year for the file: the tests only read it
const seedOnce = heavyYearOnce(h)

/* global window, Element */
// Counts the reads of the table's scroll area sizes once `window.__countMeasures` is set.
function countTableMeasures() {
  window.__measures = 0
  const own = Object.getOwnPropertyDescriptor(Element.prototype, 'scrollHeight')
  Object.defineProperty(Element.prototype, 'scrollHeight', {
    configurable: true,
    get() {
      if (window.__countMeasures && this.matches?.('.el-table__body-wrapper .el-scrollbar__wrap'))
        window.__measures += 1
      return own.get.call(this)
    },
  })
}

const open = (path, ready) =>
  h.openPage(path, {
    signedIn: true,
    shell: {},
    viewport: { width: 1200, height: 800 },
    ready,
    beforeOpen: (p) => p.addInitScript(countTableMeasures),
  })

const counting = (page) => page.evaluate(() => (window.__countMeasures = true))
const measures = (page) => page.evaluate(() => window.__measures)

test('任务列表 with a heavy year: a refresh with the same rows makes the table measure nothing', async () => {
  seedOnce()
  const { page, errors } = await open('/assistive/task', '.task-table-page .el-table__row')
  await page.locator('.task-table-page .el-pagination__total').waitFor()
  await counting(page)
  const mark = h.service.logMark()
  await page.locator('.task-table-page__toolbar button', { hasText: '刷新' }).click()
  await waitUntil(() => h.service.calls('GET', '/pro/personaltask/task/page*').some((r) => r.seq >= mark), {
    message: 'the rows asked for again',
  })
  await waitUntil(async () => (await page.locator('.task-table-page .el-loading-mask:visible').count()) === 0, {
    message: 'the busy mask taken away',
  })
  assert.equal(await measures(page), 0, 'the table measured the page on a refresh with the same rows')
  assert.deepEqual(errors, [])
})

test('用户组 with a heavy year: a refresh with the same rows makes the table measure nothing', async () => {
  seedOnce()
  const { page, errors } = await open('/system/userGroup', '.crud-list .el-table__row')
  await page.locator('.crud-list .el-pagination__total').waitFor()
  await counting(page)
  const mark = h.service.logMark()
  await page.locator('.crud-list__refresh').click()
  await waitUntil(() => h.service.calls('GET', '/pro/system/userGroup/page*').some((r) => r.seq >= mark), {
    message: 'the rows asked for again',
  })
  await waitUntil(async () => (await page.locator('.crud-list .el-loading-mask:visible').count()) === 0, {
    message: 'the busy mask taken away',
  })
  assert.equal(await measures(page), 0, 'the table measured the page on a refresh with the same rows')
  assert.deepEqual(errors, [])
})

test('任务列表 with a heavy year: the table is made in a frame after the one that shows the query form', async () => {
  seedOnce()
  const { page, errors } = await h.openPage('/assistive/task', {
    signedIn: true,
    shell: {},
    viewport: { width: 1200, height: 800 },
    ready: '.task-table-page .el-table__row',
    beforeOpen: (p) => p.addInitScript(watchFirstFrames, ['.task-table-page .el-form', '.task-table-page .el-table']),
  })
  const first = await page.evaluate(() => window.__firstFrame)
  assert.ok(
    first['.task-table-page .el-table'] > first['.task-table-page .el-form'],
    `the table made in frame ${first['.task-table-page .el-table']}, the form in frame ${first['.task-table-page .el-form']}`,
  )
  assert.deepEqual(errors, [])
})
