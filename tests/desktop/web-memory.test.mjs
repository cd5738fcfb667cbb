// The web engine's memory settings as the real program reads them: a value out of its bounds is
// named on stderr and its default kept, and thresholds in order reach the engine, whose setters
// complain (a GLib critical on stderr) about any value out of order with the one already set.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import { childPids, launchOwned, waitUntil } from '../lib/desktop.mjs'

const signInFormShown = (session) => session.execute('return !!document.querySelector(\'[data-form="login"]\')')
// a loaded machine draws the first page slowly
const firstPageWait = { message: 'waiting for the sign-in form', timeout: 120000 }

test('memory settings: nonsense is refused by name, low thresholds in order reach the engine without complaint', async () => {
  const app = await launchOwned({
    env: {
      ORVELA_WEB_MEMORY_LIMIT_MB: '12',
      // both below the engine's own default conservative threshold (a third): set in the wrong
      // order, the strict one would be refused by the engine
      ORVELA_WEB_MEMORY_CONSERVATIVE: '0.1',
      ORVELA_WEB_MEMORY_STRICT: '0.3',
      ORVELA_WEB_MEMORY_POLL_SECONDS: '5',
    },
  })
  try {
    // the form is drawn by the web process the context started, so the settings were handed over before
    await waitUntil(() => signInFormShown(app.session), firstPageWait)
    assert.match(app.proc.err, /^ORVELA_WEB_MEMORY_LIMIT_MB="12" ignored: a whole number of MB from 64 to 65536$/m)
    assert.doesNotMatch(
      app.proc.err,
      /ORVELA_WEB_MEMORY_(CONSERVATIVE|STRICT|POLL_SECONDS)/,
      'the valid values were taken',
    )
    assert.doesNotMatch(app.proc.err, /memory_pressure_settings/, 'the engine took every value')
  } finally {
    await app.stop()
  }
})

test('the JavaScript engine of the web process sizes its collections by the memory it is told', async () => {
  const app = await launchOwned({
    env: {
      ORVELA_WEB_JS_MEMORY_MB: '256',
      JSC_dumpOptions: '1', // the engine lists the options it was given as it starts
    },
  })
  try {
    await waitUntil(() => signInFormShown(app.session), firstPageWait)
    assert.match(app.proc.err, /^\s*forceRAMSize=268435456 \(default: 0\)$/m, 'the engine took the memory it was told')
    const web = childPids(app.proc.pid).find((pid) =>
      fs.readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith('WebKitWebProces'),
    )
    assert.ok(web, "the web process is the program's child")
    assert.ok(
      fs.readFileSync(`/proc/${web}/environ`, 'utf8').split('\0').includes('JSC_forceRAMSize=268435456'),
      'the web process was started with it',
    )
  } finally {
    await app.stop()
  }
})
