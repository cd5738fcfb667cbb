// The anniversary page against the stand-in service on a fixed clock: a lunar anniversary on its
// solar days with its countdown, and the form's lunar checks.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { openAt, requestsOf, waitToast, waitToastsGone } from '../lib/calendar-pages.mjs'

const h = useHarness()
beforeEach(() => {
  h.service.reset()
})

const seed = (records) => h.service.store.seed('/anniversary/anniversary/', records)
const cellEvents = (page, date) =>
  page.locator(`td.fc-daygrid-day[data-date="${date}"] .anniversary-event .fc-event-main`).allTextContents()

async function nextMonths(page, n) {
  for (let i = 0; i < n; i++) await page.click('.anniversary-month-calendar .fc-next-button')
}

test('a lunar 八月十五 anniversary shows on its solar day this year and the next two, with its countdown', async () => {
  seed([
    {
      id: 'moon',
      name: '团圆饭',
      category: 'FESTIVAL',
      dateType: 'LUNAR',
      repeatType: 'YEARLY',
      status: 'ACTIVE',
      targetDate: '2020-10-01',
      lunarYear: '2020',
      lunarMonth: 8,
      lunarDay: 15,
      lunarLeap: 'NO',
      remindFlag: 'YES',
      remindLeadDays: '0,7',
    },
    // 腊月廿九 of lunar 2025 falls in February 2026
    {
      id: 'eve',
      name: '年夜饭',
      category: 'OTHER',
      dateType: 'LUNAR',
      repeatType: 'YEARLY',
      status: 'ACTIVE',
      targetDate: '2025-01-28',
      lunarYear: '2024',
      lunarMonth: 12,
      lunarDay: 29,
      lunarLeap: 'NO',
    },
    {
      id: 'old',
      name: '旧事',
      category: 'OTHER',
      dateType: 'SOLAR',
      repeatType: 'YEARLY',
      status: 'ARCHIVED',
      targetDate: '2000-10-06',
    },
  ])
  const { page, errors } = await openAt(h, '#/anniversary/anniversary', '2025-10-01T10:00:00+08:00')
  await page.waitForSelector('.anniversary-card[data-id="moon"]')
  const card = page.locator('.anniversary-card[data-id="moon"]')
  assert.equal((await card.locator('.anniversary-card__days').textContent()).trim(), '还有 5 天')
  assert.equal((await card.locator('.anniversary-card__sub').textContent()).trim(), '第 5 年')
  assert.match(await card.textContent(), /快到了/)
  assert.equal(
    await page
      .locator('.anniversary-group__title')
      .first()
      .textContent()
      .then((t) => t.trim()),
    '7 天内 1',
  )

  // October 2025: on the 6th, labelled 中秋节; the archived one is not drawn
  await page.waitForSelector('td[data-date="2025-10-06"] .anniversary-event .fc-event-main')
  assert.deepEqual(await cellEvents(page, '2025-10-06'), ['团圆饭'])
  assert.equal(await page.textContent('td[data-date="2025-10-06"] .anniversary-day-lunar'), '中秋节')
  assert.equal(await page.textContent('td[data-date="2025-10-07"] .anniversary-day-lunar'), '十六')

  // 2026 on 25 September, 2027 on 15 September
  await nextMonths(page, 11)
  await page.waitForSelector('td[data-date="2026-09-25"] .anniversary-event .fc-event-main')
  assert.deepEqual(await cellEvents(page, '2026-09-25'), ['团圆饭'])
  await nextMonths(page, 12)
  await page.waitForSelector('td[data-date="2027-09-15"] .anniversary-event .fc-event-main')
  assert.deepEqual(await cellEvents(page, '2027-09-15'), ['团圆饭'])
  assert.equal(await page.textContent('td[data-date="2027-09-15"] .anniversary-day-lunar'), '中秋节')

  // Back to February 2026: the 腊月廿九 of the previous lunar year is there
  await page.click('.anniversary-month-calendar .fc-today-button')
  await nextMonths(page, 4)
  await page.waitForSelector('td[data-date="2026-02-16"] .anniversary-event .fc-event-main')
  assert.deepEqual(await cellEvents(page, '2026-02-16'), ['年夜饭'])

  // Clicking the event selects it in the detail pane
  await page.click('td[data-date="2026-02-16"] .fc-event')
  await page.waitForSelector('.anniversary-detail__lunar')
  assert.equal(await page.textContent('.anniversary-detail__lunar'), '腊月廿九')
  assert.deepEqual(errors, [])
  await page.close()
})

test('the form refuses a leap month the year lacks and saves 闰六月初一 of 2025 as 2025-07-25', async () => {
  const { page, errors } = await openAt(h, '#/anniversary/anniversary', '2025-07-01T09:00:00+08:00')
  await page.waitForSelector('.anniversary-page__create')
  await page.click('.anniversary-page__create')
  const dialog = page.locator('.anniversary-form')
  await dialog.waitFor()
  // the colour row offers its six colours, each a colour of its own
  const colours = await dialog
    .locator('.anniversary-form__color')
    .evaluateAll((buttons) =>
      buttons.map((b) => [b.title || b.textContent.trim(), getComputedStyle(b).backgroundColor]),
    )
  assert.equal(colours.length, 6, JSON.stringify(colours))
  assert.equal(new Set(colours.map(([, colour]) => colour)).size, 6)
  await dialog.locator('.anniversary-form__name input').fill('外婆生日')
  await dialog.locator('.anniversary-form__date-type label:has-text("农历")').click()
  await dialog.locator('.anniversary-form__lunar-month').click()
  await page.locator('.el-select-dropdown:visible .el-select-dropdown__item:has-text("四月")').click()
  await dialog.locator('.anniversary-form__lunar-day').click()
  await page.locator('.el-select-dropdown:visible .el-select-dropdown__item:has-text("初一")').first().click()
  await dialog.locator('.anniversary-form__leap').click()
  assert.equal(
    (await dialog.locator('.anniversary-form__lunar-result').textContent()).trim(),
    '2025 年不存在闰四月，请调整农历月或关闭闰月开关',
  )
  await dialog.locator('.anniversary-form__save').click()
  await waitToast(page, '2025 年不存在闰四月，请调整农历月或关闭闰月开关')
  assert.equal(requestsOf(h, 'POST', '/pro/anniversary/anniversary/').length, 0)
  await waitToastsGone(page)

  await dialog.locator('.anniversary-form__lunar-month').click()
  await page.locator('.el-select-dropdown:visible .el-select-dropdown__item:has-text("六月")').click()
  assert.match(await dialog.locator('.anniversary-form__preview-meta').textContent(), /农历闰六月初一（2025-07-25）/)
  await dialog.locator('.anniversary-form__save').click()
  await waitToast(page, '保存成功')
  const [post] = requestsOf(h, 'POST', '/pro/anniversary/anniversary/')
  assert.equal(post.body.targetDate, '2025-07-25')
  assert.equal(post.body.lunarLeap, 'YES')
  assert.equal(post.body.lunarMonth, 6)
  assert.equal(post.body.lunarYear, '2025')
  await page.waitForSelector('td[data-date="2025-07-25"] .anniversary-event .fc-event-main')
  assert.deepEqual(await cellEvents(page, '2025-07-25'), ['外婆生日'])
  assert.deepEqual(errors, [])
  await page.close()
})

test('choosing 农历 shows no errors until the user saves or leaves a field; saving names every missing one', async () => {
  const { page, errors } = await openAt(h, '#/anniversary/anniversary', '2025-07-01T09:00:00+08:00')
  await page.waitForSelector('.anniversary-page__create')
  await page.click('.anniversary-page__create')
  const dialog = page.locator('.anniversary-form')
  await dialog.waitFor()
  const shownErrors = () => dialog.locator('.el-form-item__error').allTextContents()
  await dialog.locator('.anniversary-form__date-type label:has-text("农历")').click()
  await dialog.locator('.anniversary-form__lunar-month').waitFor()
  // The lunar fields are in place and the form is settled: still nothing is marked.
  await page.waitForFunction(() => !document.querySelector('.anniversary-form .el-form-item.is-validating'))
  assert.deepEqual(await shownErrors(), [])

  await dialog.locator('.anniversary-form__save').click()
  await dialog.locator('.el-form-item__error', { hasText: '请选择农历日' }).waitFor()
  assert.deepEqual(
    (await shownErrors()).map((t) => t.trim()),
    ['请输入名称', '请选择农历月', '请选择农历日'],
  )
  assert.equal(requestsOf(h, 'POST', '/pro/anniversary/anniversary/').length, 0)

  // Back to 公历 and again to 农历: a fresh choice starts clean once more.
  await dialog.locator('.anniversary-form__date-type label:has-text("公历")').click()
  await dialog.locator('.anniversary-form__date-type label:has-text("农历")').click()
  await dialog.locator('.anniversary-form__lunar-month').waitFor()
  assert.deepEqual(
    (await shownErrors()).map((t) => t.trim()),
    ['请输入名称'],
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test('a yearly day some years lack counts down to the year that has it; no card shows "null", "NaN" or "undefined"', async () => {
  const base = { category: 'OTHER', repeatType: 'YEARLY', status: 'ACTIVE', lunarLeap: 'NO' }
  seed([
    // 腊月三十 is missing from lunar 2024 to 2028: next on 2030-02-02, the 9th year of lunar 2020
    {
      ...base,
      id: 'eve30',
      name: '除夕守岁',
      dateType: 'LUNAR',
      targetDate: '2021-02-11',
      lunarYear: '2020',
      lunarMonth: 12,
      lunarDay: 30,
    },
    // 闰五月三十: 2028's leap fifth month has 29 days, the fifth month is short until 2030
    {
      ...base,
      id: 'leap30',
      name: '闰月生日',
      category: 'BIRTHDAY',
      dateType: 'LUNAR',
      targetDate: '2020-07-20',
      lunarYear: '2020',
      lunarMonth: 5,
      lunarDay: 30,
      lunarLeap: 'YES',
    },
    // 2 月 29 日 comes on 28 February in a common year
    { ...base, id: 'feb29', name: '闰日婚礼', category: 'WEDDING', dateType: 'SOLAR', targetDate: '2024-02-29' },
  ])
  const { page, errors } = await openAt(h, '#/anniversary/anniversary', '2025-06-15T10:00:00+08:00')
  await page.setViewportSize({ width: 1200, height: 800 })
  const card = (id) => page.locator(`.anniversary-card[data-id="${id}"]`)
  await card('eve30').waitFor()
  const texts = async (id) => [
    (await card(id).locator('.anniversary-card__days').textContent()).trim(),
    (await card(id).locator('.anniversary-card__sub').textContent()).trim(),
  ]
  assert.deepEqual(await texts('eve30'), ['还有 1693 天', '第 9 年'])
  assert.deepEqual(await texts('leap30'), ['还有 1841 天', '10 周岁'])
  assert.deepEqual(await texts('feb29'), ['还有 258 天', '第 2 周年'])
  await card('eve30').click()
  await page.locator('.anniversary-detail__name', { hasText: '除夕守岁' }).waitFor()
  assert.doesNotMatch(await page.locator('body').innerText(), /\b(null|NaN|undefined)\b/)
  assert.deepEqual(errors, [])
  await page.close()
})
