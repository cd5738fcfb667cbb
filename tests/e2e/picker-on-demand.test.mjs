// The task table's date filters are made when first used: the page opens with none of their panels
// made, and a filter clicked opens its picker at once; the time chosen in it is what 查询 sends.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const h = useHarness({ closePages: true })
const NOW = '2026-12-14 10:00:00'
const LIST = '/pro/personaltask/task/page'

test('任务列表: no date panel is made until a date filter is clicked; the one clicked opens and its time is queried', async () => {
  h.service.seedDemo()
  const { page, errors } = await h.openPage('/assistive/task', { signedIn: true, clock: NOW })
  const form = page.locator('.task-table-page .el-form')
  await page.locator('.task-table-page .el-table__row').first().waitFor()
  const pickers = form.locator('.el-form-item', { hasText: '开始时间' }).locator('.el-date-editor')
  assert.equal(await pickers.count(), 2)
  assert.equal(await page.locator('.el-picker-panel').count(), 0)
  assert.deepEqual(await pickers.locator('input').evaluateAll((inputs) => inputs.map((i) => i.placeholder)), [
    '从',
    '到',
  ])

  // the first click opens the picker it makes, and only that one is made
  await pickers.first().click()
  const panel = page.locator('.el-picker-panel:visible')
  await panel.waitFor()
  assert.equal(await page.locator('.el-picker-panel').count(), 1)
  await panel
    .locator('td.available', { hasText: /^\s*10\s*$/ })
    .first()
    .click()
  await panel.getByRole('button', { name: '确定' }).click()
  await panel.waitFor({ state: 'hidden' })

  const before = h.service.requests(LIST).length
  await form.getByRole('button', { name: '查询' }).click()
  await waitUntil(() => h.service.requests(LIST).length > before, { message: 'the query sent' })
  assert.match(h.service.requests(LIST).at(-1).query.startTimeBeginForQuery, /^2026-12-10 \d\d:\d\d:\d\d$/)
  assert.deepEqual(errors, [])
})
