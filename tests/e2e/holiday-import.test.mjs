// The holiday page's batch import against the stand-in service, and its marks on a month grid.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { openAt, requestsOf, waitToast, waitToastsGone } from '../lib/calendar-pages.mjs'

const h = useHarness()
beforeEach(() => {
  h.service.reset()
})

const stored = () =>
  h.service.store
    .all('/system/holiday/')
    .map((r) => [r.holidayDate, r.dayType, r.name])
    .sort()

async function openImport(page) {
  await page.waitForSelector('.holiday-calendar__import')
  await page.click('.holiday-calendar__import')
  const dialog = page.locator('.holiday-import-dialog')
  await dialog.waitFor()
  return dialog
}

test('an import of a few lines marks 休 and 班 on the month grid', async () => {
  const { page, errors } = await openAt(h, '#/system/holiday', '2026-09-20T10:00:00+08:00')
  await page.waitForSelector('.holiday-calendar__notice')
  assert.match(await page.textContent('.holiday-calendar__notice'), /2026 年尚未维护节假日数据/)
  const dialog = await openImport(page)
  await dialog
    .locator('.holiday-import__text textarea')
    .fill('2026-10-01,休息日,国庆节\n2026/10/2，休(国庆),国庆节\n2026-10-10,补班,国庆调休')
  assert.equal(
    (await dialog.locator('.holiday-import__summary').textContent()).trim(),
    '共 3 行，其中 0 行有问题（3 行可导入）',
  )
  await dialog.locator('.holiday-import__submit').click()
  await waitToast(page, '已导入 3 条')
  assert.deepEqual(stored(), [
    ['2026-10-01', 'HOLIDAY', '国庆节'],
    ['2026-10-02', 'HOLIDAY', '国庆节'],
    ['2026-10-10', 'WORKDAY', '国庆调休'],
  ])
  // the table of the year shows them
  await page.waitForSelector('.holiday-calendar__table tbody tr:nth-child(3)')
  assert.equal(await page.locator('.holiday-calendar__notice').count(), 0)

  // the anniversary month grid of October 2026 draws the marks
  await page.goto(`${h.service.url}/index.html#/anniversary/anniversary`)
  await page.waitForSelector('.anniversary-month-calendar td[data-date="2026-09-30"]')
  await page.click('.anniversary-month-calendar .fc-next-button')
  await page.waitForSelector('td[data-date="2026-10-01"] .calendar-holiday-badge')
  const badge = (date) => page.locator(`td[data-date="${date}"] .calendar-holiday-badge`)
  assert.equal(await badge('2026-10-01').textContent(), '休')
  assert.match(await badge('2026-10-01').getAttribute('class'), /calendar-holiday-badge--rest/)
  assert.equal(await badge('2026-10-10').textContent(), '班')
  assert.match(await badge('2026-10-10').getAttribute('class'), /calendar-holiday-badge--work/)
  // a plain weekend is shaded without a badge; the make-up Saturday is not shaded
  const classes = (date) => page.locator(`td[data-date="${date}"]`).getAttribute('class')
  assert.match(await classes('2026-10-11'), /calendar-holiday-rest/)
  assert.equal(await badge('2026-10-11').count(), 0)
  assert.doesNotMatch(await classes('2026-10-10'), /calendar-holiday-rest/)
  // the grid asked for its 42 visible days in one piece
  const asked = requestsOf(h, 'GET', '/pro/system/holiday/calendar').map((r) => [r.query.start, r.query.end])
  assert.deepEqual(asked.at(-1), ['2026-09-28', '2026-11-08'])
  assert.deepEqual(errors, [])
  await page.close()
})

test('a malformed line is reported with its line number and never stored', async () => {
  const { page, errors } = await openAt(h, '#/system/holiday', '2026-09-20T10:00:00+08:00')
  let dialog = await openImport(page)

  // only bad lines: nothing is sent
  await dialog.locator('.holiday-import__text textarea').fill('2026-02-30,休息日,x')
  await dialog.locator('.holiday-import__submit').click()
  await waitToast(page, '没有可导入的有效行，请先修正格式')
  assert.equal(requestsOf(h, 'POST', '/pro/system/holiday/batchImport').length, 0)
  await waitToastsGone(page)

  // a good line, a blank line and a bad one: the bad one keeps its number and stays out
  await dialog
    .locator('.holiday-import__text textarea')
    .fill('2026-10-01,休息日,国庆节\n\n2026-10-08,调班,x\n2026-10-09')
  const rows = await dialog
    .locator('.holiday-import__preview tbody tr')
    .evaluateAll((trs) => trs.map((tr) => [...tr.querySelectorAll('td')].map((td) => td.textContent.trim())))
  assert.deepEqual(rows, [
    ['1', '2026-10-01', '休息日', '国庆节', ''],
    ['3', '2026-10-08', '', 'x', '类型无法识别（应为休息日或补班工作日）'],
    ['4', '2026-10-09', '', '', '格式应为「日期,类型,名称」'],
  ])
  assert.equal(
    (await dialog.locator('.holiday-import__summary').textContent()).trim(),
    '共 3 行，其中 2 行有问题（1 行可导入）',
  )
  await dialog.locator('.holiday-import__submit').click()
  await waitToast(page, '成功导入 1 条，另有 2 行未导入')
  const [sent] = requestsOf(h, 'POST', '/pro/system/holiday/batchImport')
  assert.deepEqual(sent.body, [{ lineNo: 1, date: '2026-10-01', dayType: 'HOLIDAY', name: '国庆节' }])
  assert.deepEqual(stored(), [['2026-10-01', 'HOLIDAY', '国庆节']])
  // the dialog stays open for corrections
  assert.equal(await dialog.isVisible(), true)
  await waitToastsGone(page)

  // a date the service already has comes back as a failure and is counted
  await dialog.locator('.holiday-import__text textarea').fill('2026-10-01,休息日,重复')
  await dialog.locator('.holiday-import__submit').click()
  await waitToast(page, '成功导入 0 条，另有 1 行未导入')
  assert.deepEqual(stored(), [['2026-10-01', 'HOLIDAY', '国庆节']])
  dialog = null
  assert.deepEqual(errors, [])
  await page.close()
})
