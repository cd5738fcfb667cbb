// The habit drawer and the management list against the stand-in on a fixed Sunday: back-fill
// refuses future days and records a past one, edits keep their date, a paused habit leaves the
// day's list and comes back with "恢复", and the form's and the list's status words.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const h = useHarness({ closePages: true })
const SUNDAY = '2026-12-13 10:00:00'
const HABIT = '/habit/habit/'
const CHECKIN = '/habit/habitCheckin/'

const habit = (id, name, over = {}) => ({
  id,
  name,
  orderNo: '01',
  status: 'ACTIVE',
  habitDirection: 'POSITIVE',
  goalPeriod: 'DAILY',
  goalUnit: '杯',
  goalTotal: 4,
  goalPerCheckin: 1,
  checkinMode: 'MANUAL',
  reflectionFlag: 'NO',
  startDate: '2026-12-01',
  createTime: '2026-12-01 08:00:00',
  ...over,
})

beforeEach(() => {
  h.service.reset()
  h.service.store.seed(HABIT, [
    habit('w', '喝水'),
    habit('r', '跑步', { orderNo: '02', goalUnit: '公里', goalTotal: 5 }),
  ])
  h.service.store.seed(CHECKIN, [
    { id: 'c1', habitId: 'w', checkinDate: '2026-12-12', amount: 3, reflection: '', createTime: '2026-12-12 21:30:00' },
    {
      id: 'c2',
      habitId: 'w',
      checkinDate: '2026-12-11',
      amount: 4,
      reflection: '补水',
      createTime: '2026-12-11 20:05:00',
    },
  ])
})

async function open(hash) {
  return h.openPage(hash, { signedIn: true, clock: SUNDAY })
}
async function openDrawer(page, id) {
  await page.locator(`[data-habit="${id}"]`).first().click()
  await page.waitForSelector('.habit-drawer .drawer-record')
}
async function drawerMenu(page, item) {
  const entry = page.locator(`.el-dropdown-menu__item:visible:has-text("${item}")`)
  // a click on the button of a menu already open would toggle it shut
  if (!(await entry.count())) await page.click('.habit-drawer .drawer-menu')
  await entry.click()
}
const confirmBox = async (page) => {
  await page.waitForSelector('.el-message-box')
  const text = (await page.textContent('.el-message-box__message')).trim()
  const title = (await page.textContent('.el-message-box__title')).trim()
  await page.click('.el-message-box__btns .el-button--primary')
  return { text, title }
}

test('back-fill refuses days after today and records a past day', async () => {
  const { page, errors, toasts } = await open('/habit/habitList')
  await page.waitForSelector('.habit-card[data-habit="w"]')
  await openDrawer(page, 'w')
  assert.equal((await page.textContent('.habit-drawer .drawer-top__name')).trim(), '喝水')
  assert.equal((await page.textContent('.habit-drawer .drawer-calendar__title')).trim(), '2026年12月')
  // records newest first with amount, unit and time
  assert.deepEqual(
    await page
      .locator('.habit-drawer .drawer-record__line')
      .evaluateAll((els) => els.map((e) => e.innerText.replace(/\s+/g, ' ').trim())),
    ['2026-12-12 3 杯 21:30 编辑 删除', '2026-12-11 4 杯 20:05 编辑 删除'],
  )
  assert.equal(
    await page
      .locator('.habit-drawer .drawer-calendar__day[data-date="2026-12-11"]')
      .getAttribute('class')
      .then((c) => c.includes('is-done')),
    true,
  )
  assert.equal(
    await page
      .locator('.habit-drawer .drawer-calendar__day[data-date="2026-12-12"]')
      .getAttribute('class')
      .then((c) => c.includes('is-partial')),
    true,
  )

  await page.click('.habit-drawer .drawer-records__backfill')
  await page.waitForSelector('.habit-backfill .habit-backfill__date input')
  assert.equal(await page.inputValue('.habit-backfill .habit-backfill__date input'), '2026-12-13')
  await page.click('.habit-backfill .habit-backfill__date input')
  await page.waitForSelector('.el-date-table td.available, .el-date-table td.disabled')
  const cell = (day) =>
    page.locator(
      `.el-picker-panel:visible .el-date-table td:not(.prev-month):not(.next-month):has(span:text-is("${day}"))`,
    )
  // the week starts on Monday, named in Chinese
  assert.deepEqual(
    await page
      .locator('.el-picker-panel:visible .el-date-table th')
      .allTextContents()
      .then((t) => t.map((x) => x.trim())),
    ['一', '二', '三', '四', '五', '六', '日'],
  )
  assert.equal(
    await cell(14)
      .getAttribute('class')
      .then((c) => c.includes('disabled')),
    true,
  )
  assert.equal(
    await cell(30)
      .getAttribute('class')
      .then((c) => c.includes('disabled')),
    true,
  )
  assert.equal(
    await cell(10)
      .getAttribute('class')
      .then((c) => c.includes('disabled')),
    false,
  )
  await cell(14).click()
  await cell(10).click()
  assert.equal(await page.inputValue('.habit-backfill .habit-backfill__date input'), '2026-12-10')
  await page.fill('.habit-backfill .habit-backfill__amount input', '2')
  await page.fill('.habit-backfill textarea', '补上周四的')
  await page.click('.habit-backfill__save')
  await toasts.waitFor('补录成功')
  const [post] = h.service.calls('POST', `/pro${CHECKIN}checkin*`)
  assert.deepEqual(post.body, { habitId: 'w', checkinDate: '2026-12-10', amount: 2, reflection: '补上周四的' })
  await page.waitForSelector('.habit-drawer .drawer-calendar__day[data-date="2026-12-10"].is-partial')
  await waitUntil(async () => (await page.locator('.habit-drawer .drawer-record').count()) === 3, {
    message: 'the back-filled record never showed',
  })

  assert.deepEqual(errors, [])
})

test('editing a record keeps its date; deleting asks first', async () => {
  const { page, errors, toasts } = await open('/habit/habitList')
  await page.waitForSelector('.habit-card[data-habit="w"]')
  await openDrawer(page, 'w')
  await page.locator('.habit-drawer .drawer-record[data-record="c2"] .drawer-record__edit').click()
  await page.waitForSelector('.habit-backfill .el-dialog__title:text-is("编辑记录")')
  assert.equal(await page.locator('.habit-backfill .habit-backfill__date input').isDisabled(), true)
  await page.fill('.habit-backfill .habit-backfill__amount input', '5')
  await page.click('.habit-backfill__save')
  await toasts.waitFor('已更新')
  const put = h.service.calls('PUT', `/pro${CHECKIN}*`)[0]
  assert.deepEqual(put.body, { id: 'c2', habitId: 'w', checkinDate: '2026-12-11', amount: 5, reflection: '补水' })

  await page.locator('.habit-drawer .drawer-record[data-record="c1"] .drawer-record__remove').click()
  assert.deepEqual(await confirmBox(page), { text: '确定要删除该记录吗？', title: '确认' })
  await toasts.waitFor('已删除')
  assert.equal(h.service.store.get(CHECKIN, 'c1'), null)
  assert.deepEqual(errors, [])
})

test('pausing from the drawer moves the habit to 暂停中 in 习惯清单; 恢复 brings it back', async () => {
  const { page, errors, toasts } = await open('/habit/habitAllList')
  await page.waitForSelector('.habit-all-card[data-habit="w"]')
  assert.deepEqual(await page.locator('.habit-all__tabs .el-tabs__item').allTextContents(), [
    '进行中',
    '暂停中',
    '已结束',
  ])
  // each card's figures come with a request of their own after the list ("-" until then)
  const metrics = page.locator('.habit-all-card[data-habit="w"] .habit-all-card__metrics')
  await waitUntil(
    async () =>
      assert.match(
        (await metrics.textContent()).replace(/\s+/g, ''),
        /目标值4杯距今12天记录总天数2天目标完成天数1天最长连续1天/,
      ) ?? true,
    {
      message: 'figures of 喝水',
    },
  )

  await openDrawer(page, 'w')
  await drawerMenu(page, '暂停习惯')
  assert.deepEqual(await confirmBox(page), {
    text: '确定要暂停该习惯吗？暂停后将不再出现在每日记录列表中。',
    title: '暂停习惯',
  })
  await toasts.waitFor('已暂停')
  await page.waitForSelector('.habit-all-card[data-habit="w"]', { state: 'detached' })
  assert.equal(h.service.store.get(HABIT, 'w').status, 'PAUSED')

  await page.click('.habit-all__tabs .el-tabs__item:has-text("暂停中")')
  await page.waitForSelector('.habit-all-card[data-habit="w"]')
  assert.deepEqual(
    await page
      .locator('.habit-all-card[data-habit="w"] .habit-all-card__actions button')
      .allTextContents()
      .then((t) => t.map((s) => s.trim())),
    ['恢复', '结束'],
  )
  await page.click('.habit-all-card[data-habit="w"] .habit-all-card__ACTIVE')
  assert.deepEqual(await confirmBox(page), { text: '确定要将习惯「喝水」变更为进行中吗？', title: '确认操作' })
  await toasts.waitFor('已变更为进行中')
  await page.waitForSelector('.habit-all__empty[data-empty-state="empty"]')
  assert.equal((await page.textContent('.habit-all__empty')).trim(), '暂无暂停中的习惯')

  await page.click('.habit-all__tabs .el-tabs__item:has-text("进行中")')
  await page.waitForSelector('.habit-all-card[data-habit="w"]')
  assert.deepEqual(errors, [])
})

test("the form's status button says 暂停 while the list says 暂停中", async () => {
  const { page, errors, toasts } = await open('/habit/habitList')
  await page.waitForSelector('.habit-card[data-habit="r"]')
  await openDrawer(page, 'w')
  await drawerMenu(page, '编辑习惯')
  await page.waitForSelector('.habit-detail .habit-detail__status-PAUSED')
  assert.equal((await page.textContent('.habit-detail .el-dialog__title')).trim(), '修改')
  assert.deepEqual(
    await page
      .locator('.habit-detail .el-dialog__footer button')
      .allTextContents()
      .then((t) => t.map((s) => s.trim())),
    ['暂停', '结束', '取消', '保存'],
  )
  await page.click('.habit-detail .habit-detail__status-PAUSED')
  await toasts.waitFor('已变更为暂停')
  await page.waitForSelector('.habit-card[data-habit="w"]', { state: 'detached' })
  assert.equal(await page.locator('.habit-card[data-habit="r"]').count(), 1)
  assert.deepEqual(errors, [])
})

test('after 编辑习惯 → 暂停 the open drawer follows: no 补录, record edit or delete; 恢复 brings them back', async () => {
  const { page, errors, toasts } = await open('/habit/habitList')
  await page.waitForSelector('.habit-card[data-habit="w"]')
  await openDrawer(page, 'w')
  const drawer = page.locator('.habit-drawer')
  assert.equal(await drawer.locator('.drawer-records__backfill').count(), 1)
  assert.equal(await drawer.locator('.drawer-record__ops').count(), 2)

  await drawerMenu(page, '编辑习惯')
  await page.click('.habit-detail .habit-detail__status-PAUSED')
  await toasts.waitFor('已变更为暂停')
  await drawer.locator('.drawer-records__backfill').waitFor({ state: 'detached' })
  assert.equal(await drawer.locator('.drawer-record__ops').count(), 0)
  assert.ok(await drawer.isVisible(), 'the drawer stays open on the habit')
  await page.click('.habit-drawer .drawer-menu')
  const items = page.locator('.el-dropdown-menu:visible .el-dropdown-menu__item')
  await items.first().waitFor()
  assert.deepEqual(
    (await items.allTextContents()).map((t) => t.trim()),
    ['编辑习惯', '荣誉墙', '结束习惯', '删除习惯'],
  )

  // (the menu is still open: its entry is chosen as it stands)
  await drawerMenu(page, '编辑习惯')
  await page.click('.habit-detail .habit-detail__status-ACTIVE')
  await toasts.waitFor('已变更为进行中')
  await drawer.locator('.drawer-records__backfill').waitFor()
  assert.equal(await drawer.locator('.drawer-record__ops').count(), 2)
  assert.equal(h.service.store.get(HABIT, 'w').status, 'ACTIVE')
  assert.deepEqual(errors, [])
})

test('switching to a whole-number unit saves the amounts the form shows, and a check-in records that amount', async () => {
  const { page, errors } = await open('/habit/habitList')
  await page.waitForSelector('.habit-card[data-habit="r"]')
  // 跑步 has no records yet: its drawer is drawn once it offers 补录
  await page.locator('[data-habit="r"]').first().click()
  await page.waitForSelector('.habit-drawer .drawer-records__backfill')
  await drawerMenu(page, '编辑习惯')
  const form = page.locator('.habit-detail')
  await form.locator('.habit-detail__save').waitFor()
  for (const [field, value] of [
    ['.habit-form-total', '2.5'],
    ['.habit-form-per', '0.5'],
  ]) {
    await form.locator(`${field} input`).fill(value)
    await form.locator(`${field} input`).blur()
  }
  await form.locator('.el-radio-button:has-text("自动")').click()
  await form.locator('.habit-form-unit').click()
  await page.click('.el-select-dropdown__item:visible:has-text("次")')
  await waitUntil(async () => (await form.locator('.habit-form-total input').inputValue()) === '3')
  assert.equal(await form.locator('.habit-form-per input').inputValue(), '1')
  await form.locator('.habit-detail__save').click()
  await waitUntil(() => h.service.store.get(HABIT, 'r').goalUnit === '次', { message: 'the habit was never saved' })
  const saved = h.service.store.get(HABIT, 'r')
  assert.deepEqual([saved.goalTotal, saved.goalPerCheckin], [3, 1])

  // Escape closes what is on top: the form first has to be gone, or the key is the form's and
  // the drawer stays over the cards.
  await form.waitFor({ state: 'hidden' })
  await page.keyboard.press('Escape')
  await page.locator('.habit-drawer').waitFor({ state: 'hidden' })
  const check = page.locator('.habit-card[data-habit="r"] .habit-check')
  await waitUntil(async () => (await check.locator('.habit-check__text').textContent()).trim() === '0/3')
  await check.click()
  await waitUntil(() => h.service.calls('POST', `/pro${CHECKIN}checkin`).length === 1)
  assert.equal(h.service.calls('POST', `/pro${CHECKIN}checkin`)[0].body.amount, 1)
  assert.deepEqual(errors, [])
})
