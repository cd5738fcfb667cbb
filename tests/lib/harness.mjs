// What a browser test needs: the stand-in service on a free loopback port, Debian's chromium, and
// pages that talk to that service, optionally signed in and optionally inside a fake shell.
import { matchesFault, startService } from '../service/server.mjs'
import { launchBrowser } from './browser.mjs'
import { installFakeShell } from './fake-shell.mjs'
import { captureToasts, setClock } from './helpers.mjs'
import { sessionEntries } from './session.mjs'

export { advanceClock, captureToasts, seedStorage, setClock, toastsOf, waitUntil } from './helpers.mjs'
export { cacheEntry, sessionEntries } from './session.mjs'

process.env.TZ = 'Asia/Shanghai'

/* global window, localStorage, sessionStorage */
function pageSetup({ serviceUrl, session }) {
  window.__ORVELA_SERVICE_URL__ = serviceUrl
  // Frames (an external link shown in a sandboxed frame has no storage at all) get no session.
  if (window !== window.top) return
  // A session is put in place once per tab; a reload (after a 401, say) must not bring it back.
  if (session && !sessionStorage.getItem('__orvelaSeeded')) {
    sessionStorage.setItem('__orvelaSeeded', '1')
    for (const [key, value] of Object.entries(session)) localStorage.setItem(key, value)
  }
}

/**
 * Starts the service and the browser. `service` options go to startService (staticDirs,
 * requireToken, routesDir). Close it in an `after` hook.
 */
export async function startHarness({ service: serviceOptions = {} } = {}) {
  const service = await startService(serviceOptions)
  let browser
  try {
    browser = await launchBrowser()
  } catch (error) {
    await service.close()
    throw error
  }
  const refusals = watchRefusedWrites(browser.context, service)
  const harness = {
    service,
    browser,
    /**
     * Declares that the current test provokes a refused write: {method, path ("/pro/x",
     * "/pro/x/:id", "/pro/x*" or a RegExp), status (any 4xx/5xx when absent)}. A refused write that
     * no declaration (nor a fault the test scripted with `service.fault`) covers fails the test.
     */
    expectRefusal(spec) {
      refusals.declare(spec)
    },
    /** Throws naming every refused write since the last call that the test did not declare; forgets both. */
    assertNoUndeclaredRefusals: () => refusals.settle(),
    /**
     * A new page wired to the service. `signedIn`: an account name (true = the demo account) whose
     * session is stored before the page runs; `buttons` replaces its button permission codes,
     * `extraButtons` adds to them, `menus` replaces its menu tree; `shell`: options of the fake
     * shell (absent: a plain browser); `clock`: a time (Date, ms or text) at which the page's and
     * the service's clocks start together, standing still (`clockRunning` lets them run).
     * `errors` collects the page's uncaught errors. Answers {page, shell, user, errors}.
     */
    async newPage({ signedIn = false, shell, buttons, extraButtons = [], menus, clock, clockRunning = false } = {}) {
      const page = await browser.context.newPage()
      const errors = []
      page.on('pageerror', (error) => errors.push(error.message))
      let user = null
      let session = null
      if (signedIn) {
        user = service.signIn(signedIn === true ? 'demo' : signedIn)
        user.buttonPermission = [...(buttons || user.buttonPermission), ...extraButtons]
        if (menus) user.menuPermission = menus
        session = sessionEntries(user)
      }
      if (clock !== undefined) await setClock(page, service, clock, { running: clockRunning })
      await page.addInitScript(pageSetup, { serviceUrl: service.url, session })
      const fakeShell = shell ? await installFakeShell(page, shell) : null
      return { page, shell: fakeShell, user, errors }
    },
    /**
     * A new page (`newPage` with the other options) at `viewport`, recording its toasts, opened on
     * the application's route `hash`; with `ready`, once that selector shows; `beforeOpen(page)` runs
     * (awaited) before the page loads: listeners that must see its first request, seeded storage.
     * Answers what newPage answers plus `toasts` (the toastsOf reader).
     */
    async openPage(hash, { viewport = { width: 1200, height: 900 }, ready, beforeOpen, ...options } = {}) {
      const opened = await harness.newPage(options)
      await opened.page.setViewportSize(viewport)
      const toasts = await captureToasts(opened.page)
      await beforeOpen?.(opened.page)
      await opened.page.goto(`${service.url}/index.html#${hash}`)
      if (ready) await opened.page.waitForSelector(ready)
      return { ...opened, toasts }
    },
    async close() {
      await browser.close()
      await service.close()
    },
  }
  return harness
}

const WRITES = new Set(['POST', 'PUT', 'DELETE', 'PATCH'])

/**
 * Watches every page of the browser for writes to the service answered 4xx/5xx. A test declares
 * the refusals it provokes; faults it scripts through `service.fault` count as declared.
 */
function watchRefusedWrites(context, service) {
  let seen = []
  let declared = []
  const scriptFault = service.fault.bind(service)
  service.fault = (spec) => {
    declared.push({ ...spec, status: undefined })
    return scriptFault(spec)
  }
  context.on('response', (response) => {
    const request = response.request()
    if (!WRITES.has(request.method()) || response.status() < 400) return
    const url = new URL(response.url())
    if (url.origin !== service.url || !url.pathname.startsWith('/pro/')) return
    // the answer's text is read at once: a page that moves on may take its body with it
    const message = response.json().then(
      (body) => body?.message ?? '',
      () => '',
    )
    seen.push({ method: request.method(), path: url.pathname, status: response.status(), message })
  })
  const covers = (spec, write) =>
    (spec.status === undefined || spec.status === write.status) && matchesFault(spec, write.method, write.path)
  return {
    declare(spec) {
      declared.push(spec)
    },
    async settle() {
      const undeclared = seen.filter((write) => !declared.some((spec) => covers(spec, write)))
      seen = []
      declared = []
      if (!undeclared.length) return
      const lines = await Promise.all(
        undeclared.map(async ({ method, path, status, message }) => `${method} ${path} → ${status} ${await message}`),
      )
      throw new Error(`writes refused without the test expecting it:\n${lines.join('\n')}`)
    },
  }
}
