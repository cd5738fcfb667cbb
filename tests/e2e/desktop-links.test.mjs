// Every link of the desktop cards and of the first-run guide bar leads to its page, never to the
// not-found page: with the demo account's menus each opens its page; with menus that lack a page
// the link says that the feature is not there yet and the desktop stays. The guide bar looks for
// the first record again each time its tab is shown, the first return included.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { captureToasts, toastsOf, waitUntil } from '../lib/helpers.mjs'
import { ALL_FEATURES_LAYOUT } from '../service/data/portlets.mjs'
import { MENUS } from '../service/data/menus.mjs'

const CLOCK = '2026-12-14 09:00:00'
const NOT_THERE_YET = '该功能暂未开放，敬请期待'
const h = useHarness()
beforeEach(() => {
  h.service.reset()
  h.service.setDesktopLayout('u-demo', [
    ...ALL_FEATURES_LAYOUT,
    {
      i: 'n',
      x: 0,
      y: 19,
      w: 6,
      h: 8,
      config: { name: '公告', code: 'notice', paramList: [{ name: '条数', code: 'size', value: '5' }] },
    },
  ])
  h.service.store.seed('/support/notice/', [
    {
      id: 'n1',
      title: '本周更新',
      status: 'NORMAL',
      topFlag: 'NO',
      importantFlag: 'NO',
      publishTime: '2026-12-14 08:00:00',
    },
  ])
  h.service.store.seed('/personaltask/task/', [{ id: 't-guide', name: '写周报', status: 'IN_PROGRESS' }])
  h.service.store.seed('/learning/learningSeries/', [{ id: 's-guide', name: '英语', status: 'ACTIVE' }])
  h.service.store.seed('/goal/goal/', [{ id: 'g-guide', name: '跑完半马', status: 'IN_PROGRESS' }])
  h.service.store.seed('/habit/habit/', [
    { id: 'h-guide', name: '早起', status: 'ACTIVE', goalPeriod: 'DAILY', habitDirection: 'POSITIVE' },
  ])
})

/* global localStorage */
// The demo account's first-run record, written before the page loads.
function seedGuide(record) {
  localStorage.setItem(
    'TAVIK_ONBOARDING_V1',
    JSON.stringify({ v: 1, accounts: { demo: { account: 'demo', guideTaskName: '第一步', ...record } } }),
  )
}

async function openDesktop({ guide, menus } = {}) {
  const opened = await h.newPage({ signedIn: true, clock: CLOCK, menus })
  const { page } = opened
  await page.setViewportSize({ width: 1366, height: 900 })
  if (guide) await page.addInitScript(seedGuide, guide)
  await captureToasts(page)
  await page.goto(`${h.service.url}/index.html#/desktop/index`)
  await page.waitForSelector('[data-portlet="todayfocus"] .today-card__link')
  return opened
}

const hashPath = (page) => page.evaluate(() => window.location.hash.slice(1).split('?')[0])
async function backToDesktop(page) {
  await page.click('[data-tab-path="/desktop/index"]')
  await waitUntil(async () => (await hashPath(page)) === '/desktop/index', { message: 'waiting for the desktop' })
}
async function followsTo(page, selector, path) {
  await page.click(selector)
  await waitUntil(async () => (await hashPath(page)) === path, { message: `waiting for ${selector} to open ${path}` })
  await page.waitForSelector(`[data-tab-path="${path}"]`)
  assert.equal(await page.locator('[data-page="404"]').count(), 0, `${selector} opened the not-found page`)
}

const CARD_LINKS = [
  ['[data-portlet="todayfocus"] .today-card__link', '/tool/tomatoClock'],
  ['[data-portlet="todayhabit"] .today-card__link', '/habit/habitList'],
  ['[data-portlet="todayreview"] .today-card__link', '/learning/learningReview'],
  ['[data-portlet="todayfocus"] .focus__value', '/tool/tomatoClock'],
  ['[data-portlet="notice"] .notice-card__row', '/support/noticeView'],
  ['[data-portlet="notice"] .notice-card__more', '/support/noticeViewList'],
]
const GUIDE_LINKS = [
  [{ guideKind: 'task', guideTaskId: 't-guide' }, 'open', '/tool/tomatoClock'],
  [
    { guideKind: 'task', guideTaskId: 't-guide', firstLoopDone: true, firstLoopMinutes: 25 },
    'records',
    '/assistive/taskLog',
  ],
  [{ guideKind: 'habit', guideTaskId: 'h-guide' }, 'open', '/habit/habitList'],
  [{ guideKind: 'learning', guideTaskId: 's-guide' }, 'open', '/learning/learningSeriesDetail'],
  [{ guideKind: 'goal', guideTaskId: 'g-guide' }, 'open', '/goal/goal'],
]

test('each link of the desktop cards opens its page', async () => {
  const { page, errors } = await openDesktop()
  await page.waitForSelector('[data-portlet="notice"] .notice-card__row')
  for (const [selector, path] of CARD_LINKS) {
    await followsTo(page, selector, path)
    await backToDesktop(page)
  }
  assert.deepEqual(errors, [])
  await page.close()
})

test('each button of the guide bar opens its page', async () => {
  for (const [guide, action, path] of GUIDE_LINKS) {
    const { page, errors } = await openDesktop({ guide })
    await followsTo(page, `[data-guide-action="${action}"]`, path)
    assert.deepEqual(errors, [], `${guide.guideKind} ${action}`)
    await page.close()
  }
})

test('a link to a page the menus do not give says the feature is not there yet and stays', async () => {
  const without = new Set(['/habit', '/learning', '/goal', '/support'])
  const menus = MENUS.filter((node) => !without.has(node.path))
  for (const [guide, selector] of [
    [{ guideKind: 'goal', guideTaskId: 'g-guide' }, '[data-portlet="todayhabit"] .today-card__link'],
    [{ guideKind: 'goal', guideTaskId: 'g-guide' }, '[data-portlet="todayreview"] .today-card__link'],
    [{ guideKind: 'goal', guideTaskId: 'g-guide' }, '[data-guide-action="open"]'],
  ]) {
    const { page } = await openDesktop({ guide, menus })
    await page.click(selector)
    await toastsOf(page).waitFor(NOT_THERE_YET)
    assert.equal(await hashPath(page), '/desktop/index')
    assert.equal(await page.locator('[data-page="404"]').count(), 0)
    await page.close()
  }
  const { page } = await openDesktop({ menus })
  await page.waitForSelector('[data-portlet="notice"] .notice-card__more')
  await page.click('[data-portlet="notice"] .notice-card__more')
  await toastsOf(page).waitFor(NOT_THERE_YET)
  assert.equal(await hashPath(page), '/desktop/index')
  await page.close()
})

test('the guide bar looks for the first record on the first return to its tab', async () => {
  const { page } = await openDesktop({ guide: { guideKind: 'task', guideTaskId: 't-guide', guideTaskName: '写周报' } })
  await page.waitForSelector('[data-guide-state="todo"]')
  await followsTo(page, '[data-guide-action="open"]', '/tool/tomatoClock')
  // The first log of the task is saved elsewhere; coming back to the desktop reports it.
  h.service.store.seed('/tasklog/taskLog/', [
    {
      id: 'first',
      ownerId: 'u-demo',
      taskId: 't-guide',
      startTime: '2026-12-14 08:00:00',
      endTime: '2026-12-14 08:25:00',
      progress: '列好提纲',
    },
  ])
  await backToDesktop(page)
  await page.waitForSelector('[data-guide-state="feedback"]')
  assert.equal((await page.textContent('.guide-bar__title')).trim(), '「写周报」已记录 25 分钟')
  await page.close()
})
