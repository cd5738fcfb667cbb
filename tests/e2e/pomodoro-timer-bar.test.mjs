// The free timer bar of the log calendar and the Pomodoro page share one running timer: two tabs
// of one browser profile, as two pages of the main window would. A bar whose record another page
// took over never saves that segment again; a bar that still owns its record saves it once.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { captureToasts, toastsOf } from '../lib/helpers.mjs'

const h = useHarness()
beforeEach(() => {
  h.service.reset()
})

/* global localStorage, sessionStorage */
// Each tab starts without a running timer (the browser profile is shared by the tests).
function clearTimerOnce() {
  if (!sessionStorage.getItem('__barSeeded')) {
    sessionStorage.setItem('__barSeeded', '1')
    for (const key of ['active_timer_state', 'task_behavior_metrics', 'tomatoClockSettings'])
      localStorage.removeItem(key)
  }
}

async function open(hash, { seed = true } = {}) {
  const { page } = await h.newPage({ signedIn: true })
  const errors = []
  page.on('pageerror', (error) => errors.push(error.message))
  // Without `seed` the tab keeps what the browser profile holds (the other tab's running timer).
  if (seed) await page.addInitScript(clearTimerOnce)
  await captureToasts(page)
  await page.setViewportSize({ width: 1366, height: 860 })
  await page.goto(`${h.service.url}/index.html${hash}`)
  return { page, errors }
}

const record = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('active_timer_state')))
const posts = () => h.service.calls('POST', '/pro/tasklog/taskLog/*')

async function answerBox(page, text, button) {
  const box = page.locator('.el-message-box').filter({ hasText: text })
  await box.waitFor({ state: 'visible' })
  await box.locator('.el-message-box__btns button', { hasText: button }).click()
  await box.waitFor({ state: 'hidden' })
}

async function startBar(page) {
  await page.locator('.log-calendar__timer').click()
  await page.locator('[data-test="quick-timer-bar"]').waitFor({ state: 'visible' })
}

test('a bar whose timer the Pomodoro page took over in another tab saves nothing at its finish', async () => {
  const calendar = await open('#/assistive/logList')
  await startBar(calendar.page)
  await calendar.page.fill('.quick-timer-bar textarea', '整理需求')
  await calendar.page.waitForFunction(
    () => JSON.parse(localStorage.getItem('active_timer_state'))?.progress === '整理需求',
  )
  const barRecord = await record(calendar.page)
  assert.equal(barRecord.kind, 'timer')

  // The Pomodoro page in another tab asks, takes over and hands the segment to its add form.
  const pomodoro = await open('#/tool/tomatoClock', { seed: false })
  await pomodoro.page.waitForSelector('[data-test="clock"]')
  await pomodoro.page.click('[data-test="start"]')
  await answerBox(pomodoro.page, '日志页已有一段自由计时正在进行。', '结束上一个并开始')
  const form = pomodoro.page.locator('.task-log-form--add')
  await form.waitFor({ state: 'visible' })
  assert.equal(await form.locator('textarea').first().inputValue(), '整理需求')
  assert.equal((await record(pomodoro.page)).kind, 'tomato')

  // Back in the first tab the bar still shows its segment; finishing it saves nothing.
  await calendar.page.bringToFront()
  await calendar.page.click('[data-test="timer-finish"]')
  await answerBox(calendar.page, '结束后将按真实起止时间生成一条时间日志', '确认结束')
  await toastsOf(calendar.page).waitFor('这段计时已在其他页面结束或被接管，此处不再重复记录')
  await calendar.page.locator('[data-test="quick-timer-bar"]').waitFor({ state: 'hidden' })
  assert.equal(posts().length, 0)
  assert.equal((await record(calendar.page)).kind, 'tomato', "the Pomodoro's record stays")

  // The Pomodoro page's form saves the handed-over segment once, as a manual log.
  await form.locator('.task-log-form__save').click()
  await form.waitFor({ state: 'hidden' })
  assert.equal(posts().length, 1)
  assert.equal(posts()[0].body.sourceType, 'manual')
  assert.equal(posts()[0].body.progress, '整理需求')
  assert.deepEqual(calendar.errors, [])
  await pomodoro.page.close()
  await calendar.page.close()
})

test('a bar that still owns its timer saves one log with the real times and removes the record', async () => {
  const calendar = await open('#/assistive/logList')
  await startBar(calendar.page)
  const started = await record(calendar.page)
  await calendar.page.click('[data-test="timer-finish"]')
  await answerBox(calendar.page, '结束后将按真实起止时间生成一条时间日志', '确认结束')
  await calendar.page.locator('[data-test="quick-timer-bar"]').waitFor({ state: 'hidden' })
  assert.equal(posts().length, 1)
  assert.equal(posts()[0].body.sourceType, 'timer')
  const local = (ms) => new Date(ms + 8 * 3600000).toISOString().replace('T', ' ').slice(0, 19)
  assert.equal(posts()[0].body.startTime, local(started.startTime))
  assert.equal(await record(calendar.page), null)
  const metrics = await calendar.page.evaluate(() => JSON.parse(localStorage.getItem('task_behavior_metrics')))
  assert.deepEqual(
    metrics.map((m) => m.event),
    ['timer_start', 'timer_end', 'log_created'],
  )
  await calendar.page.close()
})
