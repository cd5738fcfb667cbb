// Debian's chromium driven by playwright-core; flags keep it off this machine's closed network.
import os from 'node:os'
import fs from 'node:fs'
import path from 'node:path'
import { webRequire } from './web-modules.mjs'

const { chromium } = webRequire('playwright-core')

export async function launchBrowser() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'orvela-chromium-'))
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: process.env.CHROMIUM_PATH || '/usr/bin/chromium',
    headless: true,
    timezoneId: 'Asia/Shanghai',
    locale: 'zh-CN',
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  })
  return {
    context,
    async close() {
      await context.close()
      fs.rmSync(userDataDir, { recursive: true, force: true })
    },
  }
}
