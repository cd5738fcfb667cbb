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

  it('with a delay, loads first one interval after start and then on the beat', async () => {
    const load = vi.fn(async () => {})
    const poller = createPoller(load, { intervalMs: 2000, delayMs: 2000, visibility: fakeVisibility() })
    poller.start()
    await vi.advanceTimersByTimeAsync(1999)
    expect(load).not.toHaveBeenCalled()
    await vi.advanceTimersByTimeAsync(1)
    expect(load).toHaveBeenCalledTimes(1)
    await vi.advanceTimersByTimeAsync(2000)
    expect(load).toHaveBeenCalledTimes(2)
    poller.stop()
    await vi.advanceTimersByTimeAsync(10000)
    expect(load).toHaveBeenCalledTimes(2)
    expect(vi.getTimerCount()).toBe(0)
  })

  it('after settling, starts the next load as soon as the previous one answered, until a load stops it', async () => {
    const { load, settle } = controlledLoad()
    const poller = createPoller(load, { intervalMs: 0, delayMs: 5000, afterSettle: true, visibility: fakeVisibility() })
    poller.start()
    await vi.advanceTimersByTimeAsync(5000)
    expect(load).toHaveBeenCalledTimes(1)
    // a long poll held open for a minute is not asked again meanwhile
    await vi.advanceTimersByTimeAsync(60000)
    expect(load).toHaveBeenCalledTimes(1)
    settle()
    await vi.advanceTimersByTimeAsync(0)
    expect(load).toHaveBeenCalledTimes(2)
    load.mockImplementationOnce(async () => poller.stop())
    settle()
    await vi.advanceTimersByTimeAsync(0)
    expect(load).toHaveBeenCalledTimes(3)
    await vi.advanceTimersByTimeAsync(60000)
    expect(load).toHaveBeenCalledTimes(3)
    expect(vi.getTimerCount()).toBe(0)
  })

  it('with overlap, every tick loads even while earlier loads are still open', async () => {
    const { load } = controlledLoad()
    const poller = createPoller(load, { intervalMs: 2000, delayMs: 2000, overlap: true, visibility: fakeVisibility() })
    poller.start()
    await vi.advanceTimersByTimeAsync(6000)
    expect(load).toHaveBeenCalledTimes(3)
    expect(poller.inFlight).toBe(true)
    poller.stop()
  })
})
