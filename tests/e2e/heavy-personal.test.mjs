// A heavy user's personal pages: what each page makes while it opens is bounded, and its heaviest
// parts wait until they are used or until the window has shown what came before them. The checks
// count elements and frames in the page, never how long anything took.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'
import { NOW, seedAnniversaries, seedGoals, watchFirstFrames } from './heavy-fixtures.mjs'

const h = useHarness({ closePages: true })
beforeEach(() => h.service.reset())

const RECORDS = 300

const open = (hash, ready, beforeOpen) =>
  h.openPage(hash, {
    signedIn: true,
    shell: {},
    clock: NOW,
    viewport: { width: 1200, height: 800 },
    ready,
    beforeOpen,
  })

test(`${RECORDS} anniversaries: the month grid is made after the page is shown, the cards below it come a few at a time, and the grid draws their events after the frame that shows them`, async () => {
  seedAnniversaries(h.service, RECORDS)
  const { page, errors } = await open(
    '/anniversary/anniversary',
    '.anniversary-month-calendar .anniversary-event',
    (p) =>
      p.addInitScript(watchFirstFrames, [
        '.anniversary-page',
        '.anniversary-month-calendar .fc',
        '.anniversary-card',
        '.anniversary-event',
      ]),
  )
  await page.locator('.windowed-list-more', { hasText: '向下滚动显示' }).first().waitFor()
  // the grid stands above the list in a 1200 px window: a window's worth of cards is a few
  const cards = await page.locator('.anniversary-card').count()
  assert.ok(cards > 0 && cards <= 20, `${cards} cards drawn at once`)

  const first = await page.evaluate(() => window.__firstFrame)
  // the month grid is made after the frame that shows the page
  assert.ok(
    first['.anniversary-month-calendar .fc'] > first['.anniversary-page'],
    `the grid made in frame ${first['.anniversary-month-calendar .fc']}, the page in frame ${first['.anniversary-page']}`,
  )
  assert.ok(
    first['.anniversary-event'] > first['.anniversary-card'],
    `events drawn in frame ${first['.anniversary-event']}, the cards in frame ${first['.anniversary-card']}`,
  )
  assert.deepEqual(errors, [])
})

/* global window, Intl */
// In the page from its first script: the frame in which a number or a date format of a language
// was first made (what the runtime sets up at a language's first use).
function watchFirstFormats(language) {
  window.__firstFormat = {}
  for (const kind of ['NumberFormat', 'DateTimeFormat']) {
    const Made = Intl[kind]
    Intl[kind] = new Proxy(Made, {
      construct(target, args) {
        const locales = [args[0]].flat().map((l) => String(l).toLowerCase())
        if (!(kind in window.__firstFormat) && locales.includes(language)) window.__firstFormat[kind] = window.__frames
        return Reflect.construct(target, args)
      },
    })
  }
}

test(`${RECORDS} anniversaries: the grid's language formats are set up before the grid is made, each in a frame of its own`, async () => {
  seedAnniversaries(h.service, RECORDS)
  const { page, errors } = await open(
    '/anniversary/anniversary',
    '.anniversary-month-calendar .anniversary-event',
    (p) =>
      Promise.all([
        p.addInitScript(watchFirstFrames, ['.anniversary-month-calendar .fc']),
        p.addInitScript(watchFirstFormats, 'zh-cn'),
      ]),
  )
  const { grid, formats } = await page.evaluate(() => ({
    grid: window.__firstFrame['.anniversary-month-calendar .fc'],
    formats: window.__firstFormat,
  }))
  for (const kind of ['NumberFormat', 'DateTimeFormat'])
    assert.ok(formats[kind] < grid, `the first ${kind} made in frame ${formats[kind]}, the grid in frame ${grid}`)
  // each the first time in a task of its own
  assert.ok(formats.NumberFormat < formats.DateTimeFormat, JSON.stringify(formats))
  assert.deepEqual(errors, [])
})

/* global XMLHttpRequest */
// In the page from its first script: the frame in which the first request to an address holding
// `part` was sent.
function watchFirstRequest(part) {
  const seen = (url) => {
    if (!('__firstRequest' in window) && String(url).includes(part)) window.__firstRequest = window.__frames
  }
  const open = XMLHttpRequest.prototype.open
  XMLHttpRequest.prototype.open = function (method, url, ...rest) {
    seen(url)
    return open.call(this, method, url, ...rest)
  }
  const fetched = window.fetch
  window.fetch = (input, ...rest) => (seen(input?.url ?? input), fetched(input, ...rest))
}

test(`${RECORDS} anniversaries: the holidays of the first month are asked for before the grid is made, once`, async () => {
  seedAnniversaries(h.service, RECORDS)
  const { page, errors } = await open(
    '/anniversary/anniversary',
    '.anniversary-month-calendar .anniversary-event',
    (p) =>
      Promise.all([
        p.addInitScript(watchFirstFrames, ['.anniversary-page', '.anniversary-month-calendar .fc']),
        p.addInitScript(watchFirstRequest, '/holiday/calendar'),
      ]),
  )
  const { grid, asked } = await page.evaluate(() => ({
    grid: window.__firstFrame['.anniversary-month-calendar .fc'],
    asked: window.__firstRequest,
  }))
  assert.ok(asked < grid, `the holidays asked for in frame ${asked}, the grid made in frame ${grid}`)
  // the grid took that answer: December 2026 in six weeks from Monday 30 November
  const calls = h.service.calls('GET', '/pro/system/holiday/calendar')
  assert.deepEqual(
    calls.map((c) => [c.query?.start, c.query?.end]),
    [['2026-11-30', '2027-01-10']],
  )
  assert.deepEqual(errors, [])
})

test(`${RECORDS} anniversaries: each event on the grid is its title in one box`, async () => {
  seedAnniversaries(h.service, RECORDS)
  const { page, errors } = await open('/anniversary/anniversary', '.anniversary-month-calendar .anniversary-event')
  const { events, boxes } = await page.evaluate(() => {
    const all = [...document.querySelectorAll('.anniversary-month-calendar .anniversary-event')]
    return { events: all.length, boxes: all.reduce((n, el) => n + el.querySelectorAll('*').length, 0) }
  })
  assert.ok(events > 0)
  assert.equal(boxes, events, `${boxes} elements inside ${events} events`)
  assert.ok(
    (
      await page.locator('.anniversary-month-calendar .anniversary-event .fc-event-main').first().textContent()
    ).startsWith('纪念日 '),
  )
  assert.deepEqual(errors, [])
})

test(`${RECORDS} goals: a window's worth of rows, and no row makes its menu until its 更多 is clicked`, async () => {
  seedGoals(h.service, RECORDS)
  const { page, errors } = await open('/goal/goal', '.goal-page__table .el-table__row')
  const rows = await page.locator('.goal-page__table .el-table__row').count()
  // a window's worth and the chunk drawn ahead of it
  assert.ok(rows > 10 && rows <= 40, `${rows} rows drawn at once`)
  assert.equal(await page.locator('.goal-page__more').count(), rows)
  assert.equal(await page.locator('.goal-page__table .el-dropdown').count(), 0)

  const row = page.locator('.goal-page__table .el-table__row').nth(2)
  await row.locator('.goal-page__more').click()
  await page.locator('.goal-command-ACHIEVED:visible').waitFor()
  const items = await page.locator('.el-dropdown-menu:visible .el-dropdown-menu__item').allTextContents()
  assert.deepEqual(
    items.map((t) => t.trim()),
    ['标记达成', '放弃', '删除'],
  )
  assert.equal(await page.locator('.goal-page__table .el-dropdown').count(), 1)
  assert.deepEqual(errors, [])
})

test('复盘: the filter makes its date pickers when they are used, and a chosen time is queried', async () => {
  h.service.seedDemo()
  const { page, errors } = await open('/review/review', '[data-page="review"] .el-table .el-table__row')
  const filter = page.locator('.review-page__filter')
  assert.equal(await filter.locator('[data-picker-on-demand]').count(), 2)

  await filter.locator('input[placeholder="开始时间"]').click()
  const picker = filter.locator('.el-date-editor:not([data-picker-on-demand]) input[placeholder="开始时间"]')
  await picker.waitFor()
  await picker.fill('2026-12-01 00:00:00')
  await picker.press('Enter')
  assert.equal(await filter.locator('[data-picker-on-demand]').count(), 1)
  await page.locator('[data-page="review"] [data-action="query"]').click()
  await waitUntil(() =>
    h.service
      .calls('GET', '/pro/review/review/page*')
      .some((c) => c.query.startTimeBeginForQuery === '2026-12-01 00:00:00'),
  )
  assert.deepEqual(errors, [])
})
