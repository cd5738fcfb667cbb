// The daily habit page against the stand-in on a fixed Sunday: the empty page, the form's first
// check, a new build habit recorded with one click (its first badge celebrated), a quit habit over
// its limit, a refused check-in that keeps its dialog, texts from users drawn as text, days before a
// start date, and reordering.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'
import { dailyHabit } from '../lib/records.mjs'

const h = useHarness({ closePages: true })
const SUNDAY = '2026-12-13 10:00:00'
const HABIT = '/habit/habit/'
const CHECKIN = '/habit/habitCheckin/'

beforeEach(() => h.service.reset())

const habit = (id, name, over = {}) => dailyHabit(id, name, { createTime: '2026-12-01 08:00:00', ...over })

async function openPage() {
  return h.openPage('/habit/habitList', {
    signedIn: true,
    clock: SUNDAY,
    ready: '.habit-page .habit-bar__day.is-selected',
  })
}
const card = (page, id) => page.locator(`.habit-card[data-habit="${id}"]`)
const groupOf = (page, id) => card(page, id).evaluate((el) => el.closest('.habit-group')?.dataset.group)

async function menu(page, item) {
  await page.click('.habit-more')
  await page.click(`.el-dropdown-menu__item:has-text("${item}")`)
}

test('an empty page invites to create; a new daily habit is recorded with one click and earns its first badge', async () => {
  const { page, errors, toasts } = await openPage()
  await page.waitForSelector('.habit-empty[data-empty-state="empty"]')
  assert.equal((await page.textContent('.habit-empty')).trim(), '暂无习惯，快去创建吧')
  assert.equal((await page.textContent('.habit-bar__day.is-selected')).replace(/\s+/g, ''), '12月13周日')

  await menu(page, '新建习惯')
  await page.waitForSelector('.habit-detail .habit-detail__save')
  assert.equal((await page.textContent('.habit-detail .el-dialog__title')).trim(), '新增')
  await page.click('.habit-detail__save')
  await toasts.waitFor('请输入习惯名称', { type: 'error' })
  assert.equal(h.service.calls('POST', `/pro${HABIT}*`).length, 0)

  await page.fill('.habit-detail .habit-form-name input', '喝水')
  await page.click('.habit-detail__save')
  await page.waitForSelector('.habit-card')
  const saved = h.service.calls('POST', `/pro${HABIT}`)[0]
  assert.deepEqual(
    ['habitDirection', 'goalPeriod', 'goalUnit', 'goalTotal', 'goalPerCheckin'].map((k) => saved.body[k]),
    ['POSITIVE', 'DAILY', '次', 1, 1],
  )
  const [id] = Object.keys(Object.fromEntries(h.service.store.all(HABIT).map((x) => [x.id, x])))
  assert.equal(await groupOf(page, id), 'pending')
  assert.equal((await card(page, id).locator('.habit-check__text').textContent()).trim(), '0/1')
  assert.equal(await card(page, id).locator('.habit-check').getAttribute('aria-label'), '记录 喝水')

  await card(page, id).locator('.habit-check').click()
  await toasts.waitFor(/记录成功/)
  await page.waitForSelector('.badge-celebration .celebration__title')
  assert.equal((await page.textContent('.badge-celebration .celebration__title')).trim(), '获得新徽章')
  assert.equal((await page.textContent('.badge-celebration .celebration__name')).trim(), '初次记录')
  assert.equal((await page.textContent('.badge-celebration .celebration__next')).trim(), '太棒了！')
  const [checkin] = h.service.calls('POST', `/pro${CHECKIN}checkin`)
  assert.deepEqual(checkin.body, { habitId: id, checkinDate: '2026-12-13', amount: 1, reflection: '' })

  await page.click('.badge-celebration .celebration__next')
  await waitUntil(async () => (await groupOf(page, id)) === 'completed', { message: 'the card never moved to 已完成' })
  assert.equal((await card(page, id).locator('.habit-check__text').textContent()).trim(), '✓')
  assert.equal(
    (await page.locator('.habit-group[data-group="completed"] .habit-group__name').textContent()).trim(),
    '已完成',
  )
  assert.deepEqual(errors, [])
})

test('a quit habit with limit 2 given 3 goes to 已超标 with ⚠ and +1', async () => {
  h.service.store.seed(HABIT, [
    habit('q', '少喝奶茶', { habitDirection: 'NEGATIVE', goalTotal: 2, goalUnit: '杯', checkinMode: 'MANUAL' }),
  ])
  const { page, errors, toasts } = await openPage()
  await card(page, 'q').waitFor()
  assert.equal(await groupOf(page, 'q'), 'completed')

  await card(page, 'q').locator('.habit-check').click()
  await page.waitForSelector('.habit-checkin-dialog .checkin-card')
  assert.equal((await page.textContent('.habit-checkin-dialog .el-dialog__title')).trim(), '记录情况')
  assert.equal((await page.textContent('.checkin-card__remaining')).trim(), '2 杯')
  const amount = page.locator('.checkin-amount__input input')
  await amount.fill('')
  await amount.blur()
  await page.waitForSelector('.checkin-amount__error')
  assert.equal((await page.textContent('.checkin-amount__error')).trim(), '记录数量不能为负数')
  assert.equal(await page.locator('.checkin-confirm').isDisabled(), true)
  await amount.fill('3')
  await amount.blur()
  await page.click('.checkin-confirm')

  await toasts.waitFor(/已超标/)
  await waitUntil(async () => (await groupOf(page, 'q')) === 'exceeded', { message: 'never moved to 已超标' })
  assert.equal(
    (await page.locator('.habit-group[data-group="exceeded"] .habit-group__name').textContent()).trim(),
    '已超标',
  )
  assert.equal((await card(page, 'q').locator('.habit-check__text').textContent()).trim(), '⚠')
  assert.equal((await card(page, 'q').locator('.habit-check__excess').textContent()).trim(), '+1')
  assert.equal(
    await card(page, 'q')
      .locator('.habit-dot')
      .last()
      .getAttribute('class')
      .then((c) => c.includes('is-exceeded')),
    true,
  )
  assert.deepEqual(errors, [])
})

test('a refused check-in keeps the dialog and the typed reflection; sent again it is recorded and the dialog closes', async () => {
  h.service.store.seed(HABIT, [habit('r', '读书', { reflectionFlag: 'YES' })])
  h.service.fault({ method: 'POST', path: `/pro${CHECKIN}checkin`, status: 500, times: 1 })
  const { page, errors, toasts } = await openPage()
  await card(page, 'r').locator('.habit-check').click()
  const dialog = page.locator('.habit-checkin-dialog')
  await dialog.locator('textarea').waitFor()
  assert.equal((await dialog.locator('.el-dialog__title').textContent()).trim(), '记录心得')
  await dialog.locator('textarea').fill('  读完第三章  ')
  await dialog.locator('.checkin-confirm').click()

  await toasts.waitFor('记录失败', { type: 'error' })
  await waitUntil(
    async () => !(await dialog.locator('.checkin-confirm').getAttribute('class')).includes('is-loading'),
    { message: 'the button stayed busy' },
  )
  assert.equal(await dialog.isVisible(), true)
  assert.equal(await dialog.locator('textarea').inputValue(), '  读完第三章  ')
  assert.equal(await groupOf(page, 'r'), 'pending')

  await dialog.locator('.checkin-confirm').click()
  await toasts.waitFor(/记录成功/)
  await dialog.waitFor({ state: 'hidden' })
  const sent = h.service.calls('POST', `/pro${CHECKIN}checkin`)
  assert.deepEqual(
    sent.map((r) => r.status),
    [500, 200],
  )
  assert.deepEqual(
    sent.map((r) => r.body.reflection),
    ['读完第三章', '读完第三章'],
  )
  await waitUntil(async () => (await groupOf(page, 'r')) === 'completed', { message: 'the card never moved to 已完成' })
  assert.deepEqual(errors, [])
})

test('names, descriptions and reflections from users are drawn as text', async () => {
  const hostile = '<img src=x onerror="window.__pwned=1">'
  h.service.store.seed(HABIT, [habit('x', `${hostile}读书`, { description: `<b>粗</b>${hostile}` })])
  h.service.store.seed(CHECKIN, [
    {
      id: 'c1',
      habitId: 'x',
      checkinDate: '2026-12-12',
      amount: 1,
      reflection: hostile,
      createTime: '2026-12-12 21:00:00',
    },
  ])
  const { page, errors } = await openPage()
  await card(page, 'x').waitFor()
  assert.equal(await card(page, 'x').locator('.habit-card__name').textContent(), `${hostile}读书`)
  assert.equal(await card(page, 'x').locator('.habit-card__desc').textContent(), `<b>粗</b>${hostile}`)
  await card(page, 'x').locator('.habit-card__name').click()
  await page.waitForSelector('.habit-drawer .drawer-record__reflection')
  assert.equal(await page.textContent('.habit-drawer .drawer-record__reflection'), hostile)
  assert.equal(
    await page.locator('img, .habit-card__name *, .habit-card__desc *, .drawer-record__reflection *').count(),
    0,
  )
  assert.equal(await page.evaluate(() => window.__pwned), undefined)
  assert.deepEqual(errors, [])
})

test("a habit starting tomorrow is hidden today; another day of the bar shows that day's status", async () => {
  h.service.store.seed(HABIT, [
    habit('a', '早起', { orderNo: '01' }),
    habit('later', '明天开始', { orderNo: '02', startDate: '2026-12-14' }),
    habit('new', '周六开始', { orderNo: '03', startDate: '2026-12-12' }),
  ])
  h.service.store.seed(CHECKIN, [{ id: 'c1', habitId: 'a', checkinDate: '2026-12-11', amount: 1, reflection: '' }])
  const { page, errors } = await openPage()
  await card(page, 'a').waitFor()
  assert.equal(await card(page, 'later').count(), 0)
  assert.equal(await card(page, 'new').count(), 1)
  assert.equal(await groupOf(page, 'a'), 'pending')

  await page.click('.habit-bar__day[data-date="2026-12-11"]')
  await waitUntil(async () => (await groupOf(page, 'a')) === 'completed', { message: 'the 11th never showed as done' })
  assert.equal(await card(page, 'new').count(), 0)
  const status = h.service.requests(`/pro${CHECKIN}getDateStatus`).at(-1)
  assert.equal(status.query.checkinDate, '2026-12-11')
  assert.deepEqual(errors, [])
})

test("reordering sends every habit's new position padded to two digits", async () => {
  h.service.store.seed(HABIT, [
    habit('a', '甲', { orderNo: '01' }),
    habit('b', '乙', { orderNo: '02' }),
    habit('c', '丙', { orderNo: '03' }),
  ])
  const { page, errors, toasts } = await openPage()
  await card(page, 'a').waitFor()
  await menu(page, '调整顺序')
  await page.waitForSelector('.habit-sort__item')
  assert.equal((await page.textContent('.habit-sort-tip')).trim(), '拖拽 ⋮⋮ 手柄调整习惯顺序，完成后点击"保存排序"')
  await page
    .locator('.habit-sort__item[data-habit="c"] .habit-sort__handle')
    .dragTo(page.locator('.habit-sort__item[data-habit="a"]'), {
      targetPosition: { x: 20, y: 5 },
    })
  await waitUntil(async () => (await page.locator('.habit-sort__item').first().getAttribute('data-habit')) === 'c', {
    message: 'drag did not move 丙 up',
  })
  await page.click('.habit-sort-save')
  await toasts.waitFor('排序已保存')
  const order = h.service.requests(`/pro${HABIT}batchUpdateOrder`).at(-1)
  assert.deepEqual(order.body, [
    { id: 'c', orderNo: '01' },
    { id: 'a', orderNo: '02' },
    { id: 'b', orderNo: '03' },
  ])
  await page.waitForSelector('.habit-card')
  assert.deepEqual(await page.locator('.habit-card').evaluateAll((els) => els.map((e) => e.dataset.habit)), [
    'c',
    'a',
    'b',
  ])
  assert.deepEqual(errors, [])
})

test("a card's tooltip goes when a check-in moves the cards under it", async () => {
  h.service.store.seed(HABIT, [habit('a', '喝水'), habit('b', '拉伸', { orderNo: '02', goalTotal: 2 })])
  const { page, errors } = await openPage()
  await card(page, 'b').locator('.habit-check').hover()
  const tip = page.locator('.habit-check__tip')
  await tip.waitFor()
  assert.equal((await tip.textContent()).trim(), '今日已完成 0 / 目标 2 次')
  // recorded from the keyboard: the pointer stays where the tooltip's card was
  await card(page, 'a').locator('.habit-check').focus()
  await page.keyboard.press('Enter')
  await waitUntil(async () => (await groupOf(page, 'a')) === 'completed', { message: 'the card never moved to 已完成' })
  await tip.waitFor({ state: 'hidden' })
  assert.deepEqual(errors, [])
})

// The scroll of the element that scrolls the habit page; `toEnd` scrolls it to its end first, again
// until a frame changes nothing (cards drawn for the first time take their size then).
function scrollOf(page, { toEnd = false } = {}) {
  return page.evaluate(async (toEnd) => {
    let el = document.querySelector('.habit-page')
    while (el && !(el.scrollHeight > el.clientHeight && /auto|scroll/.test(getComputedStyle(el).overflowY))) {
      el = el.parentElement
    }
    if (!el) return null
    for (let settled = 0, last = -1; toEnd && settled < 2;) {
      el.scrollTop = el.scrollHeight
      await new Promise((resolve) => requestAnimationFrame(resolve))
      settled = el.scrollTop === last ? settled + 1 : 0
      last = el.scrollTop
    }
    return { top: el.scrollTop, max: el.scrollHeight - el.clientHeight }
  }, toEnd)
}

test('while a check-in is in flight only the buttons wait: the page stays drawn and keeps its scroll', async () => {
  const habits = Array.from({ length: 100 }, (_, i) =>
    habit(`h${i + 1}`, `习惯 ${i + 1}`, { orderNo: String(i + 1).padStart(3, '0') }),
  )
  h.service.store.seed(HABIT, habits)
  const { page, errors } = await openPage()
  const last = card(page, 'h100')
  // the cards are drawn a window's worth at a time: scrolled to the end until the last one is drawn
  await waitUntil(
    async () => {
      await scrollOf(page, { toEnd: true })
      return (await last.count()) === 1
    },
    { timeout: 120000, message: 'the last habit was never drawn' },
  )
  // The check-in waits at the page's edge until the test lets it go on to the stand-in.
  let release
  const held = new Promise((resolve) => (release = resolve))
  let arrived
  const arrival = new Promise((resolve) => (arrived = resolve))
  await page.route('**/pro/habit/habitCheckin/checkin', async (route) => {
    arrived()
    await held
    await route.continue()
  })
  await scrollOf(page, { toEnd: true })
  const bottom = await scrollOf(page)
  assert.ok(bottom && bottom.top > 1000 && bottom.top >= bottom.max - 1, JSON.stringify(bottom))

  await last.locator('.habit-check').click()
  await arrival
  const during = await page.evaluate(() => {
    const pageEl = document.querySelector('.habit-page')
    return {
      drawn: getComputedStyle(pageEl).display !== 'none' && pageEl.getBoundingClientRect().height > 0,
      waiting: document.querySelectorAll('.habit-check.is-busy').length,
    }
  })
  assert.deepEqual(during, { drawn: true, waiting: 100 })
  assert.equal((await scrollOf(page)).top, bottom.top, 'the scroll stays while the check-in is in flight')

  release()
  await waitUntil(async () => (await groupOf(page, 'h100')) === 'completed', { message: 'never recorded' })
  await page.waitForSelector('.habit-check.is-busy', { state: 'detached' })
  assert.equal(h.service.calls('POST', `/pro${CHECKIN}checkin`).length, 1)
  assert.ok(Math.abs((await scrollOf(page)).top - bottom.top) <= 1, 'the scroll stays after the check-in')
  assert.deepEqual(errors, [])
})
