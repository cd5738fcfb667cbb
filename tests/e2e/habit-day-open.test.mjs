// The habit day page opened with a busy account: what its first drawing makes and asks for is a
// window's worth. Counts of cards and of habits asked for, never how long anything took.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'
import { NOW, seedHabits } from './heavy-fixtures.mjs'

const h = useHarness({ closePages: true })
beforeEach(() => h.service.reset())

const HABITS = 100
// three cards a row at 1200×800, about four rows in view: two screens' worth at most
const FIRST_CARDS = 24

test(`${HABITS} habits: the day page draws a window's worth of cards and asks dots and figures for those alone`, async () => {
  seedHabits(h.service, HABITS)
  const { page, errors } = await h.openPage('/habit/habitList', {
    signedIn: true,
    shell: {},
    clock: NOW,
    viewport: { width: 1200, height: 800 },
    ready: '.habit-card',
  })
  const more = page.locator('.windowed-list-more', { hasText: '向下滚动显示' })
  await more.waitFor()
  // the figures of the last card drawn came: the page has settled
  await waitUntil(
    async () =>
      (await page.locator('.habit-card').last().locator('.habit-card__metrics b').first().textContent()) === '0天',
    { message: 'figures of the drawn cards' },
  )
  const drawn = await page.locator('.habit-card').count()
  assert.ok(drawn > 0 && drawn <= FIRST_CARDS, `${drawn} cards drawn at once`)
  assert.equal((await more.textContent()).trim(), `还有 ${HABITS - drawn} 项，向下滚动显示`)
  for (const path of ['/pro/habit/statistic/summaryBatch', '/pro/habit/habitCheckin/getBatchCheckinHistory']) {
    const asked = h.service.calls('GET', path).flatMap((c) => c.query.habitIds.split(','))
    assert.equal(asked.length, drawn, `${path}: ${asked.length} habits asked for, ${drawn} cards drawn`)
  }
  assert.deepEqual(errors, [])
})

test('the day page makes its template picker when it is used: its categories are read then, not at every open', async () => {
  seedHabits(h.service, 3)
  const { page, errors } = await h.openPage('/habit/habitList', {
    signedIn: true,
    shell: {},
    clock: NOW,
    viewport: { width: 1200, height: 800 },
    ready: '.habit-card',
  })
  const categoryReads = () =>
    h.service.calls('GET', '/pro/system/dictionaryType/getItem*').filter((c) => c.query.code === 'TemplateCategory')
  // the day's cards with their figures: the open has settled
  await waitUntil(
    async () => (await page.locator('.habit-card .habit-card__metrics b').first().textContent()) === '0天',
  )
  assert.equal(categoryReads().length, 0)
  assert.equal(await page.locator('.habit-template-selector').count(), 0)

  await page.click('.habit-more')
  await page.click('.el-dropdown-menu__item:visible:has-text("从模板创建")')
  await page.locator('.habit-template-selector .el-dialog__title:visible', { hasText: '从模板创建习惯' }).waitFor()
  await waitUntil(() => categoryReads().length === 1)
  assert.deepEqual(errors, [])
})
