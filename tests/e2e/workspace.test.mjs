// The workspace against the stand-in service: signing in (password and QR), the frame with its
// menu, tabs and user menu, signing out, registration, password retrieval and reset, the forced
// password change and the one-time account rename.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { captureToasts, seedStorage, sessionEntries, toastsOf, waitUntil } from '../lib/harness.mjs'
import { repoRoot } from '../lib/web-modules.mjs'
import { DEMO_PASSWORD } from '../service/data/demo-user.mjs'
import { useHarness } from '../lib/suite.mjs'

const ARTIFACTS = path.join(repoRoot, 'build', 'artifacts')
const SESSION_KEYS = ['CorvinbaseToken', 'CorvinbaseUser']
const REMEMBERED_KEY = 'TAVIK_REMEMBERED_CREDENTIALS_V1'

const h = useHarness({ resetEach: true })

/** A fresh page at an address of the application, with page errors collected. */
async function open(hash, options = {}) {
  const page = await h.browser.context.newPage()
  await seedStorage(page)
  await captureToasts(page)
  await page.addInitScript((serviceUrl) => {
    window.__ORVELA_SERVICE_URL__ = serviceUrl
  }, h.service.url)
  const errors = []
  page.on('pageerror', (err) => errors.push(err.message))
  await page.setViewportSize({ width: 1366, height: 800 })
  if (options.clock) await page.clock.install()
  await page.goto(`${h.service.url}/index.html${hash}`)
  return { page, errors }
}

const hashOf = (page) => decodeURI(new URL(page.url()).hash)
const storage = (page) => page.evaluate(() => Object.fromEntries(Object.entries(localStorage)))

/** Waits until the page has shown a toast with the text. */
const toast = (page, text) => toastsOf(page).waitFor((shown) => shown.includes(text))

async function fillLogin(page, account, password, { toggleRemember = false } = {}) {
  await page.waitForSelector('[data-form="login"]')
  await page.fill('[data-form="login"] [data-field="username"] input', account)
  await page.fill('[data-form="login"] [data-field="password"] input', password)
  if (toggleRemember) await page.click('[data-form="login"] [data-field="remember"]')
}

async function signInByForm(page, account = 'demo', password = DEMO_PASSWORD, options) {
  await fillLogin(page, account, password, options)
  await page.click('[data-action="login"]')
}

/** Signs in with the Enter key in the password field. */
async function signInByEnter(page, account = 'demo', password = DEMO_PASSWORD, options) {
  await fillLogin(page, account, password, options)
  await page.press('[data-form="login"] [data-field="password"] input', 'Enter')
}

async function confirmBox(page) {
  await page.locator('.el-message-box .el-button--primary').click()
}

async function userCommand(page, command) {
  await page.click('[data-user-menu]')
  await page.locator(`[data-user-command="${command}"]`).click()
}

test('a wrong password shows the service message, stores nothing and forgets an unchecked account', async () => {
  const { page, errors } = await open('#/login')
  await page.evaluate(
    (key) => localStorage.setItem(key, JSON.stringify({ v: 1, u: btoa('demo'), p: '' })),
    REMEMBERED_KEY,
  )
  await page.reload()
  await page.waitForSelector('[data-form="login"]')
  assert.equal(await page.inputValue('[data-field="username"] input'), 'demo')
  // Unchecking the box forgets the account even though this sign-in fails.
  h.expectRefusal({ method: 'POST', path: '/pro/system/user/login', status: 400 })
  await signInByForm(page, 'demo', 'wrong-password', { toggleRemember: true })
  await toast(page, '用户名或密码错误')
  assert.equal(hashOf(page).startsWith('#/login'), true)
  const stored = await storage(page)
  for (const key of [...SESSION_KEYS, REMEMBERED_KEY]) assert.equal(stored[key], undefined, key)
  // The form keeps what was typed.
  assert.equal(await page.inputValue('[data-field="username"] input'), 'demo')
  assert.deepEqual(errors, [])
  await page.close()
})

test('sign-in lands on the desktop with the menus of the service and remembers only the account', async () => {
  const { page, errors } = await open('#/login')
  await signInByEnter(page, 'demo', DEMO_PASSWORD, { toggleRemember: true })
  await page.waitForSelector('[data-page="desktop"]')
  assert.equal(hashOf(page), '#/desktop/index')
  // Menu entries come from the sign-in record's menu tree.
  await page.waitForSelector('[data-menu] [data-menu-path="/system"]')
  assert.equal(await page.textContent('.user-info__name'), '演示用户')
  const login = h.service.calls('POST', '/pro/system/user/login')
  assert.equal(login.length, 1)
  assert.deepEqual(login[0].body, { username: 'demo', password: DEMO_PASSWORD })
  const stored = await storage(page)
  for (const key of SESSION_KEYS) assert.ok(stored[key], key)
  const remembered = JSON.parse(stored[REMEMBERED_KEY])
  assert.equal(remembered.p, '')
  assert.equal(Buffer.from(remembered.u, 'base64').toString(), 'demo')
  for (const value of Object.values(stored)) assert.equal(value.includes(DEMO_PASSWORD), false)
  // The settings were refreshed after the sign-in.
  assert.ok(h.service.calls('GET', '/pro/mconfig/featureConfig/getMyConfig').length >= 1)
  assert.deepEqual(errors, [])

  // Signing in again starts with the remembered account and an empty password.
  await page.evaluate(() => {
    localStorage.removeItem('CorvinbaseToken')
    localStorage.removeItem('CorvinbaseUser')
  })
  await page.goto(`${h.service.url}/index.html#/login`)
  await page.reload()
  await page.waitForSelector('[data-form="login"]')
  assert.equal(await page.inputValue('[data-field="username"] input'), 'demo')
  assert.equal(await page.inputValue('[data-field="password"] input'), '')
  assert.equal(await page.isChecked('[data-field="remember"] input'), true)
  await page.close()
})

// Pages of a seeded session: two menu pages and two external links (one framed, one outside).
function seededUser(extra = {}) {
  const user = h.service.signIn('demo')
  const menus = [
    ...user.menuPermission,
    {
      path: '/notes',
      name: 'Notes',
      component: '#',
      meta: { title: '笔记', icon: 'Notebook', alwaysShow: true },
      children: [
        {
          path: 'first',
          name: 'NotesFirst',
          component: 'support/view/desktopTemplate/desktop',
          meta: { title: '第一页' },
        },
        {
          path: 'second',
          name: 'NotesSecond',
          component: 'support/view/desktopTemplate/desktop',
          meta: { title: '第二页' },
        },
        {
          path: 'framed',
          name: 'NotesFramed',
          externalLink: `${h.service.url}/logo.png`,
          internalOpenFlag: 'yes',
          meta: { title: '内嵌链接' },
        },
        {
          path: 'outside',
          name: 'NotesOutside',
          externalLink: `${h.service.url}/logo.png?outside`,
          internalOpenFlag: 'NO',
          meta: { title: '外部链接' },
        },
      ],
    },
  ]
  return { ...user, menuPermission: menus, ...extra }
}

async function openSignedIn(hash, user = seededUser(), options = {}) {
  const page = await h.browser.context.newPage()
  await seedStorage(page, sessionEntries(user))
  await captureToasts(page)
  const errors = []
  page.on('pageerror', (err) => errors.push(err.message))
  await page.setViewportSize({ width: 1366, height: 800 })
  await page.addInitScript((serviceUrl) => {
    window.__ORVELA_SERVICE_URL__ = serviceUrl
  }, h.service.url)
  if (options.clock) await page.clock.install()
  await page.goto(`${h.service.url}/index.html${hash}`)
  return { page, errors, user }
}

const tabPaths = (page) => page.$$eval('[data-tab-path]', (nodes) => nodes.map((n) => n.dataset.tabPath))

test('menu pages open one tab each; tabs close; a reload keeps the session', async () => {
  const { page, errors } = await openSignedIn('#/desktop/index')
  await page.waitForSelector('[data-page="desktop"]')
  await page.click('[data-menu-path="/notes"]')
  await page.click('[data-menu-path="/notes/first"]')
  await page.waitForFunction(() => location.hash === '#/notes/first')
  await page.click('[data-menu-path="/notes/second"]')
  await page.waitForFunction(() => location.hash === '#/notes/second')
  await page.click('[data-menu-path="/notes/first"]')
  await page.waitForFunction(() => location.hash === '#/notes/first')
  assert.deepEqual(await tabPaths(page), ['/desktop/index', '/notes/first', '/notes/second'])
  assert.deepEqual(
    await page.$$eval('[data-breadcrumb] .el-breadcrumb__inner', (nodes) => nodes.map((n) => n.textContent.trim())),
    ['笔记', '第一页'],
  )
  // The signed-in frame with two pages open is kept as a picture: the pointer off the menu, and its
  // fading hover and any other transition taken at their end.
  await page.mouse.move(700, 400)
  fs.mkdirSync(ARTIFACTS, { recursive: true })
  await page.screenshot({ path: path.join(ARTIFACTS, 'workspace-layout.png'), animations: 'disabled' })

  // Closing the active tab moves to the last tab left.
  await page.hover('[data-tab-path="/notes/first"]')
  await page.click('[data-tab-path="/notes/first"] [data-tab-close]')
  await page.waitForFunction(() => location.hash === '#/notes/second')
  assert.deepEqual(await tabPaths(page), ['/desktop/index', '/notes/second'])
  // The fixed desktop tab has no close mark.
  assert.equal(await page.$('[data-tab-path="/desktop/index"] [data-tab-close]'), null)

  // Reloading the tab keeps the tab and the address.
  await page.click('[data-tab-reload]')
  await page.waitForFunction(() => location.hash === '#/notes/second')
  await page.waitForSelector('[data-page="desktop"]')
  assert.deepEqual(await tabPaths(page), ['/desktop/index', '/notes/second'])

  // A reload keeps the session and starts the strip with the fixed tab and the current page.
  await page.reload()
  await page.waitForSelector('[data-tab-path="/notes/second"]')
  assert.equal(hashOf(page), '#/notes/second')
  assert.deepEqual(await tabPaths(page), ['/desktop/index', '/notes/second'])

  // A tab's own menu (right click) is drawn only when it opens: the strip's settings menu is the
  // one drawn beforehand. "关闭其他标签页" on the tab shown keeps it and the fixed tab.
  await page.click('[data-menu-path="/notes/first"]')
  await page.waitForFunction(() => location.hash === '#/notes/first')
  const closeOtherItems = () =>
    page.$$eval(
      '.el-dropdown-menu__item',
      (items) => items.filter((i) => i.textContent.trim() === '关闭其他标签页').length,
    )
  assert.equal(await closeOtherItems(), 1)
  assert.deepEqual(await tabPaths(page), ['/desktop/index', '/notes/second', '/notes/first'])
  await page.click('[data-tab-path="/notes/first"]', { button: 'right' })
  await page.locator('.el-dropdown-menu__item:visible', { hasText: '关闭其他标签页' }).click()
  await page.waitForFunction(() => document.querySelectorAll('[data-tab-path]').length === 2)
  assert.deepEqual(await tabPaths(page), ['/desktop/index', '/notes/first'])
  assert.equal(hashOf(page), '#/notes/first')

  // "关闭全部标签页" keeps only the desktop tab and shows the desktop.
  await page.click('[data-tab-settings]')
  await page.locator('[data-tab-command="closeAll"]').click()
  await page.waitForFunction(() => location.hash === '#/desktop/index')
  assert.deepEqual(await tabPaths(page), ['/desktop/index'])
  assert.deepEqual(errors, [])
  await page.close()
})

test('external links: framed in a sandboxed tab, or opened outside without a tab', async () => {
  const { page, errors } = await openSignedIn('#/desktop/index')
  await page.waitForSelector('[data-page="desktop"]')
  // the group's title, not the middle of the group (once open, that is one of its items)
  await page.click('[data-menu-path="/notes"] > .el-sub-menu__title')
  await page.click('[data-menu-path="/notes/framed"]')
  await page.waitForFunction(() => location.hash === '#/notes/framed')
  const frame = await page.waitForSelector('[data-external-frame]')
  assert.equal(await frame.getAttribute('src'), `${h.service.url}/logo.png`)
  assert.equal(await frame.getAttribute('sandbox'), 'allow-scripts allow-popups allow-forms')
  assert.ok((await tabPaths(page)).includes('/notes/framed'))

  const popup = page.context().waitForEvent('page')
  await page.click('[data-menu-path="/notes/outside"]')
  const opened = await popup
  await opened.waitForLoadState()
  assert.equal(opened.url(), `${h.service.url}/logo.png?outside`)
  await opened.close()
  assert.equal((await tabPaths(page)).includes('/notes/outside'), false)
  assert.deepEqual(errors, [])
  await page.close()
})

test('sign-out returns to the sign-in page, clears the session keys and keeps the remembered account', async () => {
  const { page, errors, user } = await openSignedIn('#/desktop/index')
  await page.evaluate(
    (key) => localStorage.setItem(key, JSON.stringify({ v: 1, u: btoa('demo'), p: '' })),
    REMEMBERED_KEY,
  )
  await page.waitForSelector('[data-page="desktop"]')
  await userCommand(page, 'signOut')
  await page.locator('.el-message-box', { hasText: '是否退出本系统？' }).waitFor()
  await confirmBox(page)
  await page.waitForSelector('[data-form="login"]')
  assert.equal(hashOf(page), '#/login')
  const stored = await storage(page)
  for (const key of SESSION_KEYS) assert.equal(stored[key], undefined)
  assert.ok(stored[REMEMBERED_KEY])
  assert.equal(h.service.calls('GET', '/pro/system/user/logout').length, 1)
  assert.equal(h.service.userOfToken(user.token), null)
  // The menu routes are gone: a deep link goes back to the sign-in page.
  await page.evaluate(() => (location.hash = '#/notes/first'))
  await page.waitForFunction(() => location.hash.startsWith('#/login'))
  assert.deepEqual(errors, [])
  await page.close()
})

test('sign-out while the service fails keeps the user signed in', async () => {
  const { page } = await openSignedIn('#/desktop/index')
  await page.waitForSelector('[data-page="desktop"]')
  h.service.fault({ path: '/pro/system/user/logout', status: 500, body: { message: '服务暂不可用' } })
  await userCommand(page, 'signOut')
  await confirmBox(page)
  await toast(page, '服务暂不可用')
  assert.equal(hashOf(page), '#/desktop/index')
  const stored = await storage(page)
  for (const key of SESSION_KEYS) assert.ok(stored[key])
  await page.close()
})

test('registration: rules, differing passwords, then an account in lower case that can sign in', async () => {
  const { page, errors } = await open('#/login')
  await page.click('[data-action="to-register"]')
  await page.waitForSelector('[data-form="register"]')
  const field = (name) => `[data-form="register"] [data-field="${name}"] input`
  await page.fill(field('account'), '1abc')
  await page.fill(field('name'), '新人')
  await page
    .locator('[data-form="register"] .el-form-item__error', {
      hasText: '账号需为4~20位字母、数字或下划线，且以字母开头',
    })
    .waitFor()
  await page.fill(field('account'), 'New_User1')
  await page.fill(field('password'), 'Tq8#zW!p2Lm')
  await page.fill(field('checkPassword'), 'Tq8#zW!p2Lx')
  await page.fill(field('email'), 'new@example.invalid')
  // The strength bar fills for a strong password.
  await page.waitForFunction(
    () => Number(document.querySelector('[data-field="password"] [data-percent]')?.dataset.percent) >= 80,
  )
  await page.click('[data-action="register"]')
  await toast(page, '两次密码不一致')
  assert.equal(h.service.calls('POST', '/pro/system/user/register').length, 0)

  await page.fill(field('checkPassword'), 'Tq8#zW!p2Lm')
  await page.click('[data-action="register"]')
  await page.waitForSelector('[data-form="login"]')
  const sent = h.service.calls('POST', '/pro/system/user/register')
  assert.equal(sent.length, 1)
  assert.equal(sent[0].body.account, 'new_user1')
  await signInByForm(page, 'new_user1', 'Tq8#zW!p2Lm')
  // A new account's first sign-in leads to the first-run wizard, not straight to the desktop.
  await page.waitForSelector('[data-page="onboarding"]')
  assert.equal(hashOf(page), '#/onboarding')
  assert.deepEqual(errors, [])
  await page.close()
})

test('password retrieval mails a code; the reset page sets a new password', async () => {
  const { page, errors } = await open('#/login')
  await page.click('[data-action="forget"]')
  await page.waitForSelector('[data-dialog="retrieve"]')
  await page.click('[data-action="retrieve"]')
  await page.locator('[data-dialog="retrieve"] .el-form-item__error', { hasText: '【邮箱】不能为空' }).waitFor()
  await page.fill('[data-field="email"] input, input[data-field="email"]', 'demo@example.invalid')
  await page.click('[data-action="retrieve"]')
  await toast(page, '密码重置邮件已发送，请查收')
  const [code] = [...h.service.resetCodes.keys()]
  assert.ok(code)

  await page.goto(`${h.service.url}/index.html#/selfResetPassword?code=${code}`)
  await page.waitForSelector('[data-page="selfResetPassword"]')
  await page.waitForFunction(
    () => document.querySelector('[data-field="account"] input, input[data-field="account"]')?.value === 'demo',
  )
  const fillBoth = async (a, b) => {
    await page.fill('input[data-field="new-password"]', a)
    await page.fill('input[data-field="repeat-password"]', b)
    await page.click('[data-action="reset"]')
  }
  await fillBoth('New&Pass#1', 'Other')
  await toast(page, '两次输入的新密码不一致')
  assert.equal(h.service.calls('PUT', '/pro/system/user/selfResetPassword').length, 0)
  await fillBoth('New&Pass#1', 'New&Pass#1')
  await page.waitForSelector('[data-form="login"]')
  // A password with "&" and "#" travels percent-encoded and signs in.
  await signInByForm(page, 'demo', 'New&Pass#1')
  await page.waitForSelector('[data-page="layout"]')
  assert.deepEqual(errors, [])
  await page.close()
})

test('a sign-in that demands a new password holds the page until it is changed', async () => {
  h.service.requirePasswordChange('demo')
  const { page, errors } = await open('#/login')
  await signInByForm(page)
  const dialog = page.locator('[data-dialog="forced-password"]')
  await dialog.waitFor()
  await page.keyboard.press('Escape')
  await page.locator('.el-overlay .el-dialog__headerbtn').last().click()
  assert.equal(await dialog.isVisible(), true)

  await page.fill('[data-dialog="forced-password"] input[data-field="new-password"]', 'Fresh#2026')
  await page.fill('[data-dialog="forced-password"] input[data-field="repeat-password"]', 'Fresh#2026')
  await page.click('[data-dialog="forced-password"] [data-action="change-password"]')
  await dialog.waitFor({ state: 'hidden' })
  const change = h.service.calls('PUT', '/pro/mconfig/userConfig/changePassword')
  assert.equal(change.length, 1)
  assert.deepEqual(change[0].query, { account: 'demo', password: 'Fresh#2026' })
  const cached = await page.evaluate(() => JSON.parse(JSON.parse(localStorage.getItem('CorvinbaseUser')).v))
  assert.equal(cached.forceChangePasswordFlag, 'NO')
  await page.reload()
  // The frame decides on the dialog as it mounts, in the same pass that draws the desktop page;
  // each later call into the page runs after that pass, so what it shows is the decision.
  await page.waitForSelector('[data-page="desktop"]')
  assert.equal(await dialog.isVisible(), false)
  assert.deepEqual(errors, [])
  await page.close()
})

test('QR sign-in: the poll starts 5 s after opening and signs in once the code is confirmed', async () => {
  const { page, errors } = await open('#/login', { clock: true })
  await page.waitForSelector('[data-form="login"]')
  await page.click('[data-action="wechat"]')
  await page.waitForSelector('[data-dialog="wechat-login"] img[alt="微信扫码登录"]')
  const [sessionId] = h.service.qrSessionIds()
  // Four parts joined by "_": a number, then three groups of four hex digits.
  assert.match(sessionId, /^\d+_[0-9a-f]{4}_[0-9a-f]{4}_[0-9a-f]{4}$/)
  assert.equal(h.service.calls('GET', '/pro/wx/wxUser/loginByWechat').length, 0)
  await page.clock.fastForward(5000)
  await waitUntil(() => h.service.calls('GET', '/pro/wx/wxUser/loginByWechat').length >= 1)
  h.service.confirmQr(sessionId)
  await page.waitForSelector('[data-page="desktop"]')
  assert.equal(hashOf(page), '#/desktop/index')
  const stored = await storage(page)
  for (const key of SESSION_KEYS) assert.ok(stored[key])
  assert.equal(stored[REMEMBERED_KEY], undefined)
  assert.deepEqual(errors, [])
  await page.close()
})

test('closing the QR dialog ends its poll', async () => {
  const { page } = await open('#/login', { clock: true })
  await page.waitForSelector('[data-form="login"]')
  await page.click('[data-action="wechat"]')
  await page.waitForSelector('[data-dialog="wechat-login"] img')
  await page.locator('[data-dialog="wechat-login"] .el-dialog__headerbtn').click()
  await page.locator('[data-dialog="wechat-login"]').waitFor({ state: 'hidden' })
  await page.clock.fastForward(6000)
  // A request the page sends after the fast-forward arrives after any poll the timers fired.
  await page.evaluate((url) => fetch(`${url}/pro/__after-fast-forward`).catch(() => {}), h.service.url)
  await waitUntil(() => h.service.calls('GET', '/pro/__after-fast-forward').length === 1)
  assert.equal(h.service.calls('GET', '/pro/wx/wxUser/loginByWechat').length, 0)
  await page.close()
})

test('account and security: the nickname saves alone; the account renames once with a new token', async () => {
  const { page, errors, user } = await openSignedIn('#/desktop/index')
  await page.waitForSelector('[data-page="desktop"]')
  await userCommand(page, 'account')
  const dialog = page.locator('[data-dialog="account"]')
  await dialog.locator('[data-account-name]').waitFor()
  assert.equal(await dialog.locator('[data-account-name]').textContent(), 'demo')

  await dialog.locator('[data-action="edit-name"]').click()
  await dialog.locator('[data-field="name"] input, input[data-field="name"]').fill('  新昵称  ')
  await dialog.locator('[data-action="save-name"]').click()
  await toast(page, '保存成功')
  assert.deepEqual(h.service.calls('PUT', '/pro/mconfig/userConfig/modifyAccount')[0].body, {
    account: 'demo',
    name: '新昵称',
  })
  assert.equal(await page.locator('.el-message-box').count(), 0)
  assert.equal(await page.textContent('.user-info__name'), '新昵称')

  await dialog.locator('[data-action="edit-account"]').click()
  await dialog.locator('[data-field="account"] input, input[data-field="account"]').fill(' renamed1 ')
  await dialog.locator('[data-action="save-account"]').click()
  await page.locator('.el-message-box', { hasText: '账号仅可修改一次，修改后需使用新账号登录，是否继续？' }).waitFor()
  const reloaded = page.waitForEvent('load')
  await confirmBox(page)
  await toast(page, '账号已更新，其他设备需使用新账号登录')
  await reloaded
  await page.waitForSelector('[data-page="desktop"]')
  const stored = await storage(page)
  const token = JSON.parse(JSON.parse(stored.CorvinbaseToken).v)
  assert.notEqual(token, user.token)
  assert.ok(h.service.userOfToken(token))
  assert.equal(JSON.parse(JSON.parse(stored.CorvinbaseUser).v).account, 'renamed1')

  // The second change is refused in the dialog.
  await userCommand(page, 'account')
  await dialog.locator('[data-account-name]').waitFor()
  const button = dialog.locator('[data-action="edit-account"]')
  assert.equal((await button.textContent()).trim(), '不可修改')
  assert.equal(await button.isDisabled(), true)
  await dialog.locator('[data-row="account"]').click()
  await toast(page, '账号仅可修改一次')
  assert.deepEqual(errors, [])
  await page.close()
})

test('binding WeChat from the account dialog switches the caption and closes the panel', async () => {
  const { page, errors } = await openSignedIn('#/desktop/index', seededUser(), { clock: true })
  await page.waitForSelector('[data-page="desktop"]')
  await userCommand(page, 'account')
  const dialog = page.locator('[data-dialog="account"]')
  await dialog.locator('[data-wechat-caption]').waitFor()
  assert.equal(await dialog.locator('[data-wechat-caption]').textContent(), '未绑定，绑定后可扫码登录')
  await dialog.locator('[data-action="wechat"]').click()
  await dialog.locator('img[alt="绑定微信"]').waitFor()
  h.service.confirmBind()
  await page.clock.fastForward(2000)
  await toast(page, '绑定成功，后续可使用微信扫码登录')
  await dialog.locator('[data-panel="wechat"]').waitFor({ state: 'detached' })
  assert.equal(
    await dialog.locator('[data-wechat-caption]').textContent(),
    '已绑定，可扫码登录并在小程序端访问同一份数据',
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test('a narrow window hides the menu; opened, it floats over an overlay that closes it', async () => {
  const { page, errors } = await openSignedIn('#/desktop/index')
  await page.setViewportSize({ width: 600, height: 800 })
  await page.waitForSelector('[data-page="desktop"]')
  await page.waitForFunction(() => document.querySelector('[data-layout-aside]').getBoundingClientRect().width === 0)
  assert.equal(await page.$('[data-menu-overlay]'), null)
  await page.click('[data-collapse]')
  await page.waitForSelector('[data-menu-overlay]')
  await page.waitForFunction(() => document.querySelector('[data-layout-aside]').getBoundingClientRect().width === 200)
  // The breadcrumb is hidden on a narrow window.
  assert.equal(await page.isVisible('[data-breadcrumb]'), false)
  await page.click('[data-menu-overlay]', { position: { x: 500, y: 400 } })
  await page.waitForSelector('[data-menu-overlay]', { state: 'detached' })
  await page.waitForFunction(() => document.querySelector('[data-layout-aside]').getBoundingClientRect().width === 0)
  assert.deepEqual(errors, [])
  await page.close()
})

test('a binding code left unscanned for 5 minutes turns into the refresh placeholder', async () => {
  const { page, errors } = await openSignedIn('#/desktop/index', seededUser(), { clock: true })
  await page.waitForSelector('[data-page="desktop"]')
  await userCommand(page, 'account')
  const dialog = page.locator('[data-dialog="account"]')
  await dialog.locator('[data-action="wechat"]').click()
  await dialog.locator('img[alt="绑定微信"]').waitFor()
  await page.clock.runFor(150 * 2000)
  await dialog.locator('[data-action="refresh-qr"]', { hasText: '二维码已失效，点击刷新' }).waitFor()
  const polls = h.service.calls('GET', '/pro/wx/wxUser/orvela/getBindStatus').length
  assert.equal(polls, 150)
  // A click loads a new code, which is polled again.
  await dialog.locator('[data-action="refresh-qr"]').click()
  await waitUntil(() => h.service.calls('GET', '/pro/wx/wxUser/orvela/getBindMpQrCode').length === 2)
  await dialog.locator('img[alt="绑定微信"]').waitFor()
  assert.deepEqual(errors, [])
  await page.close()
})

test('the two documents open without a session', async (t) => {
  for (const [hash, title] of [
    ['#/privacyPolicy', '隐私政策'],
    ['#/serviceAgreement', '服务协议'],
  ]) {
    await t.test(hash, async () => {
      const { page, errors } = await open(hash)
      await page.waitForSelector('.static-doc__title')
      assert.equal(await page.textContent('.static-doc__title'), title)
      assert.equal(hashOf(page), hash)
      assert.deepEqual(errors, [])
      await page.close()
    })
  }
})
