// Long texts keep their place: with 2,000 characters in every text field of the demo records, each
// card, tile and row stays a card's height at 1200×800, shows its text cut short, and carries the
// whole text on hover (and in the detail where the page has one).
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { allRequestsAnswered, countPendingRequests, waitUntil } from '../lib/helpers.mjs'
import { menuPages } from '../lib/menu-walk.mjs'

const h = useHarness({ closePages: true })

const LONG = 2000
// the fields users write in; ids, codes, dates and choices keep their values
const TEXT_FIELDS = ['name', 'title', 'description', 'remark', 'progress']
// a text without spaces, as a long Chinese name is, after the record's own words
const lengthen = (text) => (text + '很长的文字'.repeat(LONG)).slice(0, LONG)

beforeEach(() => {
  h.service.reset()
  h.service.seedDemo()
  const data = h.service.store.dump()
  for (const records of Object.values(data))
    for (const record of records)
      for (const field of TEXT_FIELDS)
        if (typeof record[field] === 'string' && record[field]) record[field] = lengthen(record[field])
  // the demo stars nothing: one favourite of its first learning item, with a note
  const [item] = data['/learning/learningItem/']
  data['/learning/learningFavorite/'] = [{ id: 'fav-long', itemId: item.id, groupId: '', remark: lengthen('备注') }]
  h.service.store.load(data)
})

// A card at most this tall whatever its texts hold (a 2,000-character text unclamped is several
// screens tall at this width).
const CARD_MAX_PX = 260
// a clamped text: two lines of the largest font the cards use
const TEXT_MAX_PX = 60

const KINDS = [
  { kind: '任务看板 card', hash: '/personaltask/listByStatus', card: '.status-card', texts: ['.status-card__name'] },
  {
    kind: '我的收藏 card',
    hash: '/learning/favorite',
    card: '.favorite-card',
    texts: ['.favorite-card__title', '.favorite-card__remark'],
  },
  {
    kind: '纪念日 card',
    hash: '/anniversary/anniversary',
    card: '.anniversary-card',
    texts: ['.anniversary-card__name-text'],
  },
  {
    kind: '习惯 card',
    hash: '/habit/habitList',
    card: '.habit-card',
    texts: ['.habit-card__name', '.habit-card__desc'],
  },
  {
    kind: '习惯清单 card',
    hash: '/habit/habitAllList',
    card: '.habit-all-card',
    texts: ['.habit-all-card__name', '.habit-all-card__desc'],
  },
  {
    kind: '学习系列 tile',
    hash: '/learning/learningSeries',
    card: '.learning-series-card',
    texts: ['.learning-series-card__desc'],
  },
  {
    kind: '今日复习 card',
    hash: '/learning/learningReview',
    card: '.review-queue-card',
    texts: ['.review-queue-card__title'],
  },
  { kind: '目标 row', hash: '/goal/goal', card: '.goal-page__table .el-table__row', texts: [] },
]

const open = (hash, ready) =>
  h.openPage(hash, { signedIn: true, shell: {}, viewport: { width: 1200, height: 800 }, ready })

for (const { kind, hash, card, texts } of KINDS) {
  test(`${kind}: 2,000-character texts are clamped, the whole text on hover`, async () => {
    const { page, errors } = await open(hash, card)
    const cards = page.locator(card)
    const count = await cards.count()
    assert.ok(count > 0, `no ${kind} drawn`)
    let clamped = 0
    for (let i = 0; i < count; i++) {
      const box = await cards.nth(i).boundingBox()
      assert.ok(box.height <= CARD_MAX_PX, `${kind} ${i} is ${box.height}px tall`)
      for (const text of texts) {
        const el = cards.nth(i).locator(text)
        if (!(await el.count())) continue
        const full = (await el.textContent()).trim()
        if (full.length < LONG) continue
        assert.ok((await el.boundingBox()).height <= TEXT_MAX_PX, `${kind} ${i} ${text} is not clamped`)
        assert.equal(await el.getAttribute('title'), full, `${kind} ${i} ${text} lacks its whole text on hover`)
        clamped += 1
      }
    }
    // every kind with texts of its own holds at least one long one (the demo's records, lengthened)
    if (texts.length) assert.ok(clamped > 0, `no long text in any ${kind}`)
    assert.deepEqual(errors, [])
  })
}

test('目标 row: the name shows its whole text in the tooltip on hover', async () => {
  const { page } = await open('/goal/goal', '.goal-page__table .el-table__row')
  await page.locator('.goal-page__table .el-table__row').first().locator('td').first().locator('.cell').hover()
  await waitUntil(async () => {
    const tips = await page.locator('.el-popper:visible').allTextContents()
    return tips.some((t) => t.trim().length === LONG)
  })
})

test('纪念日 detail shows the whole name of the card chosen', async () => {
  const { page } = await open('/anniversary/anniversary', '.anniversary-card')
  const name = await page.locator('.anniversary-card__name-text').first().getAttribute('title')
  assert.equal(name.length, LONG)
  await page.locator('.anniversary-card').first().click()
  await waitUntil(async () => (await page.locator('.anniversary-detail__name').textContent()).trim() === name)
})

// A text of its own this long is a lengthened field (no label or heading of the program's is).
const OWN_TEXT_MIN = 500
// taller than two or three lines of any font the pages use: a text that was not cut short
const TEXT_TALL_PX = 90
// Texts on the page standing taller than a clamp. A calendar's event is as tall as the time it
// takes (its text cut by the event's box), so the calendars' own boxes are left to their tests.
function tallTexts({ ownMin, tallPx }) {
  const tall = []
  let long = 0
  for (const el of document.querySelectorAll('[data-app-view] *')) {
    let own = 0
    for (const node of el.childNodes) if (node.nodeType === Node.TEXT_NODE) own += node.textContent.length
    if (own < ownMin) continue
    long += 1
    const height = el.getBoundingClientRect().height
    if (height > tallPx && !el.closest('.fc')) {
      const parent = el.parentElement?.className || el.parentElement?.tagName
      tall.push(`${el.tagName.toLowerCase()}.${[...el.classList].join('.')} in ${parent}: ${Math.round(height)}px`)
    }
  }
  return { tall, long }
}

// pages whose records show a user's text where nothing cut it short before
const SHOWS_LONG_TEXT = [
  '/taskList',
  '/statistic/index',
  '/tool/tomatoClock',
  '/system/holiday',
  '/personaltask/quadrantBoard',
  '/weekPlan/index',
  '/learning/learningReview',
  '/learning/weeklyReport',
  '/learning/favorite',
]

test('every menu page keeps 2,000-character texts cut short: none stands taller than a clamp', async () => {
  const problems = []
  const withLongTexts = new Set()
  const { page, errors } = await open('/desktop/index', '[data-app-view] > *')
  await page.evaluate(countPendingRequests)
  // each page is shown as its menu item shows it, in the same window
  for (const { path, title } of menuPages()) {
    await page.evaluate(() => {
      window.__shownBefore = document.querySelector('[data-app-view] > *')
    })
    await page.evaluate((hash) => (location.hash = hash), `#${path}`)
    await waitUntil(() =>
      page.evaluate(() => {
        const shown = document.querySelector('[data-app-view] > *')
        return Boolean(shown && shown !== window.__shownBefore)
      }),
    )
    await allRequestsAnswered(page)
    await waitUntil(() =>
      page
        .locator('.el-loading-mask:visible')
        .count()
        .then((n) => n === 0),
    )
    // what the last answers drew is laid out by the next frame
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))))
    const { tall, long } = await page.evaluate(tallTexts, { ownMin: OWN_TEXT_MIN, tallPx: TEXT_TALL_PX })
    if (long) withLongTexts.add(path)
    for (const text of tall) problems.push(`${title} ${path}: ${text}`)
  }
  assert.deepEqual(problems, [])
  assert.deepEqual(
    SHOWS_LONG_TEXT.filter((path) => !withLongTexts.has(path)),
    [],
    'pages that show no lengthened text',
  )
  assert.deepEqual(errors, [])
})
