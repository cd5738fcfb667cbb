// Small helpers shared by the browser tests: one wait-for-condition, the page's toasts, and the
// page's clock kept in step with the stand-in service's clock.

/**
 * Waits until `check()` (sync or async, run in the test) answers a truthy value and answers that
 * value; fails with `message` after `timeout` ms. A check that throws counts as not yet.
 */
export async function waitUntil(check, { timeout = 10000, interval = 50, message = 'condition not met in time' } = {}) {
  const until = Date.now() + timeout
  let lastError
  for (;;) {
    try {
      const value = await check()
      if (value) return value
    } catch (error) {
      lastError = error
    }
    if (Date.now() > until) throw new Error(lastError ? `${message}: ${lastError.message}` : message)
    await new Promise((resolve) => setTimeout(resolve, interval))
  }
}

/* global window, document, MutationObserver */
function toastRecorder() {
  if (window.__orvelaToasts) return
  window.__orvelaToasts = []
  const record = (node) => {
    if (!(node instanceof HTMLElement)) return
    const boxes = node.matches('.el-message, .el-notification') ? [node] : [...node.querySelectorAll('.el-message, .el-notification')]
    for (const box of boxes) {
      const type = (/el-(?:message|notification)--(\w+)/.exec(box.className) || [])[1] ||
        (box.querySelector('.el-notification__icon')?.className.match(/--(\w+)/) || [])[1] || 'info'
      const text = (box.querySelector('.el-message__content, .el-notification__content, .el-notification__title')?.textContent || box.textContent).trim()
      window.__orvelaToasts.push({ type, text, kind: box.matches('.el-notification') ? 'notification' : 'message' })
    }
  }
  const start = () => new MutationObserver((changes) => changes.forEach((c) => c.addedNodes.forEach(record))).observe(document.body, { childList: true, subtree: true })
  if (document.body) start()
  else document.addEventListener('DOMContentLoaded', start)
}

/**
 * Records every message and notification box the page shows, from before its first script on.
 * Answers {all(), texts(type?), waitFor(text or RegExp, {type}) → the toast}.
 */
export async function captureToasts(page) {
  await page.addInitScript(toastRecorder)
  await page.evaluate(toastRecorder).catch(() => {})
  const all = () => page.evaluate(() => window.__orvelaToasts || [])
  const matches = (toast, text, type) =>
    (!type || toast.type === type) && (text instanceof RegExp ? text.test(toast.text) : toast.text === text)
  return {
    all,
    async texts(type) {
      return (await all()).filter((t) => !type || t.type === type).map((t) => t.text)
    },
    async waitFor(text, { type, timeout } = {}) {
      return waitUntil(async () => (await all()).find((t) => matches(t, text, type)), {
        timeout,
        message: `toast ${text} never shown`,
      })
    },
  }
}

/**
 * Puts the page's clock (Playwright's `page.clock`) and the service's clock at one time. Standing
 * still by default (`setFixedTime`); `running` installs a clock that runs on from there.
 * Call before the page loads, or at any time later to move both.
 */
const runningClocks = new WeakSet()

export async function setClock(page, service, time, { running = false } = {}) {
  const at = time instanceof Date ? time : new Date(typeof time === 'string' && !/[zZ]|[+-]\d\d:?\d\d$/.test(time) ? time.replace(' ', 'T') : time)
  if (running) {
    await page.clock.install({ time: at })
    runningClocks.add(page)
  } else {
    await page.clock.setFixedTime(at)
  }
  service.clock.set(at, { running })
}

/**
 * Moves both clocks on by `ms`: a running clock runs the page's timers on the way
 * (`page.clock.runFor`); a standing one is set to the later time.
 */
export async function advanceClock(page, service, ms) {
  if (runningClocks.has(page)) await page.clock.runFor(ms)
  else await page.clock.setFixedTime(new Date(service.clock.millis() + ms))
  service.clock.advance(ms)
}
