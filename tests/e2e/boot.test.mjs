import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import { startService } from '../service/server.mjs'
import { launchBrowser } from '../lib/browser.mjs'

let service
let browser

before(async () => {
  service = await startService()
  browser = await launchBrowser()
})

after(async () => {
  await browser?.close()
  await service?.close()
})

test('the built page boots in the browser', async () => {
  const page = await browser.context.newPage()
  await page.goto(`${service.url}/index.html`)
  await page.waitForSelector('#boot-ready')
  assert.equal(await page.textContent('#boot-ready'), 'Orvela')
})
