// Templates, the honor wall and the global statistics against the stand-in on a fixed Sunday:
// "使用此模板" fills the habit form and sends `templateId`, the administration form's checks, the
// honor wall of one habit and of all, and the ranking that opens a habit's wall.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'
import { HABIT_TEMPLATES } from '../service/data/habits.mjs'

const h = useHarness({ closePages: true })
const SUNDAY = '2026-12-13 10:00:00'
const HABIT = '/habit/habit/'
const CHECKIN = '/habit/habitCheckin/'
const TEMPLATE = '/habit/template/'

beforeEach(() => {
  h.service.reset()
  h.service.store.seed(TEMPLATE, HABIT_TEMPLATES)
})

async function open(hash) {
  return h.openPage(hash, { signedIn: true, clock: SUNDAY })
}

test('从模板创建 → 使用此模板 fills the form with a quit template and sends templateId', async () => {
  const { page, errors } = await open('/habit/habitList')
  await page.waitForSelector('.habit-empty[data-empty-state="empty"]')
  await page.click('.habit-more')
  await page.click('.el-dropdown-menu__item:has-text("从模板创建")')
  await page.waitForSelector('.habit-template-selector .template-card')
  assert.equal((await page.textContent('.habit-template-selector .el-dialog__title')).trim(), '从模板创建习惯')
  assert.deepEqual(
    await page
      .locator('.habit-template-selector .el-tabs__item')
      .allTextContents()
      .then((t) => t.map((s) => s.trim())),
    ['全部', '健康', '运动', '学习', '生活', '戒除'],
  )
  assert.equal(await page.locator('.habit-template-selector .template-card').count(), HABIT_TEMPLATES.length)

  await page.click('.habit-template-selector .el-tabs__item:has-text("戒除")')
  await waitUntil(async () => (await page.locator('.habit-template-selector .template-card').count()) === 2, {
    message: 'the 戒除 tab never showed its two templates',
  })
  await page.click('.template-card[data-template="tpl-06"]')
  assert.equal((await page.textContent('.habit-template-selector .el-dialog__title')).trim(), '模板详情')
  assert.equal((await page.textContent('.template-preview__total')).trim(), '2 杯')
  await page.click('.template-use')

  await page.waitForSelector('.habit-detail .habit-detail__save')
  assert.equal(await page.inputValue('.habit-detail .habit-form-name input'), '少喝奶茶')
  assert.equal((await page.textContent('.habit-detail .el-radio-button.is-active:has-text("戒除")')).trim(), '戒除')
  assert.equal(await page.inputValue('.habit-detail .habit-form-start input'), '')
  await page.click('.habit-detail__save')
  await page.waitForSelector('.habit-card')
  const post = h.service.calls('POST', `/pro${HABIT}`)[0]
  assert.equal(post.body.templateId, 'tpl-06')
  assert.deepEqual(
    ['habitDirection', 'goalPeriod', 'goalUnit', 'goalTotal', 'checkinMode', 'reflectionFlag'].map((k) => post.body[k]),
    ['NEGATIVE', 'WEEKLY', '杯', 2, 'MANUAL', 'YES'],
  )
  assert.ok(!post.body.startDate)
  assert.deepEqual(errors, [])
})

test('the template form refuses a template without category; a unit longer than four characters is cut', async () => {
  const { page, errors, toasts } = await open('/assistive/habitTemplate')
  await page.waitForSelector('.crud-list .el-table__row')
  await page.click('.crud-list__add')
  await page.waitForSelector('.habit-template-detail .habit-template-detail__save')
  assert.equal(await page.locator('.habit-template-detail .habit-form-start').count(), 0)
  await page.click('.habit-template-detail__save')
  await toasts.waitFor('请输入模板名称', { type: 'error' })
  await page.fill('.habit-template-detail .habit-form-name input', '骑行')
  await page.click('.habit-template-detail__save')
  await toasts.waitFor('请选择分类', { type: 'error' })

  await page.click('.habit-template-detail .habit-form-unit')
  await page.keyboard.type('公里每小时')
  await page.keyboard.press('Enter')
  await toasts.waitFor('习惯单位不能超过4个字', { type: 'warning' })
  await page.click('.habit-template-detail .habit-form-category')
  await page.click('.el-select-dropdown__item:visible:has-text("运动")')
  await page.click('.habit-template-detail__save')
  await waitUntil(() => h.service.store.all(TEMPLATE).some((t) => t.name === '骑行'), {
    message: 'the template was never saved',
  })
  const saved = h.service.store.all(TEMPLATE).find((t) => t.name === '骑行')
  assert.deepEqual([saved.category, saved.goalUnit], ['SPORT', '公里每小'])
  assert.deepEqual(errors, [])
})

test("the honor wall of one habit, then of all habits; the ranking opens a habit's wall", async () => {
  h.service.store.seed(HABIT, [
    {
      id: 'a',
      name: '早起',
      status: 'ACTIVE',
      habitDirection: 'POSITIVE',
      goalPeriod: 'DAILY',
      goalUnit: '次',
      goalTotal: 1,
      orderNo: '01',
      startDate: '2026-12-01',
    },
    {
      id: 'b',
      name: '阅读',
      status: 'ACTIVE',
      habitDirection: 'POSITIVE',
      goalPeriod: 'DAILY',
      goalUnit: '次',
      goalTotal: 1,
      orderNo: '02',
      startDate: '2026-12-01',
    },
  ])
  // 早起: 7 days running up to yesterday; 阅读: one day
  const days = [6, 7, 8, 9, 10, 11, 12].map((d) => `2026-12-${String(d).padStart(2, '0')}`)
  h.service.store.seed(CHECKIN, [
    ...days.map((date, i) => ({ id: `a${i}`, habitId: 'a', checkinDate: date, amount: 1 })),
    { id: 'b1', habitId: 'b', checkinDate: '2026-12-12', amount: 1 },
  ])
  const { page, errors } = await open('/habit/habitList')
  await page.waitForSelector('.habit-card')
  await page.click('.habit-more')
  await page.click('.el-dropdown-menu__item:has-text("统计总览")')
  await page.waitForSelector('.habit-global .global-rank')
  assert.deepEqual(
    await page.locator('.habit-global .global-rank').evaluateAll((els) => els.map((e) => e.dataset.habit)),
    ['a', 'b'],
  )
  assert.match(
    (await page.textContent('.habit-global .global-rank[data-habit="a"]')).replace(/\s+/g, ''),
    /🔥7天连续最长7天/,
  )
  await page.click('.habit-global .global-rank[data-habit="b"]')

  await page.waitForSelector('.honor .badge-card')
  assert.equal((await page.textContent('.honor__title')).trim(), '该习惯荣誉墙')
  assert.equal((await page.textContent('.honor__achieved')).trim(), '1')
  const wallRequests = () => h.service.requests('/pro/habit/badge/honorWall')
  assert.equal(wallRequests().at(-1).query.habitId, 'b')
  await page.click('.honor .el-radio-button:has-text("未获得")')
  const locked = await page
    .locator('.badge-card')
    .evaluateAll((els) => els.map((e) => e.classList.contains('is-locked')))
  assert.ok(locked.length > 0 && locked.every(Boolean))
  assert.match(
    await page.locator('.badge-card[data-badge="streak3"] .badge-card__progress').textContent(),
    /^1 \/ 3 （33%） $/,
  )

  await page.click('.honor__all')
  // the title turns with the click, the figures with the answer: wait for both
  await waitUntil(
    async () =>
      (await page.textContent('.honor__title')).trim() !== '该习惯荣誉墙' &&
      (await page.textContent('.honor__achieved')).trim() === '3',
    { message: 'the wall of all habits never showed its 3 badges' },
  )
  assert.equal(wallRequests().at(-1).query.habitId, undefined)
  await page.click('.honor .el-radio-button:has-text("稀有")')
  assert.deepEqual(await page.locator('.badge-card').evaluateAll((els) => els.map((e) => e.dataset.badge)), [
    'streak7',
    'total30',
  ])
  assert.match(await page.locator('.badge-card[data-badge="streak7"]').textContent(), /2026-12-12 获得/)
  assert.deepEqual(errors, [])
})
