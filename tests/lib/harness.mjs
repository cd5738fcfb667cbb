// What a browser test needs: the stand-in service on a free loopback port, Debian's chromium, and
// pages that talk to that service, optionally signed in and optionally inside a fake shell.
import { startService } from '../service/server.mjs'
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
  const harness = {
    service,
    browser,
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
