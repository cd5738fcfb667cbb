// The real program's tray under Xvfb with trayer as the XEmbed tray host. The menu is opened with
// a right click on the icon and walked with the keyboard (xdotool), every top-level item and every
// submenu item once, each with its effect observed; the badge follows reports made over the
// page's real bridge.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { promisify } from 'node:util'
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import {
  artifactsDir,
  launchOwned,
  mainTitle,
  startProcess,
  visibleWindowIds,
  waitUntil,
  windowGeometry,
  xdotool,
} from '../lib/desktop.mjs'
import {
  BADGE_BLUE as BLUE,
  WHITE,
  clickAt,
  countColour,
  iconArea,
  menuWindowCount,
  openTrayMenu,
  screen,
  startTrayHost,
  trayIconGeometry,
} from '../lib/tray-host.mjs'

const run = promisify(execFile)
const POPUP_TITLE = 'Orvela提醒'
const APP_ID = 'tech.mervane.ov'

// A private home for one run: start-at-login entries, and a stand-in web browser that records
// the addresses it is asked to open (the default handler of http and https).
function privateHome() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'orvela-tray-'))
  const config = path.join(root, 'config')
  const data = path.join(root, 'data')
  const opened = path.join(root, 'opened.txt')
  fs.mkdirSync(path.join(data, 'applications'), { recursive: true })
  fs.mkdirSync(config, { recursive: true })
  const browser = path.join(root, 'browser.sh')
  fs.writeFileSync(browser, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`, { mode: 0o755 })
  fs.writeFileSync(
    path.join(data, 'applications', 'orvela-test-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Test browser\nExec=${browser} %u\n` +
      'MimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n',
  )
  fs.writeFileSync(
    path.join(config, 'mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/http=orvela-test-browser.desktop\n' +
      'x-scheme-handler/https=orvela-test-browser.desktop\n',
  )
  return {
    root,
    opened,
    autostartEntry: path.join(config, 'autostart', `${APP_ID}.desktop`),
    env: { XDG_CONFIG_HOME: config, XDG_DATA_HOME: data, HOME: root },
  }
}

class TrayMenu {
  constructor(app, host) {
    this.app = app
    this.host = host
  }

  // Opens the menu with a right click on the icon, then picks [top] or [top, child] by keyboard:
  // Home selects the first enabled item, Down moves over enabled items only, Right opens a submenu
  // on its first item.
  async pick(top, child) {
    const pid = this.app.proc.pid
    await openTrayMenu(this.host, pid)
    await xdotool('key', 'Home', ...Array(top).fill('Down'))
    if (child !== undefined) {
      await xdotool('key', 'Right')
      await waitUntil(async () => (await menuWindowCount(pid)) === 2, { message: 'waiting for the submenu' })
      if (child > 0) await xdotool('key', ...Array(child).fill('Down'))
    }
    await xdotool('key', 'Return')
  }
}

// The booted main page records what reaches it: tray actions and the update check (the page's
// own check would go to the network).
const RECORDER = `
  window.__seen = []
  window.__orvela.listen('tray-action', (e) => window.__seen.push('tray-action:' + e.payload))
  window.__checkForUpdates = () => window.__seen.push('check-update')
`
const CUSTOM_DIALOG_SHOWN =
  'return [...document.querySelectorAll(".custom-reminder-dialog")].some((e) => e.getClientRects().length > 0)'

function allEnabledReport(seq, nowMs) {
  return {
    seq,
    mode: 'work',
    status: 'running',
    endsAtMs: nowMs + 25 * 60000,
    startedAtMs: nowMs,
    submitting: false,
    items: {
      start: { enabled: true, label: '启动' },
      reset: { enabled: true, label: '重置' },
      toggle: { enabled: true, label: '切换休息' },
      end: { enabled: true, label: '结束' },
    },
  }
}

async function startProgram(t, home, extraEnv = {}) {
  const app = await launchOwned({
    env: { ...home.env, ORVELA_INSTANCE: `tray-${process.pid}-${Date.now()}`, ...extraEnv },
  })
  t.after(async () => {
    await app.stop()
    fs.rmSync(home.root, { recursive: true, force: true })
  })
  await waitUntil(async () => (await visibleWindowIds(mainTitle)).length === 1, {
    message: 'waiting for the main window',
  })
  await waitUntil(() => app.session.execute('return !!(window.__orvela && window.__orvela.label === "main")'), {
    message: 'waiting for the bridge in the main page',
  })
  // Signed out, the booted page application shows its sign-in form.
  await waitUntil(() => app.session.execute('return !!document.querySelector(\'[data-form="login"]\')'), {
    message: 'waiting for the booted page',
  })
  return app
}

async function startXembedTray(t, home) {
  const host = startTrayHost()
  t.after(() => host.stop())
  const app = await startProgram(t, home)
  const icon = await waitUntil(() => trayIconGeometry(host), { message: 'waiting for the icon in the tray host' })
  return { app, icon, menu: new TrayMenu(app, host) }
}

// The centre of a pop-up's × (32 px round, 12 px from the top, 20 px from the right edge).
const popupCloseButton = (place) => ({ x: place.x + place.width - 20 - 16, y: place.y + 12 + 16 })

// Walks every item of the tray menu through `menu.pick(top, child)` (positions among the items
// that can be chosen) and observes what each does; quit comes last.
async function walkWholeMenu(app, menu, home, shotName) {
  const seen = () => app.session.execute('return window.__seen')
  await app.session.execute(RECORDER)

  // Start at login is switched on at every start.
  await waitUntil(() => fs.existsSync(home.autostartEntry), { message: 'waiting for the start-at-login entry' })

  // 显示主窗口: the main window, hidden by the page's close, comes back.
  await app.session.executeAsync(
    'const done = arguments[0]; window.__orvela.invoke("close_notification_window", { label: "main" }).then(done, done)',
  )
  await waitUntil(async () => (await visibleWindowIds(mainTitle)).length === 0, {
    message: 'waiting for the main window to hide',
  })
  await menu.pick(0)
  await waitUntil(async () => (await visibleWindowIds(mainTitle)).length === 1, {
    message: 'waiting for the main window again',
  })

  // 番茄钟 → 启动 / 重置 / 切换休息 / 结束 reach the page as "tray-action" (all enabled by a report
  // made over the real bridge; numbers above the page's own).
  const reported = await app.session.executeAsync(
    'const [state, done] = arguments; window.__orvela.invoke("update_tray_state", { state }).then(() => done("ok"), done)',
    [allEnabledReport(Date.now() * 1000, Date.now())],
  )
  assert.equal(reported, 'ok')
  const actions = ['start', 'reset', 'toggle', 'end']
  for (const [i, action] of actions.entries()) {
    await menu.pick(1, i)
    await waitUntil(async () => (await seen()).includes(`tray-action:${action}`), {
      message: `waiting for tray-action ${action}`,
    })
  }

  // 延时提醒 → each delay shows its confirmation pop-up at the bottom right, which the user closes
  // with its × before picking the next delay (only a few pop-ups are up at once); 自定义... asks
  // the page.
  const popupsSeen = new Set()
  for (let i = 0; i < 8; i++) {
    await menu.pick(2, i)
    const fresh = await waitUntil(
      async () => {
        const ids = (await visibleWindowIds(POPUP_TITLE)).filter((id) => !popupsSeen.has(id))
        return ids.length > 0 && ids
      },
      { message: `waiting for the confirmation pop-up of delay ${i + 1}` },
    )
    for (const id of fresh) popupsSeen.add(id)
    const place = await windowGeometry(fresh[0])
    assert.deepEqual([place.x, place.y, place.width, place.height], [1280 - 400 - 20, 800 - 150 - 60, 400, 150])
    await clickAt(popupCloseButton(place))
    await waitUntil(async () => !(await visibleWindowIds(POPUP_TITLE)).includes(fresh[0]), {
      message: `waiting for the confirmation pop-up of delay ${i + 1} to close`,
    })
  }
  await menu.pick(2, 8)
  await waitUntil(() => app.session.execute(CUSTOM_DIALOG_SHOWN), { message: 'waiting for the custom reminder dialog' })

  // 访问web端 goes to the default browser.
  await menu.pick(3)
  await waitUntil(
    () => fs.existsSync(home.opened) && fs.readFileSync(home.opened, 'utf8') === 'https://ov.mervane.tech/\n',
    {
      message: 'waiting for the web site in the browser',
    },
  )

  // 检查更新 runs the page's update check in the main window.
  await menu.pick(4)
  await waitUntil(async () => (await seen()).includes('check-update'), { message: 'waiting for the update check' })

  // 开机启动 switches start at login off, then on again.
  await menu.pick(5)
  await waitUntil(() => !fs.existsSync(home.autostartEntry), { message: 'waiting for the start-at-login entry to go' })
  await menu.pick(5)
  await waitUntil(() => fs.existsSync(home.autostartEntry), {
    message: 'waiting for the start-at-login entry to come back',
  })

  fs.mkdirSync(artifactsDir, { recursive: true })
  await run('/usr/bin/import', ['-window', 'root', path.join(artifactsDir, `${shotName}.png`)])

  // 退出应用 ends the process with code 0.
  await menu.pick(6)
  assert.equal(await app.proc.exited, 0)
  assert.doesNotMatch(app.proc.err, /Segmentation|CRITICAL|platform callback failed/)
}

test('XEmbed tray: every item of the real menu does what it says, and quit ends the program with 0', async (t) => {
  const home = privateHome()
  const { app, menu } = await startXembedTray(t, home)
  await walkWholeMenu(app, menu, home, 'tray-menu-walk')
})

test('XEmbed tray: the icon becomes a blue 25 badge when the page reports a 25-minute work phase', async (t) => {
  const home = privateHome()
  const { app, icon } = await startXembedTray(t, home)
  const area = async () => {
    const shot = await screen()
    return { shot, area: iconArea(icon) }
  }
  const before = await area()
  assert.equal(countColour(before.shot, BLUE, before.area), 0, 'no badge before a report')

  const now = Date.now()
  const report = {
    ...allEnabledReport(now * 1000, now),
    items: { ...allEnabledReport(0, now).items, start: { enabled: false, label: '启动' } },
  }
  const reported = await app.session.executeAsync(
    'const [state, done] = arguments; window.__orvela.invoke("update_tray_state", { state }).then(() => done("ok"), done)',
    [report],
  )
  assert.equal(reported, 'ok')
  const shown = await waitUntil(
    async () => {
      const now = await area()
      return countColour(now.shot, BLUE, now.area) > 300 ? now : null
    },
    { message: 'waiting for the blue badge' },
  )
  assert.ok(countColour(shown.shot, WHITE, shown.area) > 60, 'the badge carries white digits')
  fs.mkdirSync(artifactsDir, { recursive: true })
  await run('/usr/bin/import', ['-window', 'root', path.join(artifactsDir, 'tray-badge-25.png')])
})

// --- StatusNotifier: a private session bus with xfce4-panel's notification area as the host ----

const PANEL_CONFIG = `<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="length" type="uint" value="100"/>
      <property name="size" type="uint" value="32"/>
      <property name="plugin-ids" type="array"><value type="int" value="1"/></property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
`

function gdbus(address, ...args) {
  return run('gdbus', ['call', '--address', address, ...args.map(String)], { maxBuffer: 16 * 1024 * 1024 }).then(
    ({ stdout }) => stdout,
  )
}

async function hasOwner(address, name) {
  const out = await gdbus(
    address,
    '--dest',
    'org.freedesktop.DBus',
    '--object-path',
    '/org/freedesktop/DBus',
    '--method',
    'org.freedesktop.DBus.NameHasOwner',
    name,
  )
  return out.includes('true')
}

// A private session bus; the bus starts the panel's settings service itself, with the private home.
async function startSessionBus(t, home) {
  const xfconf = path.join(home.env.XDG_CONFIG_HOME, 'xfce4', 'xfconf', 'xfce-perchannel-xml')
  fs.mkdirSync(xfconf, { recursive: true })
  fs.writeFileSync(path.join(xfconf, 'xfce4-panel.xml'), PANEL_CONFIG)
  const bus = startProcess('dbus-daemon', ['--session', '--nofork', '--print-address=1'], home.env)
  t.after(() => bus.stop())
  return waitUntil(() => bus.out.split('\n')[0].trim() || null, { message: 'waiting for the private session bus' })
}

// The panel with its notification area: the StatusNotifier watcher and host. Answers its process.
async function startPanel(t, home, address) {
  const panel = startProcess('xfce4-panel', [], { ...home.env, DBUS_SESSION_BUS_ADDRESS: address })
  t.after(() => panel.stop())
  await waitUntil(() => hasOwner(address, 'org.kde.StatusNotifierWatcher'), {
    message: 'waiting for the StatusNotifier watcher',
  })
  return panel
}

async function startStatusNotifierHost(t, home) {
  const address = await startSessionBus(t, home)
  await startPanel(t, home, address)
  return address
}

// The items the watcher lists: what its host shows.
async function registeredItems(address) {
  return gdbus(
    address,
    '--dest',
    'org.kde.StatusNotifierWatcher',
    '--object-path',
    '/StatusNotifierWatcher',
    '--method',
    'org.freedesktop.DBus.Properties.Get',
    'org.kde.StatusNotifierWatcher',
    'RegisteredStatusNotifierItems',
  )
}

// The menu as the host reads it: com.canonical.dbusmenu on the item's bus name.
class DbusMenu {
  constructor(address, name) {
    this.address = address
    this.name = name
  }

  // The direct children of `parent` with the properties named, as [id, their properties' text].
  async layout(parent, properties) {
    const out = await gdbus(
      this.address,
      '--dest',
      this.name,
      '--object-path',
      '/MenuBar',
      '--method',
      'com.canonical.dbusmenu.GetLayout',
      parent,
      1,
      `[${properties.map((p) => `'${p}'`).join(', ')}]`,
    )
    return [...out.matchAll(/<\((\d+), \{(.*?)\}, (?:@av )?\[\]\)>/g)].map(([, id, props]) => [Number(id), props])
  }

  // Ids of the entries under `parent` that can be chosen, in order.
  async choosable(parent) {
    const children = await this.layout(parent, ['label', 'type', 'enabled', 'visible'])
    return children
      .filter(([, props]) => !props.includes("'separator'") && !props.includes('<false>'))
      .map(([id]) => id)
  }

  // Every entry under `parent` as {id, label, enabled}.
  async entries(parent) {
    const children = await this.layout(parent, ['label', 'enabled'])
    return children.map(([id, props]) => ({
      id,
      label: (props.match(/'label': <'([^']*)'>/) || [])[1],
      enabled: !props.includes("'enabled': <false>"),
    }))
  }

  // What a host sends when the user clicks the entry `id`.
  async click(id) {
    await gdbus(
      this.address,
      '--dest',
      this.name,
      '--object-path',
      '/MenuBar',
      '--method',
      'com.canonical.dbusmenu.Event',
      id,
      'clicked',
      '<0>',
      0,
    )
  }

  async pick(top, child) {
    let id = (await this.choosable(0))[top]
    if (child !== undefined) id = (await this.choosable(id))[child]
    assert.ok(id !== undefined, `menu entry ${top}/${child}`)
    await this.click(id)
  }
}

async function startStatusNotifierTray(t, home) {
  const address = await startStatusNotifierHost(t, home)
  const app = await startProgram(t, home, { DBUS_SESSION_BUS_ADDRESS: address })
  const name = `org.kde.StatusNotifierItem-${app.proc.pid}-1`
  // The host has taken the item in.
  await waitUntil(async () => (await registeredItems(address)).includes(name), {
    message: 'waiting for the item registered with the watcher',
  })
  const item = (method, ...args) =>
    gdbus(address, '--dest', name, '--object-path', '/StatusNotifierItem', '--method', method, ...args)
  return { app, address, name, item, menu: new DbusMenu(address, name) }
}

test('StatusNotifier tray: badge, activation and every menu item over D-Bus', async (t) => {
  const home = privateHome()
  const { app, item, menu } = await startStatusNotifierTray(t, home)
  const bluePixels = async () => {
    const out = await item('org.freedesktop.DBus.Properties.Get', 'org.kde.StatusNotifierItem', 'IconPixmap')
    return out.split('0xff, 0x18, 0x90, 0xff').length - 1
  }
  assert.equal(await bluePixels(), 0, 'no badge before a report')
  const tooltip = await item('org.freedesktop.DBus.Properties.Get', 'org.kde.StatusNotifierItem', 'ToolTip')
  assert.match(tooltip, /番茄钟空闲/)

  // Activation brings the hidden main window back.
  await app.session.executeAsync(
    'const done = arguments[0]; window.__orvela.invoke("close_notification_window", { label: "main" }).then(done, done)',
  )
  await waitUntil(async () => (await visibleWindowIds(mainTitle)).length === 0, {
    message: 'waiting for the main window to hide',
  })
  await item('org.kde.StatusNotifierItem.Activate', 0, 0)
  await waitUntil(async () => (await visibleWindowIds(mainTitle)).length === 1, {
    message: 'waiting for activation to show main',
  })

  // The badge follows the page's report.
  const now = Date.now()
  const reported = await app.session.executeAsync(
    'const [state, done] = arguments; window.__orvela.invoke("update_tray_state", { state }).then(() => done("ok"), done)',
    [allEnabledReport(now * 1000, now)],
  )
  assert.equal(reported, 'ok')
  await waitUntil(async () => (await bluePixels()) > 300, { message: 'waiting for the blue badge as the icon pixmap' })

  await walkWholeMenu(app, menu, home, 'tray-sni-menu-walk')
})

// The program's mapped menu windows with their places (GTK pop-up menus carry its window class).
async function menuWindows(pid) {
  const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--pid', String(pid), '']).catch(() => ({
    stdout: '',
  }))
  const menus = []
  for (const id of stdout.split('\n').filter(Boolean)) {
    const { stdout: type } = await run('xprop', ['-id', id, '_NET_WM_WINDOW_TYPE'])
    if (/MENU/.test(type)) menus.push({ id, ...(await windowGeometry(id)) })
  }
  return menus
}

test("StatusNotifier tray: the host's ContextMenu call shows the menu at the place it names, and it works", async (t) => {
  const home = privateHome()
  const { app, item } = await startStatusNotifierTray(t, home)
  const pid = app.proc.pid
  await app.session.execute(RECORDER)
  assert.equal((await menuWindows(pid)).length, 0)

  await item('org.kde.StatusNotifierItem.ContextMenu', 300, 200)
  const [menu] = await waitUntil(
    async () => {
      const menus = await menuWindows(pid)
      return menus.length === 1 && menus
    },
    { message: "waiting for the tray menu at the host's place" },
  )
  assert.ok(Math.abs(menu.x - 300) <= 8 && Math.abs(menu.y - 200) <= 8, `menu at ${JSON.stringify(menu)}`)
  fs.mkdirSync(artifactsDir, { recursive: true })
  await run('/usr/bin/import', ['-window', 'root', path.join(artifactsDir, 'tray-sni-context-menu.png')])

  // The menu shown is the live one: the keyboard reaches 检查更新 (the fifth item) and runs it.
  await xdotool('key', 'Home', 'Down', 'Down', 'Down', 'Down', 'Return')
  await waitUntil(async () => (await app.session.execute('return window.__seen')).includes('check-update'), {
    message: 'waiting for the update check from the menu',
  })
  await waitUntil(async () => (await menuWindows(pid)).length === 0, { what: 'the menu to close' })

  // Near the bottom-right corner the menu stays on the screen.
  await item('org.kde.StatusNotifierItem.ContextMenu', 1275, 795)
  const [corner] = await waitUntil(
    async () => {
      const menus = await menuWindows(pid)
      return menus.length === 1 && menus
    },
    { message: 'waiting for the tray menu near the corner' },
  )
  assert.ok(
    corner.x + corner.width <= 1280 && corner.y + corner.height <= 800,
    `menu inside the screen: ${JSON.stringify(corner)}`,
  )
  await xdotool('key', 'Escape')
  await waitUntil(async () => (await menuWindows(pid)).length === 0, {
    message: 'waiting for Escape to close the menu',
  })
  assert.doesNotMatch(app.proc.err, /CRITICAL|no trigger event/)
})

test('StatusNotifier tray: a program started before the panel shows its item once the panel starts, and again after the panel restarts; a switched-off start-at-login entry reads as off', async (t) => {
  const home = privateHome()
  // The user switched the program off in the desktop's own settings: that reads as off, so the
  // start turns start at login on again with a fresh entry (as it does for a missing one).
  fs.mkdirSync(path.dirname(home.autostartEntry), { recursive: true })
  fs.writeFileSync(
    home.autostartEntry,
    '[Desktop Entry]\nType=Application\nName=Orvela\nExec=/opt/orvela/orvela\nX-GNOME-Autostart-enabled=false\n',
  )
  const address = await startSessionBus(t, home)
  const app = await startProgram(t, home, { DBUS_SESSION_BUS_ADDRESS: address })
  const name = `org.kde.StatusNotifierItem-${app.proc.pid}-1`
  await waitUntil(() => fs.readFileSync(home.autostartEntry, 'utf8').includes('X-GNOME-Autostart-enabled=true'), {
    message: 'waiting for start at login switched on again',
  })
  // The item is on the bus before any watcher is (the usual order when the program starts at
  // login before the panel).
  await waitUntil(() => hasOwner(address, name), { message: "waiting for the program's item on the bus" })
  assert.equal(await hasOwner(address, 'org.kde.StatusNotifierWatcher'), false)

  const shot = (name) => run('/usr/bin/import', ['-window', 'root', path.join(artifactsDir, `${name}.png`)])
  fs.mkdirSync(artifactsDir, { recursive: true })
  const panel = await startPanel(t, home, address)
  await waitUntil(async () => (await registeredItems(address)).includes(name), {
    message: 'waiting for the item in the list of the panel started later',
  })
  await shot('tray-sni-panel-started-later')

  // The panel restarts: its new watcher knows nothing of the item until it registers again.
  await panel.stop()
  await waitUntil(async () => !(await hasOwner(address, 'org.kde.StatusNotifierWatcher')), {
    message: 'waiting for the watcher to go with the panel',
  })
  await startPanel(t, home, address)
  await waitUntil(async () => (await registeredItems(address)).includes(name), {
    message: 'waiting for the item in the list of the restarted panel',
  })
  await shot('tray-sni-panel-restarted')
  // The item still answers the host: its menu is the program's.
  const menu = new DbusMenu(address, name)
  assert.equal((await menu.entries(0))[0]?.label, '显示主窗口')
  assert.doesNotMatch(app.proc.err, /CRITICAL|platform callback failed/)
})

test('StatusNotifier tray: a click the host sends for a greyed item reaches nobody', async (t) => {
  const home = privateHome()
  const { app, menu } = await startStatusNotifierTray(t, home)
  await app.session.execute(RECORDER)
  const [tomato] = (await menu.entries(0)).filter((e) => e.label === '番茄钟')
  const items = await menu.entries(tomato.id)
  const end = items.find((e) => e.label === '结束')
  const start = items.find((e) => e.label === '启动')
  assert.deepEqual([end.enabled, start.enabled], [false, true], JSON.stringify(items))

  await menu.click(end.id)
  await menu.click(start.id)
  // The host's events are handled in order: once 启动 has arrived, 结束 would have too.
  await waitUntil(async () => (await app.session.execute('return window.__seen')).includes('tray-action:start'), {
    message: 'waiting for 启动 to reach the page',
  })
  assert.deepEqual(await app.session.execute('return window.__seen'), ['tray-action:start'])
})

test('XEmbed tray under a window manager: 显示主窗口 leaves a minimized main window minimized', async (t) => {
  const wm = startProcess('openbox', [])
  t.after(() => wm.stop())
  const home = privateHome()
  const { app, menu } = await startXembedTray(t, home)
  await app.session.execute(RECORDER)
  const [mainId] = await visibleWindowIds(mainTitle)
  const hidden = async () =>
    (await run('xprop', ['-id', mainId, '_NET_WM_STATE'])).stdout.includes('_NET_WM_STATE_HIDDEN')
  await xdotool('windowminimize', mainId)
  await waitUntil(hidden, { message: 'waiting for main to be minimized' })

  await menu.pick(0)
  // 检查更新 goes the same way to the main window; once its effect is seen, 显示主窗口 has run.
  await menu.pick(4)
  await waitUntil(async () => (await app.session.execute('return window.__seen')).includes('check-update'), {
    message: 'waiting for the update check',
  })
  assert.ok(await hidden(), 'main is still minimized')
})
