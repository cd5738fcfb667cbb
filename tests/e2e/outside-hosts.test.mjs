// The page calls no host but the service (and the storage host it hands out, on loopback too): every
// page of the demo account's menus and every panel of the form designer, with each request the
// browser makes for them (pages, frames and workers) recorded.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const h = useHarness()

/**
 * Records every request of the browser (all pages, frames and workers) and the web sockets of
 * `page`: `outside()` lists those to a host other than loopback, `settled()` whether every request
 * but the long-lived event streams has been answered or has failed.
 */
function recordRequests(page) {
  const seen = []
  const pending = new Set()
  const onRequest = (request) => {
    seen.push(request.url())
    if (request.resourceType() !== 'eventsource') pending.add(request)
  }
  const onDone = (request) => pending.delete(request)
  const { context } = h.browser
  context.on('request', onRequest)
  context.on('requestfinished', onDone)
  context.on('requestfailed', onDone)
  page.on('websocket', (socket) => seen.push(socket.url()))
  return {
    outside: () =>
      seen.filter((address) => {
        const url = new URL(address)
        return ['http:', 'https:', 'ws:', 'wss:'].includes(url.protocol) && url.hostname !== '127.0.0.1'
      }),
    settled: () => pending.size === 0,
    count: () => seen.length,
    stop() {
      context.off('request', onRequest)
      context.off('requestfinished', onDone)
      context.off('requestfailed', onDone)
    },
  }
}

/**
 * Clicks `target`, closing first whatever dialog stands in its way: a page that is a dialog of its
 * own (the personal settings, the task quadrant) opens it once its answers are in, which may be
 * after its requests were seen settled.
 */
async function clickPastDialogs(page, target) {
  await waitUntil(
    async () => {
      try {
        await target.click({ timeout: 2000 })
        return true
      } catch {
        for (const close of await page.locator('.el-overlay-dialog:visible .el-dialog__headerbtn').all())
          await close.click().catch(() => {})
        return false
      }
    },
    { message: 'a dialog kept the menu covered' },
  )
}

test('every page of the demo menus and every panel of the form designer call only the service', async () => {
  h.service.reset()
  h.service.seedDemo()
  const { page, errors } = await h.newPage({ signedIn: true })
  await page.setViewportSize({ width: 1440, height: 900 })
  const requests = recordRequests(page)
  try {
    await page.goto(`${h.service.url}/index.html#/desktop/index`)
    await page.locator('[data-page="desktop"]').waitFor()

    // the sidebar's entries, each with the sub-menus holding it (outermost first)
    const entries = await page.locator('.el-menu-item[data-menu-path]').evaluateAll((items) =>
      items.map((item) => {
        const parents = []
        for (
          let node = item.parentElement?.closest('.el-sub-menu');
          node;
          node = node.parentElement?.closest('.el-sub-menu')
        )
          parents.unshift(node.dataset.menuPath)
        return { path: item.dataset.menuPath, title: item.innerText.trim(), parents }
      }),
    )
    assert.ok(entries.length >= 40, `only ${entries.length} menu entries`)
    const activeTab = page.locator('.tags-view__tab.is-active')
    for (const { path, title, parents } of entries) {
      const item = page.locator(`.el-menu-item[data-menu-path="${path}"]`)
      for (const parent of parents) {
        if (!(await item.isVisible()))
          await clickPastDialogs(page, page.locator(`.el-sub-menu[data-menu-path="${parent}"] > .el-sub-menu__title`))
      }
      await clickPastDialogs(page, item)
      // the page is open once its tab is the active one, and done loading once its requests are answered
      await waitUntil(async () => (await activeTab.innerText()).trim() === title, {
        message: `"${title}" (${path}) opened no tab`,
      })
      await waitUntil(() => requests.settled(), { message: `the requests of "${title}" were not answered` })
      assert.deepEqual(requests.outside(), [], `after "${title}" (${path})`)
    }

    // the form designer (opened from a view's "高级配置"): every panel it offers
    await page.goto(`${h.service.url}/index.html#/entityconfig/advanceViewConfig?id=ev-add`)
    const designer = page.locator('.advance-view-config[data-loaded="true"]')
    await designer.waitFor()
    const modules = designer.locator('._fc-l-menu-item')
    for (let i = 0; i < (await modules.count()); i++) {
      await modules.nth(i).click()
      // a panel that takes a prompt is given one and sent
      const prompt = designer.locator('._fc-l ._fd-ai-input-field:visible')
      if (await prompt.count()) {
        await prompt.first().fill('一个请假表单')
        await designer.locator('._fc-l ._fd-ai-send-btn').click()
      }
      await waitUntil(() => requests.settled(), {
        message: `the requests of the designer's panel ${i + 1} were not answered`,
      })
    }
    // the widgets panel: every widget it offers added to the canvas (the one added is the one whose
    // settings show), then the settings of the form
    await modules.first().click()
    const widgets = designer.locator('._fc-l-item:visible')
    const offered = await widgets.count()
    assert.ok(offered >= 10, `only ${offered} widgets offered`)
    for (let i = 0; i < offered; i++) await widgets.nth(i).click()
    for (const tab of await designer.locator('._fc-r-tab').all()) await tab.click()
    await designer.locator('._fc-l-tab').last().click()
    await designer.locator('.el-button', { has: page.locator('.icon-preview') }).click()
    await page.locator('._fd-preview-dialog .el-form-item').first().waitFor()
    for (const tab of await page.locator('._fd-preview-tabs .el-tabs__item').all()) await tab.click()
    await waitUntil(() => requests.settled(), { message: 'the requests of the designer were not answered' })
    assert.ok(requests.count() > entries.length, 'requests were recorded')
    assert.deepEqual(requests.outside(), [])
    assert.deepEqual(errors, [])
  } finally {
    requests.stop()
    await page.close()
  }
})
