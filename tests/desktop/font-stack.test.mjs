// The page's font stack as the program's web view resolves it: every face it names exists here. A
// name with no face costs the web view a fontconfig match and a slow alias check for each size and
// weight the page uses, on the way to the first drawn form, and draws nothing.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { launchOwned, waitUntil } from '../lib/desktop.mjs'

const GENERIC = new Set(['serif', 'sans-serif', 'monospace', 'cursive', 'fantasy'])

test("every face named by the page's font stack exists in the program's web view", async () => {
  const app = await launchOwned()
  try {
    await waitUntil(() => app.session.execute('return !!document.querySelector(\'[data-form="login"]\')'), {
      message: 'waiting for the sign-in form',
    })
    // A face that exists draws a line of Latin letters and digits (each of these faces has them)
    // at another width than the monospace face the name falls back to when it has none.
    const faces = await app.session.execute(`
      const stack = getComputedStyle(document.documentElement).getPropertyValue('--app-font-family')
      const names = stack.split(',').map((n) => n.trim().replace(/^['"]|['"]$/g, ''))
      const width = (family) => {
        const probe = document.createElement('span')
        probe.style.cssText = 'position:absolute;white-space:nowrap;font-size:16px'
        probe.style.fontFamily = family
        probe.textContent = 'Sign in 2026 mmm iii'
        document.body.appendChild(probe)
        const w = probe.getBoundingClientRect().width
        probe.remove()
        return w
      }
      const fallback = width('monospace')
      return names.map((name) => ({ name, width: width(JSON.stringify(name) + ', monospace'), fallback }))
    `)
    const named = faces.filter((face) => !GENERIC.has(face.name))
    assert.ok(named.length >= 3, `a Latin, a Chinese and an emoji face are named: ${JSON.stringify(faces)}`)
    const missing = named.filter((face) => Math.abs(face.width - face.fallback) < 0.5).map((face) => face.name)
    assert.deepEqual(missing, [], 'no name of the stack is without a face here')
  } finally {
    await app.stop()
  }
})
