import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPoller } from './poller.js'

function fakeVisibility(hidden = false) {
  const listeners = new Set()
  return {
    hidden,
    isHidden() {
      return this.hidden
    },
    subscribe(fn) {
      listeners.add(fn)
      return () => listeners.delete(fn)
    },
    set(value) {
      this.hidden = value
      listeners.forEach((fn) => fn())
    },
    get listenerCount() {
      return listeners.size
    },
  }
}

// A load that stays open until the test settles it.
function controlledLoad() {
  const pending = []
  const load = vi.fn(() => new Promise((resolve, reject) => pending.push({ resolve, reject })))
  return { load, settle: () => pending.shift()?.resolve(), fail: () => pending.shift()?.reject(new Error('down')) }
}

describe('monitor polling', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => vi.useRealTimers())

  it('loads at start and every 5 s; a tick while a load runs is skipped', async () => {
    const { load, settle } = controlledLoad()
    const poller = createPoller(load, { visibility: fakeVisibility() })
    poller.start()
    expect(load).toHaveBeenCalledTimes(1)
    await vi.advanceTimersByTimeAsync(4999)
    expect(load).toHaveBeenCalledTimes(1)
    await vi.advanceTimersByTimeAsync(1) // 5 s, first load still open
    await vi.advanceTimersByTimeAsync(5000) // 10 s, still open
    expect(load).toHaveBeenCalledTimes(1)
    expect(poller.inFlight).toBe(true)
    settle()
    await vi.advanceTimersByTimeAsync(5000)
    expect(load).toHaveBeenCalledTimes(2)
    poller.stop()
  })

  it('a failed load does not end the polling', async () => {
    const { load, fail, settle } = controlledLoad()
    const poller = createPoller(load, { visibility: fakeVisibility() })
    poller.start()
    fail()
    await vi.advanceTimersByTimeAsync(5000)
    expect(load).toHaveBeenCalledTimes(2)
    settle()
    poller.stop()
  })

  it('waits while the window is hidden and loads at once when it shows', async () => {
    const visibility = fakeVisibility()
    const load = vi.fn(async () => {})
    const poller = createPoller(load, { visibility })
    poller.start()
    await vi.advanceTimersByTimeAsync(0)
    visibility.set(true)
    await vi.advanceTimersByTimeAsync(30000)
    expect(load).toHaveBeenCalledTimes(1)
    visibility.set(false)
    await vi.advanceTimersByTimeAsync(0)
    expect(load).toHaveBeenCalledTimes(2)
    await vi.advanceTimersByTimeAsync(5000)
    expect(load).toHaveBeenCalledTimes(3)
    poller.stop()
  })

  it('after stop nothing more is loaded, not even when the window shows again', async () => {
    const visibility = fakeVisibility()
    const load = vi.fn(async () => {})
    const poller = createPoller(load, { visibility })
    poller.start()
    poller.stop()
    expect(visibility.listenerCount).toBe(0)
    visibility.set(true)
    visibility.set(false)
    await vi.advanceTimersByTimeAsync(60000)
    expect(load).toHaveBeenCalledTimes(1)
    expect(vi.getTimerCount()).toBe(0)
  })

  it('a window hidden from the start loads nothing until it shows', async () => {
    const visibility = fakeVisibility(true)
    const load = vi.fn(async () => {})
    createPoller(load, { visibility }).start()
    await vi.advanceTimersByTimeAsync(20000)
    expect(load).not.toHaveBeenCalled()
    visibility.set(false)
    expect(load).toHaveBeenCalledTimes(1)
  })
})
