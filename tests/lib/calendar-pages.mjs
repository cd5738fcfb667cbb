// Helpers of the calendar browser tests: a signed-in page at a fixed local time, with the
// service's clock kept in step, and the toasts the page showed.

import { captureToasts, toastsOf, waitUntil } from './helpers.mjs'

/* global sessionStorage, localStorage */
// Each tab starts with the calendar's left panel at its default width.
function resetPanelWidthOnce() {
  if (!sessionStorage.getItem('__isolated')) {
    sessionStorage.setItem('__isolated', '1')
    localStorage.removeItem('taskCalendarLeftPanelWidth')
  }
}

/** Pins the service's clock to `ms` (the tests' clock). */
export function pinServiceClock(service, ms) {
  if (service.clock && typeof service.clock.set === 'function') service.clock.set(ms)
  else service.clock = { now: () => ms }
}

/**
 * Opens `hash` signed in as the demo account with the page clock at `at` (a local time text with
 * offset, e.g. "2025-10-01T10:00:00+08:00"); the service's clock follows.
 */
export async function openAt(h, hash, at, { width = 1440, height = 900 } = {}) {
  const ms = new Date(at).getTime()
  pinServiceClock(h.service, ms)
  const { page } = await h.newPage({ signedIn: true })
  const errors = []
  page.on('pageerror', (err) => errors.push(err.message))
  await page.addInitScript(resetPanelWidthOnce)
  await captureToasts(page)
  await page.setViewportSize({ width, height })
  await page.clock.install({ time: ms })
  await page.goto(`${h.service.url}/index.html${hash}`)
  return { page, errors }
}

/**
 * Waits until the page has shown a toast containing the text. Polled from here: the page's own
 * timers run on the installed fake clock.
 */
export function waitToast(page, text, timeoutMs = 10000) {
  return toastsOf(page).waitFor((shown) => shown.includes(text), { timeout: timeoutMs })
}

/** The recorded requests of the service with that method and path. */
export const requestsOf = (h, method, path) => h.service.calls(method, path)

/** Waits until no toast is on screen (the page shows one toast at a time). */
export function waitToastsGone(page, timeoutMs = 10000) {
  return waitUntil(async () => (await page.locator('.el-message').count()) === 0, {
    timeout: timeoutMs,
    interval: 100,
    message: 'a toast stays on screen',
  })
}
