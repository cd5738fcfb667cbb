import { describe, expect, it, vi } from 'vitest'
import { watchStartupMarks } from './startupMarks.js'

describe('start-up marks', () => {
  it('logs each mark once, when its element first appears, and then stops watching', async () => {
    const log = vi.fn()
    document.body.innerHTML = '<div id="app"></div>'
    watchStartupMarks(document, { log, now: () => 1234.4 })
    expect(log).not.toHaveBeenCalled()
    document.querySelector('#app').innerHTML = '<div data-form="login"></div>'
    await Promise.resolve()
    document.querySelector('#app').innerHTML = '<div data-form="login"><i></i></div>'
    await Promise.resolve()
    expect(log.mock.calls).toEqual([['ORVELA-TIMING login-form-shown 1234']])
    document.querySelector('#app').innerHTML = '<div data-page="desktop"></div>'
    await Promise.resolve()
    document.querySelector('#app').innerHTML = '<div data-form="login"></div><div data-page="desktop"></div>'
    await Promise.resolve()
    expect(log.mock.calls.map((c) => c[0])).toEqual([
      'ORVELA-TIMING login-form-shown 1234',
      'ORVELA-TIMING desktop-shown 1234',
    ])
  })
})
