// The Pomodoro page in the built application with the fake shell and the page's clock: a whole
// phase with its notice and tray reports, the tray's actions with their confirmations, the shared
// running-timer record, the stored settings and the start-time correction.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { captureToasts, grantedNotifications, toastsOf, waitUntil } from '../lib/helpers.mjs'

const T0 = new Date('2026-12-14T10:00:00+08:00').getTime()
const MIN = 60000

const h = useHarness()
beforeEach(() => {
  h.service.reset()
  // The service's clock runs from the same moment as the page's, so saved logs fall on "today".
  h.service.clock.set(new Date(T0), { running: true })
})

/* global window, document, localStorage, sessionStorage */
// Each tab starts with the given local storage (the browser profile is shared by the tests).
function seedTab(storage) {
  if (!sessionStorage.getItem('__pomoSeeded')) {
    sessionStorage.setItem('__pomoSeeded', '1')
    for (const key of ['tomatoClockSettings', 'active_timer_state', 'task_behavior_metrics'])
      localStorage.removeItem(key)
    for (const [key, value] of Object.entries(storage)) localStorage.setItem(key, value)
  }
}

async function openPomodoro({
  storage = {},
  hash = '#/tool/tomatoClock',
  shell = {},
  time = T0,
  ready = '[data-test="clock"]',
} = {}) {
  const opened = await h.newPage({ signedIn: true, shell: { label: 'main', ...shell } })
  const { page } = opened
  const errors = []
  page.on('pageerror', (error) => errors.push(error.message))
  await page.addInitScript(seedTab, storage)
  await captureToasts(page)
  await page.clock.install({ time })
  await page.setViewportSize({ width: 1366, height: 860 })
  await page.goto(`${h.service.url}/index.html${hash}`)
  await page.waitForSelector(ready)
  return { ...opened, errors }
}

const clock = (page) => page.textContent('[data-test="clock"]').then((t) => t.trim())
const reports = async (shell) => (await shell.calls('update_tray_state')).map((call) => call.args.state)
const lastReport = async (shell) => (await reports(shell)).at(-1)
const record = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('active_timer_state')))
const toasts = (page) => toastsOf(page).all()

async function waitForReport(page, shell, predicate, what) {
  for (let i = 0; i < 100; i += 1) {
    const found = (await reports(shell)).find(predicate)
    if (found) return found
    await page.clock.runFor(100)
  }
  throw new Error(`no tray report ${what}`)
}

async function messageBox(page, text) {
  const box = page.locator('.el-message-box').filter({ hasText: text })
  await box.waitFor({ state: 'visible' })
  return box
}

async function answerBox(page, text, button) {
  const box = await messageBox(page, text)
  await box.locator('.el-message-box__btns button', { hasText: button }).click()
  await box.waitFor({ state: 'hidden' })
}

test('a whole work phase counts down, reports to the tray with growing numbers and ends with one notice', async () => {
  const { page, shell, errors } = await openPomodoro({
    storage: { tomatoClockSettings: '{"workMinutes":2,"breakMinutes":1}' },
  })
  assert.equal(await clock(page), '02:00')
  const idle = await waitForReport(page, shell, (s) => s.status === 'idle', 'idle')
  assert.deepEqual(idle.items, {
    start: { enabled: true, label: '启动' },
    reset: { enabled: true, label: '重置' },
    toggle: { enabled: true, label: '切换休息' },
    end: { enabled: false, label: '结束' },
  })

  await page.click('[data-test="start"]')
  const running = await waitForReport(page, shell, (s) => s.status === 'running', 'running')
  assert.equal(running.mode, 'work')
  assert.equal(running.endsAtMs - running.startedAtMs, 2 * MIN)
  assert.deepEqual(running.items, {
    start: { enabled: false, label: '启动' },
    reset: { enabled: true, label: '重置' },
    toggle: { enabled: false, label: '切换休息' },
    end: { enabled: true, label: '结束' },
  })
  assert.equal((await record(page)).kind, 'tomato')

  await page.clock.runFor(61000)
  // (the installed clock also moves with real time, so allow for a slow machine)
  assert.match(await clock(page), /^00:5\d$/)
  assert.deepEqual(await shell.calls('create_tomato_notification'), [])
  await page.clock.runFor(60000)
  await page.waitForFunction(() => window.__orvelaFake.calls.some((c) => c.command === 'create_tomato_notification'))
  await page.clock.runFor(5000)
  assert.deepEqual(await shell.calls('create_tomato_notification'), [
    {
      command: 'create_tomato_notification',
      args: { title: '工作时间结束', body: '点击"结束"按钮完成当前阶段', notificationType: 'tomato-work' },
    },
  ])
  // Completed: the clock counts up from the phase length, and the tray knows.
  assert.match(await clock(page), /^02:0[5-9]$/)
  assert.equal((await page.textContent('[data-test="status"]')).trim(), '工作已完成')
  const completed = await waitForReport(page, shell, (s) => s.status === 'completed', 'completed')
  assert.deepEqual([completed.items.start.enabled, completed.items.end.enabled], [false, true])

  const seqs = (await reports(shell)).map((s) => s.seq)
  assert.ok(
    seqs.every((seq, i) => i === 0 || seq > seqs[i - 1]),
    `growing numbers: ${seqs}`,
  )
  assert.ok(seqs[0] >= T0, 'numbers start from the clock, so a reload keeps them growing')
  await page.screenshot({ path: 'build/artifacts/pomodoro-completed.png' }).catch(() => {})
  assert.deepEqual(errors, [])
  await page.close()
})

test('tray actions reach the page: toggle, start, end with and without confirmation, reset after asking', async () => {
  const { page, shell, errors } = await openPomodoro()
  await waitForReport(page, shell, (s) => s.status === 'idle', 'idle')

  await shell.emit('tray-action', 'toggle')
  const rest = await waitForReport(page, shell, (s) => s.mode === 'rest', 'rest')
  assert.deepEqual(rest.items.toggle, { enabled: true, label: '切换工作' })
  assert.equal(await clock(page), '05:00')

  await shell.emit('tray-action', 'start')
  await waitForReport(page, shell, (s) => s.mode === 'rest' && s.status === 'running', 'rest running')
  // Ending a rest phase needs no confirmation and comes back to work, idle, without a log.
  await shell.emit('tray-action', 'end')
  await waitForReport(
    page,
    shell,
    (s, i, all) => i > 0 && s.mode === 'work' && s.status === 'idle' && all[i - 1].mode === 'rest',
    'work idle',
  )
  assert.equal(await clock(page), '25:00')

  await shell.emit('tray-action', 'start')
  await waitForReport(page, shell, (s) => s.mode === 'work' && s.status === 'running', 'work running')
  // Ending a running work phase brings the main window forward and asks; "取消" keeps it running.
  const before = (await shell.calls('activate_main_window_and_navigate')).length
  await shell.emit('tray-action', 'end')
  await answerBox(page, '确定要结束当前番茄钟吗？', '取消')
  await toastsOf(page).waitFor('已取消结束操作')
  assert.equal((await shell.calls('activate_main_window_and_navigate')).length, before + 1)
  assert.deepEqual((await shell.calls('activate_main_window_and_navigate')).at(-1).args, { route: '/tool/tomatoClock' })
  assert.equal((await lastReport(shell)).status, 'running')

  // Reset while running asks; "取消" keeps the phase, "确定" resets and removes the record.
  await shell.emit('tray-action', 'reset')
  await answerBox(page, '番茄钟正在运行，确定要重置吗？', '取消')
  assert.equal((await lastReport(shell)).status, 'running')
  assert.equal((await record(page)).kind, 'tomato')
  await shell.emit('tray-action', 'reset')
  await answerBox(page, '番茄钟正在运行，确定要重置吗？', '确定')
  await waitForReport(
    page,
    shell,
    (s, i, all) => i > 0 && s.status === 'idle' && all[i - 1].status === 'running',
    'idle again',
  )
  assert.equal(await record(page), null)
  assert.deepEqual(errors, [])
  await page.close()
})

test('"autostart=1" starts one phase of the stored length and is dropped, so a reload starts none', async () => {
  const { page, shell } = await openPomodoro({
    storage: { tomatoClockSettings: '{"workMinutes":45,"theme":"kept"}' },
    hash: '#/tool/tomatoClock?autostart=1',
  })
  const running = await waitForReport(page, shell, (s) => s.status === 'running', 'running')
  assert.equal(running.endsAtMs - running.startedAtMs, 45 * MIN)
  await page.waitForFunction(() => window.location.hash === '#/tool/tomatoClock')
  // Dropping the query leaves the running page in place.
  await page.clock.runFor(2000)
  assert.equal((await lastReport(shell)).status, 'running')
  assert.match(await clock(page), /^44:5\d$/)
  // The missing break length reads as 1 minute; other keys survive the write-back.
  assert.deepEqual(await page.evaluate(() => JSON.parse(localStorage.getItem('tomatoClockSettings'))), {
    workMinutes: 45,
    theme: 'kept',
    breakMinutes: 1,
  })

  await page.reload()
  await page.waitForSelector('[data-test="clock"]')
  await page.clock.runFor(3000)
  assert.equal(await clock(page), '45:00')
  assert.equal((await lastReport(shell)).status, 'idle')

  // The shell navigating the open page to the quick-start address starts it again.
  await shell.emit('navigate-to', '/tool/tomatoClock?autostart=1')
  await page.waitForFunction(() => window.location.hash === '#/tool/tomatoClock')
  await page.clock.runFor(1000)
  assert.equal((await lastReport(shell)).status, 'running')
  await page.close()
})

test("one Pomodoro page: a quick-started phase is what the menu, the tab and a task's button reach; the tab starts nothing", async () => {
  h.service.store.seed('/personaltask/task/', [
    { id: 't-write', name: '写周报', status: 'IN_PROGRESS' },
    { id: 't-read', name: '读论文', status: 'IN_PROGRESS' },
  ])
  const { page, shell, errors } = await openPomodoro({
    hash: '#/desktop/index',
    ready: '[data-tab-path="/desktop/index"]',
  })
  const started = () => page.locator('[data-page="tomatoClock"]:visible [data-test="start"]').isDisabled()
  // The tray's quick start with no Pomodoro page open.
  await shell.emit('navigate-to', '/tool/tomatoClock?autostart=1')
  await waitForReport(page, shell, (s) => s.status === 'running', 'running')
  await page.waitForFunction(() => window.location.hash === '#/tool/tomatoClock')
  const runningSince = (await lastReport(shell)).startedAtMs

  // Away to the desktop, back through the menu: the running phase, not a second idle page.
  await page.click('[data-tab-path="/desktop/index"]')
  await page.waitForFunction(() => window.location.hash === '#/desktop/index')
  // The menu opened "专注" when the page was shown; opening it takes a timed transition.
  if (!(await page.locator('[data-menu-path="/tool/tomatoClock"]').isVisible())) {
    await page.click('[data-menu-path="/tool"] > .el-sub-menu__title')
    await page.clock.runFor(1000)
  }
  await page.click('[data-menu-path="/tool/tomatoClock"]')
  await page.waitForFunction(() => window.location.hash === '#/tool/tomatoClock')
  await page.clock.runFor(2000)
  assert.equal(await page.locator('[data-page="tomatoClock"]').count(), 1, 'one Pomodoro page')
  assert.equal(await started(), true)
  assert.match(await clock(page), /^24:5\d$/)
  assert.equal((await lastReport(shell)).startedAtMs, runningSince, 'the tray still follows the same phase')

  // A task's "番茄钟" button while the phase runs keeps the phase and its (empty) task.
  await page.click('[data-tab-path="/desktop/index"]')
  await page.evaluate(() => {
    window.location.hash = '#/tool/tomatoClock?taskId=t-write'
  })
  await toastsOf(page).waitFor('番茄钟进行中，结束当前阶段后再为该任务专注')
  assert.equal((await lastReport(shell)).startedAtMs, runningSince)
  assert.equal(await page.locator('[data-page="tomatoClock"]').count(), 1)

  // Ended from the tray: the add-log form opens on that page.
  await shell.emit('tray-action', 'end')
  await answerBox(page, '确定要结束当前番茄钟吗？', '确定')
  await page.locator('.task-log-form--add').waitFor({ state: 'visible' })
  await page.locator('.el-dialog:visible .el-dialog__headerbtn').first().click()
  await page.locator('.task-log-form--add').waitFor({ state: 'hidden' })
  await shell.emit('tray-action', 'reset')
  await answerBox(page, '番茄钟正在运行，确定要重置吗？', '确定')
  await waitForReport(
    page,
    shell,
    (s, i, all) => i > 0 && s.status === 'idle' && all[i - 1].status === 'running',
    'idle',
  )

  // Idle now: a task's button links its task; going back through the tab starts nothing.
  await page.click('[data-tab-path="/desktop/index"]')
  await page.evaluate(() => {
    window.location.hash = '#/tool/tomatoClock?taskId=t-read'
  })
  await waitUntil(() => h.service.requests('/pro/personaltask/task/t-read').length > 0, {
    message: 'waiting for the linked task to load',
  })
  await page.click('[data-tab-path="/desktop/index"]')
  await page.click('[data-tab-path="/tool/tomatoClock"]')
  await page.waitForFunction(() => window.location.hash.startsWith('#/tool/tomatoClock'))
  await page.clock.runFor(2000)
  assert.equal(await started(), false, 'the tab starts nothing')
  assert.equal((await lastReport(shell)).status, 'idle')
  assert.equal(await page.locator('[data-page="tomatoClock"]').count(), 1)
  assert.deepEqual(errors, [])
  await page.close()
})

test('a start while the free timer runs asks first; the take-over hands its segment over', async () => {
  const timer = JSON.stringify({
    kind: 'timer',
    startTime: T0 - 12 * MIN,
    updatedAt: T0 - MIN,
    taskId: '',
    category: '',
    progress: '读文档',
  })
  const { page, shell } = await openPomodoro({ storage: { active_timer_state: timer } })
  await page.click('[data-test="start"]')
  await answerBox(page, '日志页已有一段自由计时正在进行。', '取消新计时')
  assert.equal(await page.evaluate(() => localStorage.getItem('active_timer_state')), timer)
  assert.equal(await clock(page), '25:00')

  await page.click('[data-test="start"]')
  const box = await messageBox(page, '日志页已有一段自由计时正在进行。')
  assert.equal((await box.locator('.el-message-box__title').textContent()).trim(), '日志页有一段自由计时')
  await box.locator('button', { hasText: '结束上一个并开始' }).click()
  await waitForReport(page, shell, (s) => s.status === 'running', 'running')
  const now = await page.evaluate(() => Date.now())
  const minutes = Math.round((now - (T0 - 12 * MIN)) / MIN)
  await toastsOf(page).waitFor(`上一段 ${minutes} 分钟未记录，可补录`)
  assert.equal((await record(page)).kind, 'tomato')
  const metrics = await page.evaluate(() => JSON.parse(localStorage.getItem('task_behavior_metrics')))
  assert.deepEqual(
    metrics.map((m) => [m.event, m.payload]),
    [['timer_handover', { source: 'tomato' }]],
  )
  await page.close()
})

test('the free timer taking over a running phase resets the page within a second, without a word', async () => {
  const { page, shell } = await openPomodoro()
  await page.click('[data-test="start"]')
  await waitForReport(page, shell, (s) => s.status === 'running', 'running')
  await page.clock.runFor(5000)
  const toastsBefore = (await toasts(page)).length
  await page.evaluate(
    (t) => {
      localStorage.setItem('active_timer_state', JSON.stringify({ kind: 'timer', startTime: t, updatedAt: t }))
    },
    await page.evaluate(() => Date.now()),
  )
  await page.clock.runFor(1000)
  assert.equal((await lastReport(shell)).status, 'idle')
  assert.equal(await clock(page), '25:00')
  assert.equal((await record(page)).kind, 'timer', 'the free timer keeps its record')
  assert.equal((await toasts(page)).length, toastsBefore)
  await page.close()
})

test('the running phase keeps its record fresh and its fields written through', async () => {
  const { page, shell } = await openPomodoro()
  await page.click('[data-test="start"]')
  await waitForReport(page, shell, (s) => s.status === 'running', 'running')
  const started = await record(page)
  await page.fill('textarea[placeholder="记录本次番茄钟的工作进展..."]', '写完第一节')
  await page.clock.runFor(200)
  const written = await record(page)
  assert.equal(written.progress, '写完第一节')
  await page.clock.runFor(31000)
  const touched = await record(page)
  assert.ok(touched.updatedAt > written.updatedAt, 'the heartbeat refreshed the record')
  assert.equal(touched.startTime, started.startTime)
  await page.close()
})

test('a start-time correction completes the phase silently, then runs it again, and refuses the future', async () => {
  const { page, shell } = await openPomodoro()
  await page.click('[data-test="start"]')
  await waitForReport(page, shell, (s) => s.status === 'running', 'running')
  const setStart = async (text) => {
    const input = page.locator('input[placeholder="选择开始时间"]')
    await input.fill(text)
    await input.press('Enter')
    await page.click('[data-test="clock"]')
    await page.clock.runFor(300)
  }
  const at = (ms) => new Date(ms + 8 * 3600000).toISOString().replace('T', ' ').slice(0, 19) // local time of Asia/Shanghai
  const now = Math.floor((await page.evaluate(() => Date.now())) / 1000) * 1000

  await setStart(at(now - 30 * MIN))
  assert.equal((await page.textContent('[data-test="status"]')).trim(), '工作已完成')
  await page.clock.runFor(1000)
  assert.deepEqual(await shell.calls('create_tomato_notification'), [], 'no notice for a correction into the past')
  assert.equal((await record(page)).startTime, now - 30 * MIN)

  await setStart(at(now - 10 * MIN))
  assert.equal((await page.textContent('[data-test="status"]')).trim(), '专注工作')
  const left = await clock(page)
  assert.match(left, /^1[45]:\d\d$/)
  await setStart(at(now + 10 * MIN))
  await toastsOf(page).waitFor('开始时间不能晚于当前')
  assert.equal((await record(page)).startTime, now - 10 * MIN)

  await page.clock.runFor(15 * MIN)
  await page.waitForFunction(() => window.__orvelaFake.calls.some((c) => c.command === 'create_tomato_notification'))
  assert.equal((await shell.calls('create_tomato_notification')).length, 1)
  await page.close()
})

test('a refused notice window falls back to the console and a permitted web notification', async () => {
  const { page } = await openPomodoro({
    storage: { tomatoClockSettings: '{"workMinutes":1,"breakMinutes":1}' },
    shell: { failures: { create_tomato_notification: 'window failed' } },
  })
  await page.evaluate(grantedNotifications)
  const logged = []
  page.on('console', (m) => logged.push(m.text()))
  await page.click('[data-test="start"]')
  await page.clock.runFor(61000)
  await page.waitForFunction(() => window.__shown.length === 1)
  assert.deepEqual(await page.evaluate(() => window.__shown), [
    { title: '工作时间结束', body: '点击"结束"按钮完成当前阶段' },
  ])
  assert.ok(
    logged.some((line) => line.startsWith('创建番茄钟通知窗口失败:')),
    logged.join('\n'),
  )
  await page.close()
})

test('ending a work phase opens the add form prefilled; saving logs it and leaves the page idle in rest', async () => {
  h.service.store.seed('/personaltask/task/', [
    { id: 'task-1', name: '写周报', category: 'cat-1', status: 'IN_PROGRESS', ownerId: 'u-demo' },
  ])
  h.service.store.seed('/mconfig/taskCategory/', [{ id: 'cat-1', name: '工作', ownerId: 'u-demo' }])
  const { page, shell, errors } = await openPomodoro({
    storage: { tomatoClockSettings: '{"workMinutes":1,"breakMinutes":1}' },
    hash: '#/tool/tomatoClock?taskId=task-1',
  })
  await page.fill('textarea[placeholder="记录本次番茄钟的工作进展..."]', '初稿完成')
  await page.click('[data-test="start"]')
  const running = await waitForReport(page, shell, (s) => s.status === 'running', 'running')
  await page.clock.runFor(61000)
  await page.waitForFunction(() => window.__orvelaFake.calls.some((c) => c.command === 'create_tomato_notification'))

  // Completed: "结束" opens the form at once (no question), and the tray shows the form is open.
  await page.click('[data-test="end"]')
  const form = page.locator('.task-log-form--add')
  await form.waitFor({ state: 'visible' })
  const submitting = await waitForReport(page, shell, (s) => s.submitting, 'submitting')
  assert.deepEqual(
    [submitting.status, submitting.items.end.enabled, submitting.items.reset.enabled],
    ['completed', false, true],
  )
  const startText = await form.locator('.task-log-form__start input').inputValue()
  const endText = await form.locator('.task-log-form__end input').inputValue()
  const local = (ms) => new Date(ms + 8 * 3600000).toISOString().replace('T', ' ').slice(0, 19)
  assert.equal(startText, local(Math.floor(running.startedAtMs / 1000) * 1000))
  assert.ok(endText > startText, `${startText} .. ${endText}`)
  assert.equal(await form.locator('textarea').first().inputValue(), '初稿完成')
  assert.equal(await page.isDisabled('[data-test="end"]'), true)
  await page.screenshot({ path: 'build/artifacts/pomodoro-log-form.png' }).catch(() => {})

  await form.locator('.task-log-form__save').click()
  await form.waitFor({ state: 'hidden' })
  await toastsOf(page).waitFor('已记录专注 1 分钟，任务工时已更新')
  const saved = h.service.calls('POST', '/pro/tasklog/taskLog/*')
  assert.equal(saved.length, 1)
  assert.deepEqual(
    [
      saved[0].body.sourceType,
      saved[0].body.taskId,
      saved[0].body.category,
      saved[0].body.startTime,
      saved[0].body.progress,
    ],
    ['tomato', 'task-1', 'cat-1', startText, '初稿完成'],
  )
  // Idle in rest, the record gone, the log counted in today's focus.
  const rest = await waitForReport(page, shell, (s) => s.mode === 'rest' && s.status === 'idle', 'rest idle')
  assert.equal(rest.submitting, false)
  assert.equal(await clock(page), '01:00')
  assert.equal(await record(page), null)
  const metrics = await page.evaluate(() => JSON.parse(localStorage.getItem('task_behavior_metrics')))
  assert.deepEqual(
    metrics.map((m) => [m.event, m.payload]),
    [['log_created', { source: 'tomato' }]],
  )
  await page.waitForFunction(() => document.querySelector('[data-test="today"]')?.textContent.trim() !== '0分钟')
  assert.match(await page.textContent('[data-test="stats"]'), /写周报/)
  await page.clock.runFor(2000)
  await page.screenshot({ path: 'build/artifacts/pomodoro-log-saved.png' }).catch(() => {})
  assert.deepEqual(errors, [])
  await page.close()
})

test('closing the form without saving keeps the phase, which can be ended again', async () => {
  const { page, shell } = await openPomodoro()
  await page.click('[data-test="start"]')
  await waitForReport(page, shell, (s) => s.status === 'running', 'running')
  await page.click('[data-test="end"]')
  await answerBox(page, '确定要结束当前番茄钟吗？', '确定')
  const form = page.locator('.task-log-form--add')
  await form.waitFor({ state: 'visible' })
  await form.locator('.task-log-form__cancel').click()
  await form.waitFor({ state: 'hidden' })
  const back = await waitForReport(
    page,
    shell,
    (s, i, all) => i > 0 && !s.submitting && all[i - 1].submitting,
    'form closed',
  )
  assert.equal(back.status, 'running')
  assert.equal(await page.isDisabled('[data-test="end"]'), false)
  assert.equal(h.service.calls('POST', '/pro/tasklog/taskLog/*').length, 0)
  await page.close()
})

test('each length slider sets its own phase: the idle clock follows the mode it times, and both are stored', async () => {
  const { page, errors } = await openPomodoro()
  const slider = (id) => page.locator(`[data-test="${id}"] .el-slider__button-wrapper`)
  assert.deepEqual(
    await page
      .locator('.tomato-form .el-form-item__label')
      .allTextContents()
      .then((l) => l.filter((t) => t.endsWith('时长'))),
    ['工作时长', '休息时长'],
  )
  await slider('work-minutes').focus()
  await page.keyboard.press('ArrowRight')
  await page.waitForFunction(() => document.querySelector('[data-test="clock"]').textContent.trim() === '26:00')
  await slider('break-minutes').focus()
  await page.keyboard.press('ArrowLeft')
  assert.equal(await clock(page), '26:00', 'the break length leaves the work clock alone')
  await page.click('[data-test="toggle"]')
  await page.waitForFunction(() => document.querySelector('[data-test="clock"]').textContent.trim() === '04:00')
  assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem('tomatoClockSettings'))), {
    workMinutes: 26,
    breakMinutes: 4,
  })
  assert.deepEqual(errors, [])
  await page.close()
})
