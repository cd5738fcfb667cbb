// The real boot: loading screen, locale, title and the first screen.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { cacheEntry as cached, seedStorage } from '../lib/harness.mjs'
import { useHarness } from '../lib/suite.mjs'

const APP_TITLE = 'Orvela——珍惜此刻，慢慢变好'
const h = useHarness()

async function freshPage(entries = {}) {
  const { page } = await h.newPage()
  await seedStorage(page, entries)
  return page
}

async function openWithStorage(entries, hash = '') {
  const page = await freshPage(entries)
  const errors = []
  page.on('pageerror', (err) => errors.push(err.message))
  await page.goto(`${h.service.url}/index.html${hash}`)
  return { page, errors }
}

test('the loading screen shows the title and the logo before the application mounts', async () => {
  const page = await freshPage()
  // Hold the main script back so the static screen can be read.
  await page.route(/\/assets\/index-.*\.js$/, () => {})
  await page.goto(`${h.service.url}/index.html`, { waitUntil: 'commit' })
  await page.waitForSelector('#app-loading')
  assert.equal(await page.textContent('#app-loading .app-loading__title'), APP_TITLE)
  // The logo sits at the root of the served files, next to index.html.
  assert.equal(await page.$eval('#app-loading img', (img) => img.src), `${h.service.url}/logo.png`)
  assert.equal(await page.getAttribute('html', 'lang'), 'en')
  assert.equal(await page.title(), APP_TITLE)
  await page.close()
})

const LANGUAGE_CASES = [
  { label: 'nothing stored', stored: null, lang: 'zh-CN', loginTitle: '登录' },
  { label: 'stored "en"', stored: 'en', lang: 'en', loginTitle: 'Login' },
  { label: 'stored "fr" (no such language)', stored: 'fr', lang: 'zh-CN', loginTitle: '登录' },
]

for (const c of LANGUAGE_CASES) {
  test(`boots past the loading screen with ${c.label}`, async () => {
    const { page, errors } = await openWithStorage(c.stored ? { lang: cached(c.stored) } : {})
    await page.waitForSelector('[data-page="login"]')
    assert.equal(await page.$('#app-loading'), null)
    assert.equal(await page.getAttribute('html', 'lang'), c.lang)
    assert.equal(await page.title(), `${APP_TITLE} - ${c.loginTitle}`)
    // "/" forwards to the desktop, which needs a session.
    assert.equal(new URL(page.url()).hash, '#/login?redirect=/desktop/index')
    assert.deepEqual(errors, [])
    await page.close()
  })
}

test('a malformed percent-escape in the redirect query still boots', async () => {
  const { page, errors } = await openWithStorage({}, '#/login?redirect=%E0%A4%A')
  await page.waitForSelector('[data-page="login"]')
  assert.equal(await page.title(), `${APP_TITLE} - 登录`)
  assert.deepEqual(errors, [])
  await page.close()
})

test('dark mode follows the system on first start and is stored', async () => {
  const page = await freshPage()
  await page.emulateMedia({ colorScheme: 'dark' })
  await page.goto(`${h.service.url}/index.html`)
  await page.waitForSelector('[data-page="login"]')
  assert.equal(await page.evaluate(() => document.documentElement.classList.contains('dark')), true)
  assert.equal(await page.evaluate(() => JSON.parse(JSON.parse(localStorage.getItem('isDark')).v)), true)
  await page.close()
})
