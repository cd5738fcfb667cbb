// A stand-in for the desktop shell inside a browser page: a `window.__orvela` with the shape of
// the shell's injected bridge (invoke, listen, emit, label, _dispatch) whose `invoke` records every
// call and answers from a table, and events the test can deliver. Installed before the page's own
// scripts run, and again after every reload (the record survives in sessionStorage).

/* global window, sessionStorage */
function shellScript({ answers, failures, label }) {
  const KEY = '__orvelaFakeCalls'
  const read = () => {
    try {
      return JSON.parse(sessionStorage.getItem(KEY) || '[]')
    } catch {
      return []
    }
  }
  // As on the real bridge: typed arrays travel as their byte values.
  const plain = (value) =>
    JSON.parse(
      JSON.stringify(value ?? {}, (k, v) => {
        if (v instanceof ArrayBuffer) return Array.from(new Uint8Array(v))
        if (ArrayBuffer.isView(v)) return Array.from(new Uint8Array(v.buffer, v.byteOffset, v.byteLength))
        return v
      }),
    )
  const listeners = new Map() // event -> Map(id -> handler)
  let nextId = 1
  const fake = {
    answers: { ...answers },
    failures: { ...failures },
    calls: read(),
    record(command, args) {
      fake.calls.push({ command, args: plain(args) })
      try {
        sessionStorage.setItem(KEY, JSON.stringify(fake.calls))
      } catch {
        // a full session storage only loses the copy that survives reloads
      }
    },
  }
  function invoke(command, args) {
    fake.record(command, args)
    if (Object.prototype.hasOwnProperty.call(fake.failures, command)) return Promise.reject(fake.failures[command])
    if (command === 'core:event|listen') return Promise.resolve(nextId++)
    return Promise.resolve(Object.prototype.hasOwnProperty.call(fake.answers, command) ? fake.answers[command] : null)
  }
  function listen(event, handler) {
    return invoke('core:event|listen', { event: String(event) }).then((id) => {
      if (!listeners.has(event)) listeners.set(event, new Map())
      listeners.get(event).set(id, handler)
      return () => {
        listeners.get(event)?.delete(id)
        return invoke('core:event|unlisten', { event, id }).catch(() => null)
      }
    })
  }
  function dispatch(event, payload) {
    let delivered = 0
    for (const [id, handler] of listeners.get(event) || []) {
      handler({ event, id, payload })
      delivered += 1
    }
    return delivered
  }
  window.__orvelaFake = fake
  window.__orvela = {
    invoke,
    listen,
    emit: (event, payload) => invoke('core:event|emit', { event: String(event), payload: payload ?? null }),
    label,
    _dispatch: dispatch,
    __emit: dispatch,
  }
}

export const DEFAULT_SHELL_ANSWERS = {
  'core:path|resolve_directory': '/home/tester/Downloads',
  'dialog|save': '/home/tester/Downloads/saved.bin',
  'fs|write_file': null,
}

/**
 * Installs the fake shell in a page (before its first navigation). `answers` maps a command to
 * its result, `failures` to a rejection (the real bridge rejects with a text); `label` is the
 * window label ("main"). Answers a handle to read calls and deliver events.
 */
export async function installFakeShell(page, { answers = {}, failures = {}, label = 'main' } = {}) {
  await page.addInitScript(shellScript, { answers: { ...DEFAULT_SHELL_ANSWERS, ...answers }, failures, label })
  return {
    /** Every invoke so far (also across reloads), optionally of one command. */
    calls: (command) =>
      page.evaluate((c) => window.__orvelaFake.calls.filter((call) => !c || call.command === c), command ?? null),
    /** Changes an answer from now on (this page load). */
    answer: (command, value) =>
      page.evaluate(
        ([c, v]) => {
          delete window.__orvelaFake.failures[c]
          window.__orvelaFake.answers[c] = v
        },
        [command, value],
      ),
    /** Makes a command reject from now on (this page load). */
    fail: (command, value) =>
      page.evaluate(
        ([c, v]) => {
          window.__orvelaFake.failures[c] = v
        },
        [command, value],
      ),
    /** Delivers a native event as the shell does; answers how many listeners got it. */
    emit: (event, payload) => page.evaluate(([e, p]) => window.__orvela._dispatch(e, p), [event, payload]),
  }
}
