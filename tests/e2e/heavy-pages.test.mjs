// A heavy user's long lists: each page draws a window's worth of records, says how many are left,
// and draws more as the user scrolls; a card's select is made when it is used. The bounds count
// what is in the page, never how long it took.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'
import {
  HEAVY_KINDS,
  NOW,
  seedAnniversaries,
  seedFavorites,
  seedHabits,
  seedWeekLogs,
  watchFirstFrames,
} from './heavy-fixtures.mjs'

const h = useHarness({ closePages: true })
beforeEach(() => h.service.reset())

const RECORDS = 300
// a window's worth at 1200×800 with the chunk drawn ahead of it
const DRAWN_AT_ONCE = 100

const open = (hash, ready, more = {}) =>
  h.openPage(hash, { signedIn: true, shell: {}, clock: NOW, viewport: { width: 1200, height: 800 }, ready, ...more })
// opens the page with the frame in which each of `watched` was first drawn (`first`)
async function openWatchingFrames(hash, ready, watched) {
  const opened = await open(hash, ready, { beforeOpen: (p) => p.addInitScript(watchFirstFrames, watched) })
  return { ...opened, first: await opened.page.evaluate(() => window.__firstFrame) }
}

const listKinds = HEAVY_KINDS.filter((k) => k.kind !== 'week logs')

for (const { kind, seed, hash, record } of listKinds) {
  test(`${RECORDS} ${kind}: a window's worth drawn, the rest as the list is scrolled`, async () => {
    seed(h.service, RECORDS)
    const { page, errors } = await open(hash, record)
    const drawn = () => page.locator(record).count()
    const more = page.locator('.windowed-list-more', { hasText: '向下滚动显示' }).first()
    await more.waitFor()
    const first = await drawn()
    assert.ok(first > 0 && first <= DRAWN_AT_ONCE, `${first} ${kind} drawn at once`)
    assert.equal((await more.textContent()).trim(), `还有 ${RECORDS - first} 项，向下滚动显示`)

    // scrolling to the end draws the next chunk, and so on to the last record
    await waitUntil(
      async () => {
        await page.locator('.windowed-list-more').first().scrollIntoViewIfNeeded()
        return (await drawn()) === RECORDS
      },
      // a wait, not a measure: six chunks of cards on a loaded machine
      { timeout: 120000, message: `scrolling never drew every ${kind}` },
    )
    assert.equal(await page.locator('.windowed-list-more', { hasText: '向下滚动显示' }).count(), 0)
    assert.deepEqual(errors, [])
  })
}

// The figures of a habit card: each page asks them for the cards it draws, in one request per
// chunk drawn, never one request per habit (1,300 of those ran on for seconds after the page).
const HABITS = 1300
const HABIT_PAGES = [
  ['/habit/habitList', '.habit-card', '.habit-card__metrics > div:nth-child(1) > b'],
  ['/habit/habitAllList', '.habit-all-card', '.habit-all-card__metrics > div:nth-child(3) > b'],
]
for (const [hash, record, recordedDays] of HABIT_PAGES) {
  test(`${HABITS} habits on ${hash}: figures asked for the drawn cards in a request per chunk`, async () => {
    seedHabits(h.service, HABITS)
    const { page, errors } = await open(hash, record)
    const figuresShown = async (n) =>
      (await page
        .locator(record)
        .nth(n - 1)
        .locator(recordedDays)
        .textContent()) === '0天'
    await waitUntil(async () => figuresShown(await page.locator(record).count()), {
      message: 'figures of the drawn cards',
    })
    const first = await page.locator(record).count()
    await page.locator('.windowed-list-more').first().scrollIntoViewIfNeeded()
    await waitUntil(async () => (await page.locator(record).count()) > first)
    const drawn = await page.locator(record).count()
    await waitUntil(() => figuresShown(drawn), { message: 'figures of the cards drawn next' })

    assert.deepEqual(h.service.calls('GET', '/pro/habit/statistic/summary'), [])
    const asked = h.service.calls('GET', '/pro/habit/statistic/summaryBatch').map((c) => c.query.habitIds.split(','))
    assert.equal(asked.length, 2, `${asked.length} requests of figures`)
    assert.deepEqual(asked.flat().sort(), [...new Set(asked.flat())].sort(), 'a habit asked for twice')
    assert.ok(asked.flat().length <= drawn, `${asked.flat().length} habits asked for, ${drawn} drawn`)
    // the day page's dots come the same way
    for (const call of h.service.calls('GET', '/pro/habit/habitCheckin/getBatchCheckinHistory'))
      assert.ok(call.query.habitIds.split(',').length <= drawn)
    assert.deepEqual(errors, [])
  })
}

test('an anniversary card makes its menu when it is opened', async () => {
  seedAnniversaries(h.service, RECORDS)
  const { page, errors } = await open('/anniversary/anniversary', '.anniversary-card')
  await page.locator('.windowed-list-more', { hasText: '向下滚动显示' }).first().waitFor()
  assert.equal(await page.locator('.anniversary-card__menu-list').count(), 0)
  await page.locator('.anniversary-card').nth(1).locator('.anniversary-card__menu').click()
  await page.locator('.anniversary-card__menu-list:visible', { hasText: '编辑' }).waitFor()
  assert.equal(await page.locator('.anniversary-card__menu-list').count(), 1)
  assert.deepEqual(errors, [])
})

test('a favourite card makes its group select when it is clicked, and the move is sent', async () => {
  seedFavorites(h.service, RECORDS)
  h.service.store.seed('/learning/learningFavoriteGroup/', [{ id: 'g1', name: '重点', sortNo: 1 }])
  const { page, errors } = await open('/learning/favorite', '.favorite-card')
  assert.equal(await page.locator('.favorite-card .el-select').count(), 0)
  const card = page.locator('.favorite-card[data-id="f2"]')
  assert.equal((await card.locator('.favorite-card__group').textContent()).trim(), '未分组')
  await card.locator('.favorite-card__group').click()
  await page.click('.el-select-dropdown__item:visible:has-text("重点")')
  await waitUntil(() => h.service.calls('PUT', '/pro/learning/learningFavorite/moveGroup*').length === 1)
  assert.deepEqual(h.service.calls('PUT', '/pro/learning/learningFavorite/moveGroup*')[0].body, {
    ids: ['f2'],
    groupId: 'g1',
  })
  await waitUntil(async () => (await card.locator('.favorite-card__group').textContent()).trim() === '重点')
  assert.ok((await page.locator('.favorite-card .el-select').count()) <= 1)
  assert.deepEqual(errors, [])
})

test('3000 time logs in one week: the calendar is made after the frame that shows the page, and asks its week once', async () => {
  seedWeekLogs(h.service, 3000)
  const { errors, first } = await openWatchingFrames('/assistive/logList', '.fc-timegrid-event-harness', [
    '.log-calendar',
    '.log-calendar .fc',
    '.fc-timegrid-event-harness',
  ])
  assert.ok(first['.log-calendar .fc'] > first['.log-calendar'], JSON.stringify(first))
  assert.ok(first['.fc-timegrid-event-harness'] > first['.log-calendar .fc'], JSON.stringify(first))
  assert.equal(h.service.calls('GET', '/pro/tasklog/taskLog/listWithScope*').length, 1)
  assert.deepEqual(errors, [])
})

// every time axis the calendar ever draws: the first slot's time, each time the slots change
function watchAxes() {
  window.__axes = []
  new MutationObserver(() => {
    const time = document.querySelector('.fc-timegrid-slot-label[data-time]')?.dataset.time
    if (time && window.__axes.at(-1) !== time) window.__axes.push(time)
  }).observe(document, { childList: true, subtree: true, attributes: true, attributeFilter: ['data-time'] })
}

test("time logs: the calendar is drawn once, on the settings' time axis, and the week is asked while the settings are on their way", async () => {
  seedWeekLogs(h.service, 300)
  h.service.setPersonalSettings({ startTime: '06:00:00', endTime: '22:00:00' })
  let weekAsked
  const asked = new Promise((resolve) => (weekAsked = resolve))
  const { page, errors } = await h.openPage('/assistive/logList', {
    signedIn: true,
    shell: {},
    clock: NOW,
    viewport: { width: 1200, height: 800 },
    ready: '.log-calendar',
    beforeOpen: async (p) => {
      await p.addInitScript(watchAxes)
      p.on('request', (request) => {
        if (request.url().includes('/listWithScope')) weekAsked()
      })
      // the page's own settings request (the shell's, before the page is there, goes through) is
      // answered only once the week's logs were asked
      await p.route(/\/tavikConfig\/getMyConfig/, async (route) => {
        const fromPage = await route
          .request()
          .frame()
          .evaluate(() => Boolean(document.querySelector('.log-calendar')))
          .catch(() => false)
        if (fromPage) await asked
        await route.continue()
      })
    },
  })
  await page.locator('.fc-timegrid-event-harness').first().waitFor()
  assert.deepEqual(await page.evaluate(() => window.__axes), ['06:00:00'])
  assert.equal(h.service.calls('GET', '/pro/tasklog/taskLog/listWithScope*').length, 1)
  assert.deepEqual(errors, [])
})

test('3000 time logs in one week: each crowded hour shows a few and "+ 更多" for the rest', async () => {
  seedWeekLogs(h.service, 3000)
  const { page, errors } = await open('/assistive/logList', '.fc-timegrid-event-harness')
  await page.waitForSelector('.fc-timegrid-more-link')
  const perDay = await page
    .locator('.fc-timegrid-col[data-date]')
    .evaluateAll((cols) => cols.map((c) => c.querySelectorAll('.fc-timegrid-event-harness').length))
  assert.equal(perDay.length, 7)
  // 24 half-hour slots a day, three entries side by side at most in each
  for (const n of perDay) assert.ok(n > 0 && n <= 24 * 3, `${n} entries drawn in one day`)
  const hidden = await page.locator('.fc-timegrid-more-link').first().textContent()
  assert.match(hidden, /更多/)
  assert.deepEqual(errors, [])
})

test('3000 time logs in one week: the list view lists a few a day and a row that opens the day', async () => {
  seedWeekLogs(h.service, 3000)
  const { page, errors } = await open('/assistive/logList', '.fc-timegrid-event-harness')
  await page.click('.fc-listWeek-button')
  await page.locator('.log-list-more').first().waitFor()
  const perDay = await page.locator('.fc-list-day').count()
  assert.equal(perDay, 7)
  const rows = await page.locator('.fc-list-event').count()
  // twenty entries and the row for the rest, each day
  assert.ok(rows <= 7 * 21, `${rows} rows listed`)
  assert.equal(await page.locator('.log-list-more').count(), 7)
  const more = page.locator('.log-list-more').first()
  // 3000 entries over 7 days: 429 on Monday, 20 of them listed
  assert.match(await more.textContent(), /还有 409 条记录/)
  await more.locator('.fc-list-event-title').click()
  await page.locator('.fc-timeGridDay-view').waitFor()
  await page.locator('.fc-timegrid-more-link').first().waitFor()
  assert.deepEqual(errors, [])
})

test("the task calendar's week is made after the frame that shows the page", async () => {
  const { errors, first } = await openWatchingFrames(
    '/personaltask/listByCalendar',
    '.task-calendar .fc-timegrid-slot',
    ['.task-calendar__header', '.task-calendar .fc'],
  )
  assert.ok(first['.task-calendar .fc'] > first['.task-calendar__header'], JSON.stringify(first))
  assert.equal(h.service.calls('GET', '/pro/personaltask/task/listWithScope*').length, 1)
  assert.deepEqual(errors, [])
})

test("日悟's month grid is made after the frame that shows the page, and takes the room held for it", async () => {
  const { page, errors, first } = await openWatchingFrames('/dailyNote/note', '.dn-month-calendar .fc-daygrid-day', [
    '.dn-page__views',
    '.dn-month-calendar .fc',
  ])
  assert.ok(first['.dn-month-calendar .fc'] > first['.dn-page__views'], JSON.stringify(first))
  const [box, grid] = await page.evaluate(() =>
    ['.dn-month-calendar', '.dn-month-calendar .fc'].map(
      (s) => document.querySelector(s).getBoundingClientRect().height,
    ),
  )
  assert.ok(Math.abs(box - grid) <= 1, `the box is ${box} px high, its grid ${grid}`)
  // the day the page opened on is outlined, and the month's notes were asked for once
  await page.locator('.dn-month-calendar td.dn-selected[data-date="2026-12-15"]').waitFor()
  assert.equal(h.service.calls('GET', '/pro/dailyNote/note/listMarked*').length, 1)
  assert.deepEqual(errors, [])
})
