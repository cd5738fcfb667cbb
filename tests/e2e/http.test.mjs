// The HTTP layer in a real browser against the stand-in service: headers, the failure toasts, and
// the expired-session rule with its delayed reload (on Playwright's fake clock).
import { test, before, after, beforeEach, afterEach } from 'node:test'
import assert from 'node:assert/strict'
import { startHarness, cacheEntry } from '../lib/harness.mjs'
import { buildFixture } from '../lib/fixture-page.mjs'

const PAGE = '/__fixtures/http/index.html'

let harness
let bundle

before(async () => {
  bundle = await buildFixture('http-page', { applicationConfig: false })
  harness = await startHarness({ service: { staticDirs: { '/__fixtures/http/': bundle.dir } } })
})

after(async () => {
  await harness?.close()
  bundle?.remove()
})

beforeEach(() => harness.service.reset())
afterEach(() => harness.assertNoUndeclaredRefusals())

async function openPage(options = { signedIn: true }) {
  return harness.newPage(options)
}

// From here on the page's timers only move when the test moves them.
async function freezeClock(page) {
  await page.clock.pauseAt(new Date(Date.now() + 1000))
}

async function ready(page) {
  await page.goto(`${harness.service.url}${PAGE}`)
  await page.waitForSelector('body[data-ready="1"]', { state: 'attached' })
}

/** Calls an API operation in the page; answers the status it failed with, or "ok". */
function callInPage(page, moduleCode, object, operation, args) {
  return page.evaluate(
    ([m, o, op, a]) =>
      window.__http.api[m][o][op](...a).then(
        () => 'ok',
        (error) => error.response?.status ?? error.message,
      ),
    [moduleCode, object, operation, args],
  )
}

async function toastTexts(page) {
  return page.$$eval('.el-message', (nodes) => nodes.map((n) => n.textContent.trim()))
}

test('a change request carries the session headers and shows the service message', async (t) => {
  const { page, user } = await openPage()
  t.after(
    harness.service.route('PUT', '/pro/personaltask/task/:id/changeStatus', ({ params, query }) => ({
      data: { id: params.id, status: query.status },
      message: '任务已完成',
    })),
  )
  await ready(page)
  assert.equal(await callInPage(page, 'personaltask', 'task', 'changeStatus', ['t1', 'COMPLETED']), 'ok')
  await page.waitForSelector('.el-message')
  assert.deepEqual(await toastTexts(page), ['任务已完成'])
  const [sent] = harness.service.requests('/pro/personaltask/task/t1/changeStatus')
  assert.equal(sent.method, 'PUT')
  assert.deepEqual(sent.query, { status: 'COMPLETED' })
  assert.equal(sent.headers['x-token'], user.token)
  assert.equal(sent.headers['x-platform'], 'WEB')
  await page.close()
})

test('failures show the exact toast of their kind', async (t) => {
  const cases = [
    [
      'a 400 with the service message',
      { status: 400, body: { data: null, message: '任务名称不能为空' } },
      '任务名称不能为空',
    ],
    [
      'an HTML error page',
      {
        status: 500,
        contentType: 'text/html',
        body: '<html><head><title>500 Internal Server Error</title></head><body><h1>boom</h1></body></html>',
      },
      '500 Internal Server Error',
    ],
    ['a non-JSON 500', { status: 500, body: 'upstream exploded' }, 'upstream exploded'],
    ['a 502', { status: 502, body: 'bad gateway' }, '服务器错误，请稍后重试'],
    ['a dropped connection', { drop: true }, '请求远程服务器失败'],
  ]
  const { page } = await openPage()
  await ready(page)
  for (const [name, fault, text] of cases) {
    await t.test(name, async () => {
      const remove = harness.service.fault({ method: 'POST', path: '/pro/system/param/', ...fault })
      // each case is an action of its own (a key pressed): after the 502 the service counts as out,
      // and one action says one failure while it is
      await page.keyboard.press('Shift')
      await callInPage(page, 'system', 'param', 'add', [{ name: 'x' }])
      remove()
      // one toast at a time: the previous case's toast leaves, only this one stays
      await page.waitForFunction((want) => {
        const texts = [...document.querySelectorAll('.el-message')].map((n) => n.textContent.trim())
        return texts.length === 1 && texts[0] === want
      }, text)
    })
  }
  // nothing of the session was lost on the way
  assert.notEqual(await page.evaluate(() => localStorage.getItem('CorvinbaseToken')), null)
  await page.close()
})

test('a success shown after a failure replaces it at once: one toast at a time, none waits', async (t) => {
  const { page } = await openPage()
  await ready(page)
  // when each toast text is on screen (leaving toasts no longer count), on the page's real clock
  await page.evaluate(() => {
    window.__toastTimes = []
    const onScreen = () =>
      [...document.querySelectorAll('.el-message')]
        .filter((n) => !/leave/.test(n.className))
        .map((n) => n.textContent.trim())
    new MutationObserver(() => window.__toastTimes.push({ at: performance.now(), texts: onScreen() })).observe(
      document.body,
      { childList: true, subtree: true, attributes: true },
    )
  })
  t.after(
    harness.service.fault({
      method: 'POST',
      path: '/pro/system/param/',
      status: 400,
      body: { data: null, message: '名称重复，保存失败' },
    }),
  )
  assert.equal(await callInPage(page, 'system', 'param', 'add', [{ name: 'x' }]), 400)
  await page.evaluate(() => window.__http.showToast('success', '已保存'))
  await page.waitForFunction(() => window.__toastTimes.some((s) => s.texts.includes('已保存')))
  const times = await page.evaluate(() => window.__toastTimes)
  const first = (text) => times.find((s) => s.texts.includes(text))?.at
  const failureUp = first('名称重复，保存失败')
  assert.ok(failureUp !== undefined, 'the failure was shown')
  assert.ok(
    times.every((s) => s.texts.length <= 1),
    'one toast at a time',
  )
  // the success took the failure's place as it came: the failure had not run its time out (3 s)
  const successUp = times.find((s) => s.texts.includes('已保存'))
  assert.deepEqual(successUp.texts, ['已保存'])
  assert.ok(
    times.some((s) => s.at < successUp.at && s.texts.includes('名称重复，保存失败')),
    'the failure stood until the success came',
  )
  await page.close()
})

test('a 401 clears the session, keeps the unsaved draft and reloads after 2 s', async () => {
  const { page } = await openPage()
  await page.clock.install()
  await ready(page)
  await page.evaluate(
    ([draft]) => {
      localStorage.setItem('dn_draft:demo:2026-12-14', draft)
      localStorage.setItem('lang', '"en"')
      window.__beforeReload = true
    },
    [JSON.stringify({ content: '写到一半', savedAt: 1 })],
  )
  await freezeClock(page)
  harness.service.fault({
    method: 'GET',
    path: '/pro/mconfig/tavikConfig/getMyConfig',
    status: 401,
    body: { message: 'expired' },
    times: 1,
  })
  assert.equal(await callInPage(page, 'mconfig', 'tavikConfig', 'getMyConfig', []), 401)
  await page.waitForSelector('.el-message')
  assert.deepEqual(await toastTexts(page), ['未登录或会话超时，请重新登录'])
  const storage = await page.evaluate(() => Object.keys(localStorage).sort())
  assert.deepEqual(storage, ['dn_draft:demo:2026-12-14'])

  await page.clock.runFor(1999)
  assert.equal(await page.evaluate(() => window.__beforeReload), true)
  const reloaded = page.waitForEvent('load')
  await page.clock.runFor(1)
  await reloaded
  await page.waitForSelector('body[data-ready="1"]', { state: 'attached' })
  assert.equal(await page.evaluate(() => window.__beforeReload), undefined)
  assert.equal(await page.evaluate(() => localStorage.getItem('CorvinbaseToken')), null)
  assert.equal(
    await page.evaluate(() => localStorage.getItem('dn_draft:demo:2026-12-14')),
    JSON.stringify({ content: '写到一半', savedAt: 1 }),
  )
  await page.close()
})

test('the service refuses a request without a session and the page reacts as to an expiry', async () => {
  const { page } = await openPage({ signedIn: false })
  await page.clock.install()
  await ready(page)
  await page.evaluate((entry) => localStorage.setItem('CorvinbaseToken', entry), cacheEntry('stale-token'))
  await freezeClock(page)
  assert.equal(await callInPage(page, 'system', 'param', 'page', [{ pageNum: 1 }]), 401)
  await page.waitForSelector('.el-message')
  assert.deepEqual(await toastTexts(page), ['未登录或会话超时，请重新登录'])
  assert.equal(await page.evaluate(() => localStorage.getItem('CorvinbaseToken')), null)
  const [sent] = harness.service.requests('/pro/system/param/page')
  assert.equal(sent.headers['x-token'], 'stale-token')
  await page.close()
})

test('inside the shell a download streams the file and writes it where the user chose', async (t) => {
  const { page, shell, user } = await openPage({
    signedIn: true,
    shell: { answers: { 'dialog|save': '/home/tester/Downloads/报告.txt' } },
  })
  const content = '第一行\nsecond line\n'
  t.after(
    harness.service.route('GET', '/pro/support/attachment/:id/download', () => ({
      raw: {
        headers: {
          'Content-Type': 'text/plain; charset=utf-8',
          'Content-Length': String(Buffer.byteLength(content)),
          'Content-Disposition': `attachment; filename="../../evil.txt"; filename*=UTF-8''${encodeURIComponent('../报告.txt')}`,
        },
        body: content,
      },
    })),
  )
  await ready(page)
  await page.evaluate(() => window.__http.api.support.attachment.download('a1'))
  await page.waitForSelector('.el-message')
  assert.deepEqual(await toastTexts(page), ['下载完成：/home/tester/Downloads/报告.txt'])

  const [sent] = harness.service.requests('/pro/support/attachment/a1/download')
  assert.equal(sent.query['X-Token'], user.token)
  const [dialog] = await shell.calls('dialog|save')
  assert.deepEqual(dialog.args, { defaultPath: '/home/tester/Downloads/报告.txt' })
  const [write] = await shell.calls('fs|write_file')
  assert.equal(write.args.path, '/home/tester/Downloads/报告.txt')
  assert.equal(Buffer.from(write.args.contents).toString('utf8'), content)

  // API calls made inside the shell name the desktop platform
  await page.evaluate(() => window.__http.api.system.param.list({}))
  assert.equal(harness.service.requests('/pro/system/param/list')[0].headers['x-platform'], 'DESKTOP')
  await page.close()
})

test('inside the shell a download that breaks off midway shows the failure and writes nothing', async () => {
  const { page, shell } = await openPage({ signedIn: true, shell: {} })
  harness.service.fault({ method: 'GET', path: '/pro/personaltask/task/exportIcs', partial: 'BEGIN:VCALENDAR\n' })
  await ready(page)
  await page.evaluate(() => window.__http.api.personaltask.task.exportIcs())
  await page.waitForFunction(() =>
    [...document.querySelectorAll('.el-message')].some((n) => n.textContent.includes('下载失败：')),
  )
  const [text] = await toastTexts(page)
  assert.match(text, /^下载失败：/)
  assert.doesNotMatch(text, /X-Token/)
  assert.deepEqual(await shell.calls('fs|write_file'), [])
  await page.close()
})

test('in a browser a download goes through the client with the token in the header', async (t) => {
  const { page, user } = await openPage()
  t.after(
    harness.service.route('GET', '/pro/system/user/exportExcel', () => ({
      raw: {
        headers: {
          'Content-Type': 'application/octet-stream',
          'Content-Disposition': 'attachment; filename="../../users.xlsx"',
        },
        body: 'xlsx-bytes',
      },
    })),
  )
  await ready(page)
  const downloaded = page.waitForEvent('download')
  await page.evaluate(() => window.__http.api.system.user.export({ status: 'NORMAL' }))
  const file = await downloaded
  // the object names its export itself: label, local time, extension
  assert.match(file.suggestedFilename(), /^用户\d{14}\.xlsx$/)
  const [sent] = harness.service.requests('/pro/system/user/exportExcel')
  assert.deepEqual(sent.query, { status: 'NORMAL' })
  assert.equal(sent.headers['x-token'], user.token)
  await page.close()
})

test('the fake shell records subscriptions and delivers native events like the shell', async () => {
  const { page, shell } = await openPage({ signedIn: false, shell: {} })
  await ready(page)
  await page.evaluate(() => {
    window.__got = []
    return window.__orvela.listen('navigate-to', (e) => window.__got.push(e))
  })
  assert.equal(await shell.emit('navigate-to', '/tool/tomatoClock'), 1)
  assert.deepEqual(await page.evaluate(() => window.__got), [
    { event: 'navigate-to', id: 1, payload: '/tool/tomatoClock' },
  ])
  assert.deepEqual(await shell.calls('core:event|listen'), [
    { command: 'core:event|listen', args: { event: 'navigate-to' } },
  ])
  await page.close()
})
