import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { ref } from 'vue'
import { host } from '@/core/mixins/testing/fakes.js'
import { SETTLE_MS, useSettledResize } from './useSettledResize.js'

// An element whose width the test sets, and the one ResizeObserver the composable creates.
let width
let observed
class FakeObserver {
  constructor(callback) {
    this.callback = callback
    this.disconnected = false
    observed = this
  }
  observe() {}
  disconnect() {
    this.disconnected = true
  }
}
const resizeTo = (next) => {
  width = next
  observed.callback([])
}

function mountWith(onWidthChange) {
  const element = { getBoundingClientRect: () => ({ width }) }
  return host(() => useSettledResize(ref(element), onWidthChange))[0]
}

beforeEach(() => {
  vi.useFakeTimers()
  vi.stubGlobal('ResizeObserver', FakeObserver)
  width = 800
  observed = null
})
afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

describe('useSettledResize', () => {
  it.each([
    ['a width change runs once the size settled', [600], 1],
    ['a sub-pixel jitter does not', [800.4], 0],
    ['half a pixel and a bit does', [800.6], 1],
    ['a burst of changes runs once, for where it ended', [700, 650, 600], 1],
    ['a burst that ends where it began does not', [700, 800], 0],
  ])('%s', (_, widths, calls) => {
    const changed = vi.fn()
    mountWith(changed)
    for (const next of widths) resizeTo(next)
    vi.advanceTimersByTime(SETTLE_MS - 1)
    expect(changed).not.toHaveBeenCalled()
    vi.advanceTimersByTime(1)
    expect(changed).toHaveBeenCalledTimes(calls)
  })

  it('measures from the last width it reported', () => {
    const changed = vi.fn()
    mountWith(changed)
    resizeTo(600)
    vi.advanceTimersByTime(SETTLE_MS)
    resizeTo(600.3)
    vi.advanceTimersByTime(SETTLE_MS)
    expect(changed).toHaveBeenCalledTimes(1)
  })

  it('stops observing and drops a pending change on unmount', () => {
    const changed = vi.fn()
    const wrapper = mountWith(changed)
    resizeTo(500)
    wrapper.unmount()
    vi.advanceTimersByTime(SETTLE_MS)
    expect(observed.disconnected).toBe(true)
    expect(changed).not.toHaveBeenCalled()
  })
})
