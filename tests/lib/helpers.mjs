// Small helpers shared by the browser and desktop tests: one wait-for-condition, the page's
// toasts, and the page's clock kept in step with the stand-in service's clock.

/**
 * Waits until `check()` (sync or async, run in the test) answers a truthy value and answers that
 * value; fails with `message` after `timeout` ms. A check that throws counts as not yet. The
 * default is Playwright's own wait: a page that loads slowly on a busy machine is not a failure.
 */
export async function waitUntil(check, { timeout = 30000, interval = 50, message = 'condition not met in time' } = {}) {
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

/* global window, document, sessionStorage, MutationObserver */
// Kept in the tab's session storage, so the toasts shown before a reload still count after it.
const TOASTS_KEY = '__orvelaToasts'

function toastRecorder(key) {
  // a sandboxed frame (an external page framed in a tab) has no storage: the page's own frame only
  if (window !== window.top || window.__orvelaToastRecorder) return
  window.__orvelaToastRecorder = true
  const BOXES = '.el-message, .el-notification'
  // A box may be reused for the next toast: a box counts again when its text changes.
  const seen = new WeakMap()
  const record = (box) => {
    const type =
      (/el-(?:message|notification)--(\w+)/.exec(box.className) || [])[1] ||
      (box.querySelector('.el-notification__icon')?.className.match(/--(\w+)/) || [])[1] ||
      'info'
    const text = (
      box.querySelector('.el-message__content, .el-notification__content, .el-notification__title')?.textContent ||
      box.textContent
    ).trim()
    if (!text || seen.get(box) === text) return
    seen.set(box, text)
    const list = JSON.parse(sessionStorage.getItem(key) || '[]')
    list.push({ type, text, kind: box.matches('.el-notification') ? 'notification' : 'message' })
    sessionStorage.setItem(key, JSON.stringify(list))
  }
  const boxesIn = (node) => (node.matches(BOXES) ? [node] : [...node.querySelectorAll(BOXES)])
  const scan = (changes) => {
    // Added boxes first (only one message shows at a time, so one may be replaced before a later
    // query could see it), then every box on screen for text changed in place.
    for (const change of changes)
      for (const node of change.addedNodes) if (node.nodeType === 1) boxesIn(node).forEach(record)
    document.querySelectorAll(BOXES).forEach(record)
  }
  const start = () =>
    new MutationObserver(scan).observe(document, { childList: true, subtree: true, characterData: true })
  if (document.documentElement) start()
  else document.addEventListener('DOMContentLoaded', start)
}

/**
 * The toasts a page with a recorder (captureToasts) showed: {all(), texts(type?), waitFor(text,
 * {type, timeout}) → the toast}, where `text` is the whole text, a RegExp or a test of the text.
 */
export function toastsOf(page) {
  const all = () => page.evaluate((key) => JSON.parse(sessionStorage.getItem(key) || '[]'), TOASTS_KEY)
  const matches = (toast, text, type) =>
    (!type || toast.type === type) &&
    (text instanceof RegExp
      ? text.test(toast.text)
      : typeof text === 'function'
        ? text(toast.text)
        : toast.text === text)
  return {
    all,
    async texts(type) {
      return (await all()).filter((t) => !type || t.type === type).map((t) => t.text)
    },
    async waitFor(text, { type, timeout } = {}) {
      try {
        return await waitUntil(async () => (await all()).find((t) => matches(t, text, type)), { timeout })
      } catch (error) {
        const shown = await all().catch(() => [])
        throw new Error(
          `toast ${text} never shown (shown: ${JSON.stringify(shown.map((t) => t.text))}): ${error.message}`,
        )
      }
    },
  }
}

/**
 * Records every message and notification box the page shows, from before its first script on
 * (and across reloads of the tab). Answers toastsOf(page).
 */
export async function captureToasts(page) {
  await page.addInitScript(toastRecorder, TOASTS_KEY)
  await page.evaluate(toastRecorder, TOASTS_KEY).catch(() => {})
  return toastsOf(page)
}

/**
 * Puts the page's clock (Playwright's `page.clock`) and the service's clock at one time. Standing
 * still by default (`setFixedTime`); `running` installs a clock that runs on from there.
 * Call before the page loads, or at any time later to move both.
 */
const runningClocks = new WeakSet()

export async function setClock(page, service, time, { running = false } = {}) {
  const at =
    time instanceof Date
      ? time
      : new Date(typeof time === 'string' && !/[zZ]|[+-]\d\d:?\d\d$/.test(time) ? time.replace(' ', 'T') : time)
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

/* global localStorage */
/**
 * Runs in the page (hand it to addInitScript or evaluate): the browser's notifications are
 * granted, and each one shown is recorded on `window.__shown` as {title, ...options}.
 */
export function grantedNotifications() {
  window.__shown = []
  window.Notification = class {
    static permission = 'granted'
    static requestPermission = async () => 'granted'
    constructor(title, options) {
      window.__shown.push({ title, ...options })
    }
    close() {}
  }
}

/* global navigator, AudioContext, DOMException */
/**
 * Runs in the page (hand it to addInitScript): a microphone made of a tone, so that real audio
 * goes through the real recorder. `refuse` makes it deny access; grants and stopped tracks are
 * counted on `window.__micGrants` and `window.__micStops`, and the latest tone's audio clock is
 * `window.__micClock` (see toneHeardFor).
 */
export function toneMicrophone(refuse) {
  window.__micStops = 0
  window.__micGrants = 0
  navigator.mediaDevices.getUserMedia = async () => {
    if (refuse) throw new DOMException('Permission denied', 'NotAllowedError')
    const ctx = new AudioContext()
    const osc = ctx.createOscillator()
    const out = ctx.createMediaStreamDestination()
    osc.connect(out)
    osc.start()
    window.__micClock = ctx
    window.__micGrants += 1
    for (const track of out.stream.getTracks()) {
      const stop = track.stop.bind(track)
      track.stop = () => {
        window.__micStops += 1
        stop()
      }
    }
    return out.stream
  }
}

/**
 * Waits until the tone microphone of `page` has played `seconds` more audio: a recording stopped
 * after that holds sound, however slowly the machine ran meanwhile. Read from the test's side, as
 * the audio clock goes on whether or not the page's own clock is paused.
 */
export async function toneHeardFor(page, seconds) {
  const heard = () => page.evaluate(() => window.__micClock?.currentTime ?? null)
  const from = await waitUntil(async () => (await heard()) !== null && { at: await heard() }, {
    message: 'the microphone never started',
  })
  await waitUntil(async () => (await heard()) >= from.at + seconds, {
    message: `the microphone never played ${seconds} s`,
  })
}

/**
 * Gives each tab of `page` empty local storage holding only `entries` (the browser profile is
 * shared by the tests). Once per tab: a reload keeps what the page stored since.
 */
export function seedStorage(page, entries = {}) {
  return page.addInitScript((items) => {
    if (window !== window.top || sessionStorage.getItem('__orvelaStorageSeeded')) return
    sessionStorage.setItem('__orvelaStorageSeeded', '1')
    localStorage.clear()
    for (const [key, value] of Object.entries(items)) localStorage.setItem(key, value)
  }, entries)
}

/**
 * Page-side script (for addInitScript or evaluate) that keeps in `window.__pending` how many of the
 * page's requests are not answered yet; a failed one counts as answered once it settled.
 */
export function countPendingRequests() {
  window.__pending = 0
  const send = XMLHttpRequest.prototype.send
  XMLHttpRequest.prototype.send = function (...args) {
    window.__pending++
    this.addEventListener('loadend', () => window.__pending--, { once: true })
    return send.apply(this, args)
  }
}

/** Waits until every request counted by countPendingRequests on `page` is answered. */
export function allRequestsAnswered(page, options) {
  return waitUntil(() => page.evaluate(() => window.__pending === 0), options)
}

/**
 * Waits until an action on `page` said something (more than `before` toasts in `toasts`), every
 * request counted by countPendingRequests is answered and no message is on screen any more: a
 * message shows for seconds, far longer than any text held back for its turn waits.
 */
export async function actionDone(page, toasts, before) {
  await waitUntil(async () => (await toasts.all()).length > before, { message: 'the action said nothing' })
  await waitUntil(() => page.evaluate(() => window.__pending === 0 && !document.querySelector('.el-message')), {
    message: 'the action goes on',
    timeout: 15000,
  })
}

/** A fetch answer as the service tests read it: {status, headers, body} (parsed JSON, or the bytes). */
export async function answerOf(res) {
  const type = res.headers.get('content-type') || ''
  return {
    status: res.status,
    headers: res.headers,
    body: type.includes('json') ? await res.json() : Buffer.from(await res.arrayBuffer()),
  }
}

/**
 * Requests under "/pro" to the stand-in `serviceOf()` answers, as the signed-in user whose token
 * `tokenOf()` answers (both read at each call: a file's service starts in its `before`), for tests
 * of the service itself: `call(method, path, {body, form})` sends `body` as JSON or `form` as it is
 * and answers {status, headers, body} (the parsed JSON, or the bytes of a file); `data(...)` the
 * envelope's data of an answer that must be 200.
 */
export function serviceCalls(serviceOf, tokenOf) {
  async function call(method, p, { body, form } = {}) {
    const res = await fetch(`${serviceOf().url}/pro${p}`, {
      method,
      headers: { ...(form ? {} : { 'Content-Type': 'application/json' }), 'X-Token': tokenOf() },
      body: form ?? (body === undefined ? undefined : JSON.stringify(body)),
    })
    return answerOf(res)
  }
  async function data(...args) {
    const res = await call(...args)
    if (res.status !== 200) throw new Error(`${args[0]} ${args[1]} answered ${res.status}: ${JSON.stringify(res.body)}`)
    return res.body.data
  }
  return { call, data }
}

/** serviceCalls with the body as the third argument: `call(method, path, body)`. */
export function jsonCalls(serviceOf, tokenOf) {
  const calls = serviceCalls(serviceOf, tokenOf)
  return {
    call: (method, p, body) => calls.call(method, p, { body }),
    data: (method, p, body) => calls.data(method, p, { body }),
  }
}

/**
 * Holds the answers to the requests of `page` that match `pattern` (a Playwright URL pattern)
 * until `release(answer)`: each held request then goes on to the service, or is answered by
 * `answer(route)` when one is given (so are those that come after). `held()` counts the requests
 * held so far. Register it before the page asks (openPage's `beforeOpen`).
 */
export async function holdAnswers(page, pattern) {
  let release
  const released = new Promise((resolve) => (release = resolve))
  let count = 0
  await page.route(pattern, async (route) => {
    count += 1
    const answer = await released
    await (answer ? answer(route) : route.continue())
  })
  return { held: () => count, release: (answer) => release(answer) }
}

/* global getComputedStyle, requestAnimationFrame */
/**
 * Hovers `locator` at the middle of its part that is on screen. A box taller than the viewport or
 * its scroll container (a whole-day calendar event, say) has its centre out of view, so a plain
 * hover first scrolls, and a hover card that closes on scroll is gone before it is read. The box is
 * scrolled into view first, while nothing listens yet, and then hovered where it can be seen. Scroll
 * events fire with the next frame: two frames go by before the hover, so that scroll's event cannot
 * land after the pointer entered.
 */
export async function hoverOnScreen(locator) {
  await locator.scrollIntoViewIfNeeded()
  const point = await locator.evaluate(async (el) => {
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))
    const box = el.getBoundingClientRect()
    let top = Math.max(box.top, 0)
    let bottom = Math.min(box.bottom, window.innerHeight)
    let left = Math.max(box.left, 0)
    let right = Math.min(box.right, window.innerWidth)
    for (let up = el.parentElement; up; up = up.parentElement) {
      const style = getComputedStyle(up)
      if (style.overflowY === 'visible' && style.overflowX === 'visible') continue
      const clip = up.getBoundingClientRect()
      top = Math.max(top, clip.top)
      bottom = Math.min(bottom, clip.bottom)
      left = Math.max(left, clip.left)
      right = Math.min(right, clip.right)
    }
    if (bottom <= top || right <= left) return null
    return { x: (left + right) / 2 - box.left, y: (top + bottom) / 2 - box.top }
  })
  if (!point) throw new Error('the element has no part on screen to hover')
  await locator.hover({ position: point })
}
