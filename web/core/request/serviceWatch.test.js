import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { AxiosError } from 'axios'
import { createService } from './client.js'
import { createServiceWatch, isOutage, PROBE_DELAYS_MS, STEADY_MS } from './serviceWatch.js'
import { createFakeTransport } from './testing/fake-transport.js'

const failedWith = (status) =>
  new AxiosError('failed', 'ERR_BAD_RESPONSE', {}, {}, status === undefined ? undefined : { status })

describe('isOutage', () => {
  it.each([
    ['no answer', failedWith(undefined), true],
    ['a 502', failedWith(502), true],
    ['a 503', failedWith(503), true],
    ['a 504', failedWith(504), true],
    ['a 500 (the service answered with its own error)', failedWith(500), false],
    ['a 404', failedWith(404), false],
    ['a cancelled request', new AxiosError('canceled', 'ERR_CANCELED'), false],
    ['a request that failed before it was sent', new Error('bad config'), false],
  ])('%s: %s', (_, error, out) => {
    expect(isOutage(error)).toBe(out)
  })
})

describe('the service watch', () => {
  let hidden
  let shown
  let probe
  let watch
  let back

  beforeEach(() => {
    vi.useFakeTimers()
    hidden = false
    shown = []
    probe = vi.fn(() => Promise.resolve())
    watch = createServiceWatch({
      probe,
      isHidden: () => hidden,
      onVisible: (fn) => shown.push(fn),
    })
    back = vi.fn()
    watch.onBack(back)
  })
  afterEach(() => vi.useRealTimers())

  /** Lets the probe's promise settle after its timer fired. */
  const advance = async (ms) => {
    await vi.advanceTimersByTimeAsync(ms)
  }

  it('tells nothing while the service answers, and once when it answers after an outage', () => {
    watch.noteAnswer()
    expect(back).not.toHaveBeenCalled()
    watch.noteOutage()
    watch.noteOutage()
    expect(watch.isOut()).toBe(true)
    watch.noteAnswer()
    watch.noteAnswer()
    expect(back).toHaveBeenCalledTimes(1)
    expect(watch.isOut()).toBe(false)
  })

  it('probes with growing delays while the service stays out, the last delay repeating', async () => {
    watch.noteOutage()
    const times = []
    let elapsed = 0
    for (let i = 0; i < PROBE_DELAYS_MS.length + 2; i += 1) {
      const before = probe.mock.calls.length
      while (probe.mock.calls.length === before) {
        await advance(500)
        elapsed += 500
      }
      times.push(elapsed)
      // the probe got no answer either
      watch.noteOutage()
    }
    const gaps = times.map((t, i) => t - (times[i - 1] ?? 0))
    expect(gaps).toEqual([...PROBE_DELAYS_MS, PROBE_DELAYS_MS.at(-1), PROBE_DELAYS_MS.at(-1)])
  })

  it('stops probing once the service answers, and a probe that answers tells the pages', async () => {
    probe.mockImplementation(() => {
      watch.noteAnswer()
      return Promise.resolve()
    })
    watch.noteOutage()
    await advance(PROBE_DELAYS_MS[0])
    expect(back).toHaveBeenCalledTimes(1)
    await advance(PROBE_DELAYS_MS.reduce((a, b) => a + b))
    expect(probe).toHaveBeenCalledTimes(1)
  })

  it('waits for a hidden window to be shown before it probes', async () => {
    hidden = true
    watch.noteOutage()
    await advance(PROBE_DELAYS_MS[0] * 10)
    expect(probe).not.toHaveBeenCalled()
    hidden = false
    shown.forEach((fn) => fn())
    await advance(0)
    expect(probe).toHaveBeenCalledTimes(1)
  })

  it('starts the delays again only after the service answered for a while', async () => {
    const firstProbeAfter = async () => {
      let waited = 0
      while (probe.mock.calls.length === 0) {
        await advance(500)
        waited += 500
      }
      probe.mockClear()
      return waited
    }
    watch.noteOutage()
    await firstProbeAfter()
    watch.noteAnswer()
    // out again at once (one endpoint keeps failing): the next delay, not the first
    watch.noteOutage()
    expect(await firstProbeAfter()).toBeGreaterThan(PROBE_DELAYS_MS[0])
    watch.noteAnswer()
    await advance(STEADY_MS)
    watch.noteOutage()
    expect(await firstProbeAfter()).toBe(PROBE_DELAYS_MS[0])
  })

  it('keeps telling the other pages when one of them throws', () => {
    const later = vi.fn()
    const spy = vi.spyOn(console, 'error').mockImplementation(() => {})
    watch.onBack(() => {
      throw new Error('boom')
    })
    const off = watch.onBack(later)
    watch.noteOutage()
    watch.noteAnswer()
    expect(later).toHaveBeenCalledTimes(1)
    off()
    watch.noteOutage()
    watch.noteAnswer()
    expect(later).toHaveBeenCalledTimes(1)
    spy.mockRestore()
  })
})

describe('the client reports to the watch', () => {
  it.each([
    ['an answer', { status: 200, data: { data: 1, message: '' } }, { answers: 1, outages: 0 }],
    ['a 404', { status: 404, data: '' }, { answers: 1, outages: 0 }],
    ['a 500', { status: 500, data: { message: 'x' } }, { answers: 1, outages: 0 }],
    ['a 503', { status: 503, data: 'busy' }, { answers: 0, outages: 1 }],
    ['no answer', 'network', { answers: 0, outages: 1 }],
    ['a time-out', 'timeout', { answers: 0, outages: 1 }],
  ])('%s, silent or not', async (_, answer, counts) => {
    for (const silent of [false, true]) {
      const onAnswer = vi.fn()
      const onOutage = vi.fn()
      const transport = createFakeTransport(() => answer)
      const service = createService({
        getToken: () => '',
        isDesktop: () => false,
        toast: () => {},
        onUnauthorized: () => {},
        onAnswer,
        onOutage,
        adapter: transport.adapter,
      })
      await service.get('/x', { silent }).catch(() => {})
      expect({ answers: onAnswer.mock.calls.length, outages: onOutage.mock.calls.length }).toEqual(counts)
    }
  })
})
