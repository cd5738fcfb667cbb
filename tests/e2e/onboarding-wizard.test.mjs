// The first run of a new account against the stand-in: two identities through the wizard, the
// skip, a first item the service refuses, and the first-run guide bar from invitation to
// achievement and closed for good.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { captureToasts, waitUntil } from '../lib/helpers.mjs'

const CLOCK = '2026-03-07 10:00:00'
const h = useHarness()
beforeEach(() => {
  h.service.reset()
})

let seq = 0
/** A fresh account (its own user id, nothing stored) with a signed-in page at "/desktop/index". */
async function newAccount() {
  seq += 1
  const account = `newbie${seq}`
  h.service.store.seed('/system/user/', [
    { id: `u-${account}`, account, name: '新用户', status: 'NORMAL', forceChangePasswordFlag: 'NO' },
  ])
  h.service.setOnboarding({ guide: true, completed: false }, `u-${account}`)
  const opened = await h.newPage({ signedIn: account, clock: CLOCK })
  await opened.page.setViewportSize({ width: 1366, height: 900 })
  const toasts = await captureToasts(opened.page)
  await opened.page.goto(`${h.service.url}/index.html#/desktop/index`)
  await opened.page.waitForSelector('[data-page="onboarding"]')
  return { ...opened, account, userId: `u-${account}`, toasts }
}

const layoutCodes = (userId) => JSON.parse(h.service.desktopLayoutOf(userId) || '[]').map((item) => item.config.code)
const switchesOff = (userId) =>
  Object.entries(h.service.featureSwitches({ id: userId }))
    .filter(([, on]) => !on)
    .map(([code]) => code)
const shownCards = (page) =>
  page.$$eval('[data-page="desktop"] [data-portlet]', (cards) => cards.map((c) => c.dataset.portlet))
const onboardingRecord = (page, account) =>
  page.evaluate(
    (key) => JSON.parse(localStorage.getItem('TAVIK_ONBOARDING_V1') || '{}').accounts?.[key] ?? null,
    account,
  )

test('the habit identity: its switches and cards, a refused first habit still reaches the desktop', async () => {
  const { page, userId, account, toasts } = await newAccount()
  await page.click('[data-identity="habit"]')
  await page.click('[data-action="next"]')
  await page.waitForSelector('[data-step="2"]')
  assert.equal((await page.textContent('h2')).trim(), '按「自律养成者」这样给你摆好')
  assert.match(await page.textContent('[data-row="disabled"]'), /6 项先收起：任务、番茄钟、复盘、学习、纪念日、目标/)
  assert.match(await page.textContent('[data-note="off"]'), /^\s*这次先不打开任务与番茄钟/)
  await page.click('[data-action="next"]')
  await page.waitForSelector('[data-step="3"]')
  // No "habit" template exists: the cards are laid out from the catalog.
  assert.deepEqual(layoutCodes(userId), ['todayhabit', 'logstatisticday', 'logstatisticweek', 'logstatisticweekdaily'])
  assert.deepEqual(
    switchesOff(userId),
    [
      'task',
      'task.calendar',
      'task.taskList',
      'task.attachment',
      'task.reminder',
      'task.subTask',
      'task.recurringTask',
      'task.longTermTask',
      'tomato',
      'review',
      'learning',
      'anniversary',
      'goal',
    ].filter((c) => !c.startsWith('task.')),
  )

  h.service.fault({
    method: 'POST',
    path: '/pro/habit/habit/',
    status: 400,
    body: { data: null, message: '习惯名称重复' },
    times: 1,
  })
  await page.fill('[data-step="3"] input', '早起')
  await page.click('[data-action="next"]')
  // the service's reason is what the user reads (the page's own text is for a failure without one)
  await toasts.waitFor('习惯名称重复', { type: 'error' })
  await page.waitForSelector('[data-page="desktop"] [data-portlet]')
  await waitUntil(async () => (await shownCards(page)).length === 4)
  assert.deepEqual(await shownCards(page), [
    'todayhabit',
    'logstatisticday',
    'logstatisticweek',
    'logstatisticweekdaily',
  ])
  const record = await onboardingRecord(page, account)
  assert.equal(record.identity, 'habit')
  assert.equal(record.guideTaskId, '')
  assert.equal(await page.$('[data-guide-state]'), null, 'no first item, no guide bar')
  assert.equal(h.service.requests('/pro/onboarding/complete').length, 1)
  await page.close()
})

test('the manager identity takes its template and leads from a first task to its first log', async () => {
  const { page, userId, account } = await newAccount()
  await page.click('[data-action="next"]')
  await page.waitForSelector('[data-step="2"]')
  await page.click('[data-action="next"]')
  await page.waitForSelector('[data-step="3"]')
  assert.deepEqual(layoutCodes(userId), ['todayfocus', 'logstatisticday', 'logstatisticweek', 'logstatisticmonth'])
  await page.click('text=写下今天最重要的三件事')
  assert.equal(await page.textContent('[data-action="next"]'), '创建并进入桌面')
  await page.click('[data-action="next"]')
  await page.waitForSelector('[data-guide-state="todo"]')
  assert.match(await page.textContent('.guide-bar__title'), /继续把「写下今天最重要的三件事」做完/)
  assert.equal((await page.textContent('[data-guide-action="open"]')).trim(), '开始 25 分钟专注')
  const task = h.service.records.type('/personaltask/task/').all({ id: userId })[0]
  assert.deepEqual(
    [task.name, task.status, task.startTime, task.endTime],
    ['写下今天最重要的三件事', 'IN_PROGRESS', '2026-03-07 00:00:00', '2026-03-08 00:00:00'],
  )

  // The first log appears: on the next showing the bar reports it.
  h.service.store.seed('/tasklog/taskLog/', [
    {
      id: 'first-log',
      ownerId: userId,
      taskId: task.id,
      startTime: '2026-03-07 09:00:00',
      endTime: '2026-03-07 09:25:00',
      progress: '列好清单',
    },
  ])
  await page.reload()
  await page.waitForSelector('[data-guide-state="feedback"]')
  assert.equal((await page.textContent('.guide-bar__title')).trim(), '「写下今天最重要的三件事」已记录 25 分钟')
  assert.match(await page.textContent('.guide-bar__desc'), /你写下的是「列好清单」——这就是今天的进展。/)

  await page.click('[data-guide-action="close"]')
  await page.waitForSelector('[data-guide-state]', { state: 'detached' })
  assert.equal((await onboardingRecord(page, account)).guideClosedStage, 'feedback')
  await page.reload()
  await page.waitForSelector('[data-page="desktop"] [data-portlet]')
  assert.equal(await page.$('[data-guide-state]'), null, 'a closed bar stays closed')
  await page.close()
})

test("the growth identity's first goal is made from the service's defaults and the guide bar invites to its first step", async () => {
  const { page, userId, account } = await newAccount()
  await page.click('[data-identity="growth"]')
  await page.click('[data-action="next"]')
  await page.waitForSelector('[data-step="2"]')
  await page.click('[data-action="next"]')
  await page.waitForSelector('[data-step="3"]')
  await page.click('text=读完 4 本书')
  await page.click('[data-action="next"]')
  await page.waitForSelector('[data-guide-state="todo"]')
  assert.equal((await page.textContent('.guide-bar__title')).trim(), '把目标拆成三步，先走第一步')
  const goal = h.service.records.type('/goal/goal/').all({ id: userId })[0]
  assert.deepEqual(
    [goal.name, goal.status, goal.startTime, goal.endTime],
    ['读完 4 本书', 'IN_PROGRESS', '2026-03-07 00:00:00', '2026-03-31 00:00:00'],
  )
  const record = await onboardingRecord(page, account)
  assert.deepEqual([record.guideKind, record.guideTaskId], ['goal', goal.id])
  await page.close()
})

test('skipping turns every switch on, takes the default template and is reported as skipped', async () => {
  const { page, userId, account } = await newAccount()
  let body = null
  page.on('request', (r) => {
    if (r.url().endsWith('/pro/onboarding/complete')) body = r.postDataJSON()
  })
  await page.click('[data-action="skip-wizard"]')
  await page.waitForSelector('[data-page="desktop"] [data-portlet]')
  assert.deepEqual(switchesOff(userId), [])
  assert.deepEqual(layoutCodes(userId), [
    'todayfocus',
    'todayhabit',
    'todayreview',
    'logstatisticday',
    'logstatisticweek',
  ])
  await waitUntil(() => body)
  assert.deepEqual(body, { identity: '', skipped: true })
  assert.equal((await onboardingRecord(page, account)).skipped, true)
  await page.close()
})

test('choosing another identity after "全部打开" brings its own configuration back', async () => {
  const { page } = await newAccount()
  await page.click('[data-identity="growth"]')
  await page.click('[data-action="next"]')
  await page.waitForSelector('[data-step="2"]')
  assert.match(await page.textContent('[data-row="disabled"]'), /3 项先收起：番茄钟、习惯、学习/)
  await page.click('[data-action="all-on"]')
  assert.match(await page.textContent('[data-row="disabled"]'), /不收起任何功能/)
  assert.equal((await page.textContent('[data-row="template"]')).trim(), '默认模板（功能全部打开）')
  await page.click('[data-action="back"]')
  await page.click('[data-identity="learning"]')
  await page.click('[data-action="next"]')
  await page.waitForSelector('[data-step="2"]')
  assert.match(await page.textContent('[data-row="disabled"]'), /5 项先收起/)
  await page.close()
})
