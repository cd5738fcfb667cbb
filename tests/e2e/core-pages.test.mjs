// Page-core pages and mends in the built application against the stand-in service: system
// messages behind the header bell, a notice whose content tries to run code, a list page kept
// alive between tabs, and answers that are not the service's envelope.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { seedStorage, waitUntil } from '../lib/harness.mjs'
import { DEMO_PASSWORD } from '../service/data/demo-user.mjs'
import { useHarness } from '../lib/suite.mjs'

const h = useHarness({ resetEach: true })

async function open(hash, options = {}) {
  const { page, errors } = await h.newPage({ signedIn: true, ...options })
  await page.setViewportSize({ width: 1366, height: 800 })
  await page.goto(`${h.service.url}/index.html${hash}`)
  return { page, errors }
}

const pageLoads = (prefix) => h.service.calls('GET', new RegExp(`^${prefix}(.*/)?page$`)).length

test('the bell counts unread messages; opening one marks it read and lowers the bell at once', async () => {
  const messages = h.service.records.type('/notification/systemMessage/')
  messages.insert({ id: 'm-read', title: '已读的消息', content: '旧内容', readFlag: 'YES' }, null, { keepId: true })
  messages.insert({ id: 'm-new', title: '新的消息', content: '请查看本周计划', readFlag: 'NO' }, null, { keepId: true })
  const { page, errors } = await open('#/notification/systemMessage')
  const badge = page.locator('[data-bell] .el-badge__content')
  await waitUntil(async () => (await badge.textContent())?.trim() === '1', { message: 'bell never showed 1' })
  const rows = page.locator('[data-page="systemMessage"] .el-table__body-wrapper .el-table__row')
  await waitUntil(async () => (await rows.count()) === 2)

  // an already read message: nothing is sent and closing does not reload the list
  let loads = pageLoads('/pro/notification/systemMessage/')
  await rows.filter({ hasText: '已读的消息' }).dblclick()
  const dialog = page.locator('[data-dialog="systemMessage-view"]')
  await dialog.waitFor()
  assert.equal(await dialog.locator('input').first().inputValue(), '已读的消息')
  await dialog.locator('[data-action="close"]').click()
  await dialog.waitFor({ state: 'hidden' })
  assert.equal(h.service.requests('/pro/notification/systemMessage/m-read/read').length, 0)
  assert.equal(pageLoads('/pro/notification/systemMessage/'), loads)

  // an unread one: marked read, the bell drops to nothing, closing reloads the list
  await rows.filter({ hasText: '新的消息' }).dblclick()
  await dialog.waitFor()
  await waitUntil(() => h.service.requests('/pro/notification/systemMessage/m-new/read').length === 1, {
    message: 'never marked read',
  })
  await waitUntil(async () => !(await badge.isVisible()), { message: 'the bell kept its count' })
  assert.equal(await dialog.locator('textarea').inputValue(), '请查看本周计划')
  loads = pageLoads('/pro/notification/systemMessage/')
  await dialog.locator('[data-action="close"]').click()
  await waitUntil(() => pageLoads('/pro/notification/systemMessage/') === loads + 1, { message: 'list not reloaded' })
  await waitUntil(async () => (await rows.filter({ hasText: '新的消息' }).textContent()).includes('是'))

  // leaving the kept-alive list for another page (a tray "navigate-to", say) does not leave its dialog over that page
  await rows.filter({ hasText: '已读的消息' }).dblclick()
  await dialog.waitFor()
  await page.evaluate(() => (window.location.hash = '#/desktop/index'))
  await dialog.waitFor({ state: 'hidden' })
  assert.deepEqual(errors, [])
  await page.close()
})

test('the bell shows the messages as they are now: a notice that came after the first load is listed', async () => {
  const messages = h.service.records.type('/notification/systemMessage/')
  messages.insert({ id: 'm-old', title: '先到的消息', readFlag: 'YES' }, null, { keepId: true })
  const { page, errors } = await open('#/notification/systemMessage')
  const rows = page.locator('[data-page="systemMessage"] .el-table__body-wrapper .el-table__row')
  await waitUntil(async () => (await rows.count()) === 1, { message: 'the first load never listed one message' })

  // the kept tab goes to the background; a notice arrives meanwhile; the bell brings the list back
  await page.evaluate(() => (window.location.hash = '#/desktop/index'))
  await page.locator('[data-page="systemMessage"]').waitFor({ state: 'hidden' })
  messages.insert({ id: 'm-later', title: '后到的通知消息', readFlag: 'NO' }, null, { keepId: true })
  await page.click('[data-bell]')
  await waitUntil(async () => (await rows.filter({ hasText: '后到的通知消息' }).count()) === 1, {
    message: 'the bell showed the list of the first load',
  })

  // on the list itself the bell reloads it in place
  messages.insert({ id: 'm-last', title: '最后的通知消息', readFlag: 'NO' }, null, { keepId: true })
  const loads = pageLoads('/pro/notification/systemMessage/')
  await page.click('[data-bell]')
  await waitUntil(async () => (await rows.filter({ hasText: '最后的通知消息' }).count()) === 1, {
    message: 'the bell left the open list as it was',
  })
  assert.equal(pageLoads('/pro/notification/systemMessage/'), loads + 1)
  assert.equal(await rows.count(), 3)
  assert.deepEqual(errors, [])
  await page.close()
})

test('a list says it is loading until its first answer, and says it is empty only after one', async () => {
  // The first answer of the message list is held until the test lets it go.
  let release
  const released = new Promise((resolve) => (release = resolve))
  let held = 0
  const { page, errors } = await h.newPage({ signedIn: true })
  await page.setViewportSize({ width: 1366, height: 800 })
  await page.route('**/pro/notification/systemMessage/page*', async (route) => {
    held += 1
    await released
    await route.continue()
  })
  await page.goto(`${h.service.url}/index.html#/notification/systemMessage`)
  await waitUntil(() => held === 1, { message: 'the list never asked for its rows' })
  const table = page.locator('[data-page="systemMessage"] .el-table')
  const emptyText = table.locator('.el-table__empty-text')
  await waitUntil(async () => (await emptyText.textContent())?.trim() === '加载中…', {
    message: 'the waiting list did not say it is loading',
  })
  assert.equal(await table.locator('.el-loading-mask').count(), 1)
  release()
  await waitUntil(async () => (await emptyText.textContent())?.trim() === '暂无数据', {
    message: 'the answered empty list did not say so',
  })
  await waitUntil(
    async () =>
      (await table.locator('.el-loading-mask').count()) === 0 || !(await table.locator('.el-loading-mask').isVisible()),
    {
      message: 'the loading mask stayed',
    },
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test('"设置所有已读" asks, marks every message read and clears the bell', async () => {
  const messages = h.service.records.type('/notification/systemMessage/')
  messages.insert({ title: 'a', readFlag: 'NO' }, null, { keepId: true })
  messages.insert({ title: 'b', readFlag: 'NO' }, null, { keepId: true })
  const { page } = await open('#/notification/systemMessage')
  const badge = page.locator('[data-bell] .el-badge__content')
  await waitUntil(async () => (await badge.textContent())?.trim() === '2')
  await page.click('[data-action="setAllRead"]')
  await page.locator('.el-message-box', { hasText: '是否将所有消息设置为已读' }).locator('.el-button--primary').click()
  await waitUntil(async () => !(await badge.isVisible()), { message: 'bell not cleared' })
  assert.deepEqual(
    messages.all(null).map((m) => m.readFlag),
    ['YES', 'YES'],
  )
  await page.close()
})

// What a hostile notice may try: every one of these must render inert.
const XSS = [
  '# 通知标题',
  '<script>window.__xss = "script"</script>',
  '<img src="x" onerror="window.__xss = \'onerror\'">',
  "[点我](javascript:window.__xss='link')",
  '<svg><script>window.__xss = "svg"</script></svg>',
  '<a href="javascript:window.__xss=1" onclick="window.__xss=2">raw link</a>',
  '<iframe src="javascript:window.__xss=3"></iframe>',
  '## 第二节',
  '[安全的链接](https://example.test/page)',
].join('\n\n')

test('a notice with an XSS corpus renders inert; the reading is counted once shown', async () => {
  h.service.records.type('/support/notice/').insert(
    {
      id: 'n-1',
      title: '安全测试通告',
      content: XSS,
      publisher: '管理员',
      publishTime: '2026-12-10 09:30:00',
      readCount: 4,
    },
    null,
    { keepId: true },
  )
  const { page, errors } = await open('#/support/noticeView?id=n-1')
  const preview = page.locator('[data-markdown-preview]')
  await preview.waitFor()
  await page.locator('[data-toc-line]').first().waitFor()
  const live = await page.evaluate(() => {
    const out = []
    // The rendered note itself; the preview's own contents list carries an icon of ours.
    for (const el of document.querySelectorAll('[data-markdown-preview] .markdown-preview__body *')) {
      if (/^(script|svg|iframe|object|embed)$/i.test(el.tagName)) out.push(el.tagName)
      for (const attr of el.attributes) {
        if (/^on/i.test(attr.name)) out.push(attr.name)
        if (/^(href|src)$/i.test(attr.name) && /^\s*(javascript|data|vbscript):/i.test(attr.value)) out.push(attr.value)
      }
    }
    return { out, flag: window.__xss ?? null }
  })
  assert.deepEqual(live, { out: [], flag: null })
  const safe = page.locator('[data-markdown-preview] a', { hasText: '安全的链接' })
  assert.equal(await safe.getAttribute('href'), 'https://example.test/page')
  assert.equal(await safe.getAttribute('rel'), 'noopener noreferrer')
  assert.deepEqual(
    await page
      .locator('[data-toc-line]')
      .allTextContents()
      .then((t) => t.map((s) => s.trim())),
    ['通知标题', '第二节'],
  )
  assert.equal(
    (await page.locator('[data-notice-meta]').textContent()).trim(),
    '发布时间： 2026-12-10 \u00a0\u00a0 发布人： 管理员 \u00a0\u00a0 访问量： 4',
  )
  await waitUntil(() => h.service.requests('/pro/support/notice/n-1/updateReadCount').length === 1, {
    message: 'reading not counted',
  })
  const view = h.service.requests('/pro/support/notice/n-1/view')[0]
  assert.ok(view.time <= h.service.requests('/pro/support/notice/n-1/updateReadCount')[0].time)
  assert.deepEqual(errors, [])
  await page.close()
})

test('the notice list shows published notices and opens one on double click', async () => {
  const notices = h.service.records.type('/support/notice/')
  notices.insert(
    {
      id: 'n-a',
      title: '放假安排',
      content: '内容',
      publisher: '管理员',
      publishTime: '2026-12-01 08:00:00',
      status: 'NORMAL',
    },
    null,
    { keepId: true },
  )
  notices.insert(
    {
      id: 'n-b',
      title: '草稿',
      content: '内容',
      publisher: '管理员',
      publishTime: '2026-12-02 08:00:00',
      status: 'DRAFT',
    },
    null,
    { keepId: true },
  )
  const { page } = await open('#/support/noticeViewList')
  const rows = page.locator('[data-page="noticeViewList"] .el-table__body-wrapper .el-table__row')
  await rows.first().waitFor()
  assert.equal(await rows.count(), 1)
  assert.ok((await rows.first().textContent()).includes('2026-12-01 08:00:00'))
  await rows.first().dblclick()
  await page.locator('[data-notice-title]', { hasText: '放假安排' }).waitFor()
  await page.close()
})

test('switching tabs keeps a list page and its filter', async () => {
  const { page, errors } = await open('#/system/log')
  const filter = page.locator('.filter-form .el-form-item', { hasText: '操作人账号' }).locator('input')
  await filter.waitFor()
  await filter.fill('登录')
  await page.locator('[data-tab-path="/desktop/index"]').click()
  await page.waitForURL(/#\/desktop\/index/)
  await page.locator('[data-tab-path="/system/log"]').click()
  await page.waitForURL(/#\/system\/log/)
  assert.equal(await filter.inputValue(), '登录')
  assert.deepEqual(errors, [])
  await page.close()
})

test('a sign-in answered with an HTML page fails with a message and keeps the form', async () => {
  h.service.fault({
    method: 'POST',
    path: '/pro/system/user/login',
    status: 200,
    contentType: 'text/html; charset=utf-8',
    body: '<!doctype html><html><body>portal</body></html>',
  })
  // Empty storage: the session an earlier test left in the shared profile is stale once the service
  // was reset, and its 401s would send the page to sign-in again while the form is being filled.
  const { page, toasts } = await h.openPage('/login', {
    ready: '[data-form="login"]',
    beforeOpen: (p) => seedStorage(p),
  })
  await page.fill('[data-form="login"] [data-field="username"] input', 'demo')
  await page.fill('[data-form="login"] [data-field="password"] input', DEMO_PASSWORD)
  await page.click('[data-action="login"]')
  // The recorder keeps every toast shown, so a later one replacing it cannot hide it from the test.
  await toasts.waitFor('服务器返回的数据无法识别，请稍后重试', { type: 'error' })
  assert.equal(await page.inputValue('[data-form="login"] [data-field="username"] input'), 'demo')
  assert.match(page.url(), /#\/login/)
  const login = h.service.requests('/pro/system/user/login')[0]
  assert.deepEqual(login.query, { username: 'demo', password: DEMO_PASSWORD })
  await page.close()
})

test('a list answered with a malformed body drops its loading mask and says so', async () => {
  h.service.fault({
    method: 'GET',
    path: '/pro/system/log/page',
    status: 200,
    contentType: 'application/json',
    body: '{"data": {"records": [',
  })
  const { page } = await open('#/system/log')
  await page.locator('.el-message', { hasText: '服务器返回的数据无法识别，请稍后重试' }).waitFor()
  await waitUntil(async () => (await page.locator('.el-loading-mask:visible').count()) === 0, {
    message: 'loading mask stayed',
  })
  await page.close()
})
