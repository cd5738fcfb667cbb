// The road of one Pomodoro through the real program and the real page: the tray's "番茄钟" menu
// (trayer as the XEmbed host, driven with xdotool) starts, resets, switches and ends the
// Pomodoro page in the main window; a running work phase puts the blue badge on the tray icon;
// a phase's end opens the pop-up at the bottom right and "结束" leaves the add-log form waiting.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { launch, waitUntil, windowsTitled, signInAndReload } from '../lib/desktop.mjs'
import {
  BADGE_BLUE,
  WHITE,
  countColour,
  iconArea,
  menuWindowCount,
  openTrayMenu,
  pressKeys,
  screen,
  startTrayHost,
  trayIconGeometry,
} from '../lib/tray-host.mjs'
import { useService } from '../lib/suite.mjs'

process.env.TZ = 'Asia/Shanghai'

const POPUP_TITLE = 'Orvela提醒'

const service = useService()

// The "番茄钟" submenu is the second entry of the tray menu; inside it the keyboard moves over the
// enabled items only, so the way to an item depends on which items the page enabled.
const ITEMS = ['启动', '重置', '切换', '结束']
async function pickTomatoItem(app, tray, item, enabled) {
  const reachable = ITEMS.filter((name) => enabled[name])
  const steps = reachable.indexOf(item)
  if (steps < 0) throw new Error(`${item} is not enabled`)
  const pid = app.appPid
  // Keys go to the menu only once it is on screen: wait for it, then for the submenu.
  await openTrayMenu(tray, pid)
  await pressKeys(['Down', 'Down', 'Right'])
  await waitUntil(async () => (await menuWindowCount(pid)) === 2, { message: 'waiting for the 番茄钟 submenu' })
  await pressKeys([...Array(steps).fill('Down'), 'Return'])
}
const IDLE = { 启动: true, 重置: true, 切换: true, 结束: false }
const BUSY = { 启动: false, 重置: true, 切换: false, 结束: true }

test('the tray menu drives the Pomodoro page; a phase shows its badge, ends in a pop-up and the add form', async (t) => {
  const tray = startTrayHost()
  const configHome = fs.mkdtempSync(path.join(os.tmpdir(), 'orvela-config-'))
  const app = await launch({
    env: { ORVELA_SERVICE_URL: service.url, NO_AT_BRIDGE: '1', GDK_BACKEND: 'x11', XDG_CONFIG_HOME: configHome },
  })
  t.after(async () => {
    await app.stop()
    await tray.stop()
    fs.rmSync(configHome, { recursive: true, force: true })
  })
  const { session } = app
  const page = (script, args) => session.execute(script, args)
  const pageState = () =>
    page(`return {
      hash: location.hash,
      clock: document.querySelector('[data-test="clock"]')?.textContent.trim() ?? null,
      mode: document.querySelector('[data-test="mode-badge"]')?.textContent.trim() ?? null,
      status: document.querySelector('[data-test="status"]')?.textContent.trim() ?? null,
      running: !!document.querySelector('[data-test="start"]')?.disabled,
    }`)

  // Signed in as the demo account, on the desktop page (no Pomodoro page open).
  await waitUntil(() => page('return document.getElementById("app")?.childElementCount > 0'), {
    message: 'waiting for the page to mount',
  })
  const user = service.signIn('demo')
  await signInAndReload(session, user, { hash: '#/desktop/index' })
  await waitUntil(() => page('return !!document.querySelector(".v-layout-content, #app .el-menu")'), {
    message: 'waiting for the signed-in frame',
    timeout: 30000,
  })

  const icon = iconArea(await waitUntil(() => trayIconGeometry(tray), { message: 'waiting for the tray icon' }))
  const badgeBlue = async () => countColour(await screen(), BADGE_BLUE, icon)
  assert.ok((await badgeBlue()) < 50, 'no badge while idle')

  // "启动" with no Pomodoro page open: the main window opens the page, which starts a 25-minute phase.
  await pickTomatoItem(app, tray, '启动', IDLE)
  await waitUntil(async () => (await pageState()).running, {
    message: 'waiting for the phase to start',
    timeout: 30000,
  })
  assert.equal((await pageState()).hash, '#/tool/tomatoClock', 'the quick-start query is dropped after use')
  const badge = await waitUntil(
    async () => {
      const s = await screen()
      return countColour(s, BADGE_BLUE, icon) > 300 ? s : null
    },
    { message: 'waiting for the blue badge', timeout: 20000 },
  )
  assert.ok(countColour(badge, WHITE, icon) > 60, 'white digits on the badge')
  await session.screenshot('desktop-pomodoro-badge')

  // Away to the desktop and back through the menu "专注 → 番茄钟": the running phase is there (one
  // Pomodoro page), not a second idle page.
  const startedClock = (await pageState()).clock
  await page('document.querySelector(\'[data-tab-path="/desktop/index"]\').click()')
  await waitUntil(async () => (await pageState()).hash === '#/desktop/index', { message: 'waiting for the desktop' })
  await page(`const item = document.querySelector('[data-menu-path="/tool/tomatoClock"]')
    if (!item || item.offsetParent === null) document.querySelector('[data-menu-path="/tool"] > .el-sub-menu__title').click()`)
  await waitUntil(
    () => page('return document.querySelector(\'[data-menu-path="/tool/tomatoClock"]\')?.offsetParent != null'),
    { message: 'waiting for the 专注 menu to open' },
  )
  await page('document.querySelector(\'[data-menu-path="/tool/tomatoClock"]\').click()')
  await waitUntil(async () => (await pageState()).hash === '#/tool/tomatoClock', {
    message: 'waiting for the Pomodoro page from the menu',
  })
  const back = await pageState()
  assert.equal(back.running, true, 'the menu shows the running phase')
  assert.equal(back.status, '专注工作')
  assert.ok(
    back.clock < startedClock || back.clock === startedClock,
    `still counting down: ${startedClock} → ${back.clock}`,
  )
  assert.equal(await page('return document.querySelectorAll(\'[data-page="tomatoClock"]\').length'), 1)
  assert.ok((await badgeBlue()) > 300, 'the tray still shows the running phase')

  // "重置" while running asks in the main window; confirming resets and the badge goes.
  await pickTomatoItem(app, tray, '重置', BUSY)
  await waitUntil(
    () =>
      page(
        'return [...document.querySelectorAll(".el-message-box")].some((b) => b.textContent.includes("番茄钟正在运行，确定要重置吗？"))',
      ),
    {
      message: 'waiting for the reset question',
    },
  )
  // A second "重置" while the question is open is dropped (the page says so) instead of stacking
  // a second question over it.
  await page(`window.__trayLog = []
    const info = console.info
    console.info = (...parts) => { window.__trayLog.push(parts.join(' ')); info.apply(console, parts) }`)
  await pickTomatoItem(app, tray, '重置', BUSY)
  await waitUntil(() => page('return window.__trayLog.some((line) => line.includes("已忽略: reset"))'), {
    message: 'waiting for the second 重置 to be dropped',
  })
  assert.equal(
    await page(
      'return [...document.querySelectorAll(".el-message-box")].filter((b) => b.getClientRects().length > 0).length',
    ),
    1,
  )
  await page(
    '[...document.querySelectorAll(".el-message-box__btns button")].find((b) => b.textContent.trim() === "确定").click()',
  )
  await waitUntil(async () => !(await pageState()).running, { message: 'waiting for the page to reset' })
  await waitUntil(async () => (await badgeBlue()) < 50, { message: 'waiting for the badge to go' })

  // "切换休息" and back.
  await pickTomatoItem(app, tray, '切换', IDLE)
  await waitUntil(async () => (await pageState()).mode === '休息模式', { message: 'waiting for rest mode' })
  await pickTomatoItem(app, tray, '切换', IDLE)
  await waitUntil(async () => (await pageState()).mode === '工作模式', { message: 'waiting for work mode again' })

  // A short phase from the settings, its end brought forward by moving the page's clock.
  await page(
    'localStorage.setItem("tomatoClockSettings", JSON.stringify({ workMinutes: 1, breakMinutes: 1 })); location.reload()',
  )
  await waitUntil(async () => (await pageState()).clock === '01:00', {
    message: 'waiting for the one-minute setting',
    timeout: 30000,
  })
  await page('const realNow = Date.now.bind(Date); window.__shiftMs = 0; Date.now = () => realNow() + window.__shiftMs')
  await pickTomatoItem(app, tray, '启动', IDLE)
  await waitUntil(async () => (await pageState()).running, { message: 'waiting for the short phase to start' })
  await waitUntil(async () => (await badgeBlue()) > 300, { message: 'waiting for the badge of the short phase' })
  await page('window.__shiftMs = 61000')
  await waitUntil(async () => (await pageState()).status === '工作已完成', { message: 'waiting for the phase to end' })

  const [popup] = await waitUntil(
    async () => {
      const found = await windowsTitled(POPUP_TITLE)
      return found.length > 0 && found
    },
    { message: 'waiting for the pop-up', timeout: 20000 },
  )
  const { width, height } = badge
  assert.deepEqual([popup.width, popup.height], [400, 150])
  assert.ok(
    popup.x + popup.width > width - 100 && popup.x + popup.width <= width,
    `pop-up at the right: ${JSON.stringify(popup)}`,
  )
  assert.ok(
    popup.y + popup.height > height - 120 && popup.y + popup.height <= height,
    `pop-up at the bottom: ${JSON.stringify(popup)}`,
  )
  await session.screenshot('desktop-pomodoro-popup')

  // "结束" on the completed phase, picked while the desktop is shown, brings the Pomodoro page
  // back and opens the add form there, prefilled.
  await page('document.querySelector(\'[data-tab-path="/desktop/index"]\').click()')
  await waitUntil(async () => (await pageState()).hash === '#/desktop/index', { message: 'waiting for the desktop' })
  await pickTomatoItem(app, tray, '结束', BUSY)
  await waitUntil(async () => (await pageState()).hash === '#/tool/tomatoClock', {
    message: 'waiting for the Pomodoro page to come back',
  })
  const form = await waitUntil(
    () =>
      page(`const f = document.querySelector('.task-log-form--add');
        return f && f.offsetParent !== null ? { start: f.querySelector('.task-log-form__start input')?.value } : null`),
    { message: 'waiting for the add form' },
  )
  assert.match(form.start, /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/)
  await session.screenshot('desktop-pomodoro-log-form')
  // The pop-up closes itself.
  await waitUntil(async () => (await windowsTitled(POPUP_TITLE)).length === 0, {
    message: 'waiting for the pop-up to close',
    timeout: 20000,
  })
})
