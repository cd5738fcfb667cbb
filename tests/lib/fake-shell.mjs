// A stand-in for the desktop shell inside a browser page: `window.__orvela` with an `invoke` that
// records every call and answers from a table, and events the test can emit. Installed before the
// page's own scripts run, and again after every reload (the record survives in sessionStorage).

/* global window, sessionStorage */
function shellScript({ answers, failures }) {
  const KEY = '__orvelaFakeCalls'
  const read = () => {
    try {
      return JSON.parse(sessionStorage.getItem(KEY) || '[]')
    } catch {
      return []
    }
  }
  const listeners = new Map()
  const fake = {
    answers: { ...answers },
    failures: { ...failures },
    calls: read(),
    record(command, args) {
      // Functions (event handlers) cannot be stored; keep the rest of the arguments.
      const plain = JSON.parse(JSON.stringify(args ?? {}, (k, v) => (typeof v === 'function' ? '[function]' : v)))
      fake.calls.push({ command, args: plain })
      try {
        sessionStorage.setItem(KEY, JSON.stringify(fake.calls))
      } catch {
        // a full session storage only loses the copy that survives reloads
      }
    },
    listen(event, handler) {
      if (!listeners.has(event)) listeners.set(event, new Set())
      listeners.get(event).add(handler)
      return () => listeners.get(event)?.delete(handler)
    },
    emit(event, payload) {
      let delivered = 0
      for (const handler of listeners.get(event) || []) {
        handler({ event, payload })
        delivered += 1
      }
      // A dispatcher the page's native module may install receives every event as well.
      if (typeof window.__orvela.dispatch === 'function') {
        window.__orvela.dispatch(event, payload)
        delivered += 1
      }
      return delivered
    },
  }
  window.__orvelaFake = fake
  window.__orvela = {
    invoke(command, args) {
      fake.record(command, args)
      if (command === 'core:event|listen' && args && typeof args.handler === 'function') {
        return Promise.resolve(fake.listen(args.event, args.handler))
      }
      if (Object.prototype.hasOwnProperty.call(fake.failures, command)) {
        return Promise.reject(fake.failures[command])
      }
      return Promise.resolve(Object.prototype.hasOwnProperty.call(fake.answers, command) ? fake.answers[command] : null)
    },
    listen: (event, handler) => fake.listen(event, handler),
  }
}

export const DEFAULT_SHELL_ANSWERS = {
  'core:path|resolve_directory': '/home/tester/Downloads',
  'dialog|save': '/home/tester/Downloads/saved.bin',
  'fs|write_file': null,
}

/**
 * Installs the fake shell in a page (before its first navigation). `answers` maps a command to
 * its result, `failures` to a rejection value. Answers a handle to read calls and emit events.
 */
export async function installFakeShell(page, { answers = {}, failures = {} } = {}) {
  await page.addInitScript(shellScript, { answers: { ...DEFAULT_SHELL_ANSWERS, ...answers }, failures })
  return {
    /** Every invoke so far (also across reloads), optionally of one command. */
    calls: (command) =>
      page.evaluate((c) => window.__orvelaFake.calls.filter((call) => !c || call.command === c), command ?? null),
    /** Changes an answer from now on (this page load). */
    answer: (command, value) =>
      page.evaluate(([c, v]) => {
        delete window.__orvelaFake.failures[c]
        window.__orvelaFake.answers[c] = v
      }, [command, value]),
    fail: (command, value) =>
      page.evaluate(([c, v]) => {
        window.__orvelaFake.failures[c] = v
      }, [command, value]),
    /** Emits a native event to the page; answers how many listeners got it. */
    emit: (event, payload) => page.evaluate(([e, p]) => window.__orvelaFake.emit(e, p), [event, payload]),
  }
}
