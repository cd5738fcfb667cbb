// The demo account's sidebar as a new user sees it: every visible entry opens a page of its own,
// so no entry repeats the fixed home page under another name.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { waitUntil } from '../lib/harness.mjs'
import { useHarness } from '../lib/suite.mjs'

const h = useHarness()

test('each visible sidebar entry of the demo account leads to a different page', async () => {
  const { page, errors } = await h.newPage({ signedIn: true })
  await page.setViewportSize({ width: 1440, height: 900 })
  await page.goto(`${h.service.url}/index.html#/desktop/index`)
  await page.locator('.el-menu-item:visible').first().waitFor()
  const items = page.locator('.el-menu-item:visible')
  const count = await items.count()
  assert.ok(count >= 5, `only ${count} entries visible`)
  const landed = new Map()
  for (let i = 0; i < count; i++) {
    const item = items.nth(i)
    const label = (await item.innerText()).trim()
    await item.click()
    // The page has opened once the active tab carries the entry's title.
    const activeTab = page.locator('.tags-view__tab.is-active')
    await waitUntil(async () => (await activeTab.innerText()).trim() === label, {
      message: `"${label}" opened no tab of its own`,
    })
    const hash = (await page.evaluate(() => location.hash)).split('?')[0]
    assert.ok(!landed.has(hash), `"${label}" opens ${hash}, as "${landed.get(hash)}" does`)
    landed.set(hash, label)
  }
  assert.deepEqual(errors, [])
})
