// What wakes an idle page: every timer callback and animation frame the page runs while nobody
// touches it, grouped by the place in the built code that armed it, on the sign-in page and on the
// signed-in desktop (built page in Debian's chromium, the stand-in service on loopback).
// Run after `make build` (or `cd web && npx vite build`):
//   node bench/idle-timers.mjs [seconds]      (default 10 s of idle per page)
import { startHarness } from '../tests/lib/harness.mjs'

const idleMs = Number(process.argv[2] || 10) * 1000
const SETTLE_MS = 3000

/* global window */
function countWakeUps() {
  const counts = new Map()
  let counting = false
  const origin = () => {
    const line =
      new Error().stack
        .split('\n')
        .slice(3)
        .find((l) => !l.includes('countWakeUps')) || '?'
    return line
      .trim()
      .replace(/^at /, '')
      .replace(/\?[^:)]*/, '')
      .replace(/^.*\/assets\//, 'assets/')
  }
  const wrap = (fn, kind, where) =>
    typeof fn !== 'function'
      ? fn
      : function wrapped(...args) {
          if (counting) counts.set(`${kind} ${where}`, (counts.get(`${kind} ${where}`) || 0) + 1)
          return fn.apply(this, args)
        }
  for (const name of ['setTimeout', 'setInterval']) {
    const real = window[name]
    window[name] = (fn, ms, ...rest) => real(wrap(fn, `${name}(${ms ?? 0})`, origin()), ms, ...rest)
  }
  const raf = window.requestAnimationFrame
  window.requestAnimationFrame = (fn) => raf(wrap(fn, 'requestAnimationFrame', origin()))
  window.__idleWakeUps = {
    start() {
      counts.clear()
      counting = true
    },
    stop() {
      counting = false
      return [...counts].sort((a, b) => b[1] - a[1])
    },
  }
}

async function idleOn(page, label) {
  await page.waitForTimeout(SETTLE_MS)
  await page.evaluate(() => window.__idleWakeUps.start())
  await page.waitForTimeout(idleMs)
  const rows = await page.evaluate(() => window.__idleWakeUps.stop())
  const total = rows.reduce((sum, [, n]) => sum + n, 0)
  console.log(`\n${label}: ${total} wake-ups in ${idleMs / 1000} s`)
  for (const [where, n] of rows) console.log(`${String(n).padStart(6)}  ${where}`)
  return total
}

const harness = await startHarness()
try {
  const signIn = await harness.newPage()
  await signIn.page.addInitScript(countWakeUps)
  await signIn.page.goto(`${harness.service.url}/index.html#/login`)
  await signIn.page.locator('[data-form="login"]').waitFor()
  await idleOn(signIn.page, 'sign-in page')
  await signIn.page.close()

  const desktop = await harness.newPage({ signedIn: true })
  await desktop.page.addInitScript(countWakeUps)
  await desktop.page.goto(`${harness.service.url}/index.html#/desktop/index`)
  await desktop.page.locator('[data-page="desktop"]').waitFor()
  await idleOn(desktop.page, 'desktop')
  await desktop.page.close()
} finally {
  await harness.close()
}
