// Helpers of the calendar browser tests: a signed-in page at a fixed local time, with the
// service's clock kept in step, and the toasts the page showed.

/* global document, MutationObserver, sessionStorage, localStorage */
function recordToasts() {
  if (!sessionStorage.getItem('__isolated')) {
    sessionStorage.setItem('__isolated', '1')
    localStorage.removeItem('taskCalendarLeftPanelWidth')
  }
  // A message node may be reused for the next toast, so a node counts again when its text changes.
  const seen = new WeakMap()
  new MutationObserver(() => {
    for (const node of document.querySelectorAll('.el-message')) {
      const text = node.textContent.trim()
      if (!text || seen.get(node) === text) continue
      seen.set(node, text)
      const list = JSON.parse(sessionStorage.getItem('__toasts') || '[]')
      list.push(text)
      sessionStorage.setItem('__toasts', JSON.stringify(list))
    }
  }).observe(document, { childList: true, subtree: true, characterData: true })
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
  await page.addInitScript(recordToasts)
  await page.setViewportSize({ width, height })
  await page.clock.install({ time: ms })
  await page.goto(`${h.service.url}/index.html${hash}`)
  return { page, errors }
}

/**
 * Waits until the page has shown a toast containing the text. Polled from here: the page's own
 * timers run on the installed fake clock.
 */
export async function waitToast(page, text, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs
  for (;;) {
    const shown = await page.evaluate(
      (want) =>
        [...document.querySelectorAll('.el-message')].some((node) => node.textContent.includes(want)) ||
        JSON.parse(sessionStorage.getItem('__toasts') || '[]').some((t) => t.includes(want)),
      text,
    )
    if (shown) return
    if (Date.now() > deadline) {
      const seen = await page.evaluate(() => sessionStorage.getItem('__toasts'))
      throw new Error(`no toast "${text}"; toasts so far: ${seen}`)
    }
    await new Promise((resolve) => setTimeout(resolve, 100))
  }
}

/** The recorded requests of the service with that method and path. */
export const requestsOf = (h, method, path) => h.service.requests(path).filter((e) => e.method === method && e.path === path)

/** Waits until no toast is on screen (the page shows one toast at a time). */
export async function waitToastsGone(page, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs
  while (await page.locator('.el-message').count()) {
    if (Date.now() > deadline) throw new Error('a toast stays on screen')
    await new Promise((resolve) => setTimeout(resolve, 100))
  }
}
