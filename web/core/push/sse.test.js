import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { removeToken, setToken } from '@/core/cache'
import { installFakeShell } from '@/core/native/testing.js'
import { reconnectDelay, mayRetry } from './backoff.js'
import { GlobalSSE, SSE_STATUS } from './sse.js'
import { FakeEventSource } from './testing.js'

let visibility = 'visible'
Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => visibility })
function setVisibility(state) {
  visibility = state
  document.dispatchEvent(new Event('visibilitychange'))
}

const clients = []
function client(options = {}) {
  const presented = []
  const sse = new GlobalSSE({
    url: 'http://127.0.0.1:9/pro/sse/connect',
    random: () => 0.5,
    present: (notice) => presented.push(notice),
    ...options,
  })
  clients.push(sse)
  return { sse, presented }
}

beforeEach(() => {
  vi.useFakeTimers()
  vi.stubGlobal('EventSource', FakeEventSource)
  FakeEventSource.reset()
  setToken('tok en&1')
  visibility = 'visible'
  vi.spyOn(console, 'info').mockImplementation(() => {})
  vi.spyOn(console, 'warn').mockImplementation(() => {})
  vi.spyOn(console, 'error').mockImplementation(() => {})
})

afterEach(() => {
  for (const sse of clients.splice(0)) sse.close(true)
  removeToken()
  vi.unstubAllGlobals()
  vi.useRealTimers()
  vi.restoreAllMocks()
  delete window.__orvela
})

describe('reconnect delay', () => {
  it.each([
    [1, 0.5, 3000],
    [2, 0.5, 6000],
    [3, 0.5, 12000],
    [4, 0.5, 24000],
    [5, 0.5, 30000],
    [9, 0.5, 30000],
    [0, 0.5, 3000],
    [1, 0, 2100],
    [3, 0, 8400],
    [6, 0.999999, 39000],
  ])('attempt %i with random %f waits %i ms', (count, random, delay) => {
    expect(reconnectDelay(count, undefined, () => random)).toBe(delay)
  })

  it.each([
    [0, -1, true],
    [1000, -1, true],
    [1, 2, true],
    [2, 2, false],
  ])('after %i retries with a limit of %i another retry is allowed: %j', (count, max, allowed) => {
    expect(mayRetry(count, max)).toBe(allowed)
  })
})

describe('GlobalSSE', () => {
  it('opens the stream with the token as a query parameter', () => {
    const { sse } = client()
    sse.connect()
    expect(sse.getStatus()).toBe(SSE_STATUS.CONNECTING)
    expect(FakeEventSource.latest().url).toBe('http://127.0.0.1:9/pro/sse/connect?token=tok+en%261')
    FakeEventSource.latest().open()
    expect(sse.getStatus()).toBe(SSE_STATUS.OPEN)
    sse.connect()
    expect(FakeEventSource.instances).toHaveLength(1)
  })

  it('three errors in a row wait 3 s, 6 s and 12 s, and an open in between starts over', () => {
    const { sse } = client()
    sse.connect()
    const waits = []
    for (let i = 0; i < 3; i += 1) {
      const before = FakeEventSource.instances.length
      FakeEventSource.latest().fail()
      expect(sse.getStatus()).toBe(SSE_STATUS.CLOSED)
      let waited = 0
      while (FakeEventSource.instances.length === before) {
        vi.advanceTimersByTime(100)
        waited += 100
      }
      waits.push(waited)
    }
    expect(waits).toEqual([3000, 6000, 12000])
    FakeEventSource.latest().open()
    FakeEventSource.latest().fail()
    vi.advanceTimersByTime(2999)
    expect(FakeEventSource.instances).toHaveLength(4)
    vi.advanceTimersByTime(1)
    expect(FakeEventSource.instances).toHaveLength(5)
  })

  it('stops after the allowed retries and says so', () => {
    const { sse } = client({ maxRetry: 2 })
    const reached = vi.fn()
    sse.addListener('maxRetryReached', reached)
    sse.connect()
    for (let i = 0; i < 2; i += 1) {
      FakeEventSource.latest().fail()
      vi.advanceTimersByTime(60000)
    }
    FakeEventSource.latest().fail()
    vi.advanceTimersByTime(60000)
    expect(FakeEventSource.instances).toHaveLength(3)
    expect(reached).toHaveBeenCalledTimes(1)
  })

  it('without a token it neither opens nor retries, and connects once the window is shown again', () => {
    removeToken()
    const { sse } = client()
    sse.connect()
    vi.advanceTimersByTime(120000)
    expect(FakeEventSource.instances).toHaveLength(0)
    expect(sse.getStatus()).toBe(SSE_STATUS.CLOSED)
    setToken('later')
    setVisibility('hidden')
    setVisibility('visible')
    expect(FakeEventSource.latest().url).toContain('token=later')
  })

  it.each([
    ['on request', true, 0],
    ['after an error', false, 1],
  ])('closed %s, hiding and showing the window reopens it %i time(s)', (_, byRequest, reopened) => {
    const { sse } = client()
    sse.connect()
    FakeEventSource.latest().open()
    sse.close(byRequest)
    expect(FakeEventSource.instances[0].closed).toBe(true)
    setVisibility('hidden')
    setVisibility('visible')
    expect(FakeEventSource.instances).toHaveLength(1 + reopened)
  })

  it('a close on request also cancels a pending reconnect', () => {
    const { sse } = client()
    sse.connect()
    FakeEventSource.latest().fail()
    sse.close(true)
    vi.advanceTimersByTime(60000)
    expect(FakeEventSource.instances).toHaveLength(1)
    expect(sse.getStatus()).toBe(SSE_STATUS.CLOSED_BY_REQUEST)
  })

  it.each([
    ['a message without content', '{"title":"A"}', { title: 'A', body: 'A' }],
    ['a message with content', '{"title":"任务提醒","content":"写周报"}', { title: '任务提醒', body: '写周报' }],
    [
      'markup stays text',
      '{"title":"<img src=x onerror=alert(1)>"}',
      { title: '<img src=x onerror=alert(1)>', body: '<img src=x onerror=alert(1)>' },
    ],
  ])('%s is shown and passed to listeners', (_, data, notice) => {
    const { sse, presented } = client()
    const heard = vi.fn()
    sse.addListener('message', heard)
    sse.connect()
    FakeEventSource.latest().message(data, '7')
    expect(presented).toEqual([notice])
    expect(heard).toHaveBeenCalledWith(JSON.parse(data), '7')
  })

  it('a message that is not JSON reaches listeners as text and shows nothing', () => {
    const { sse, presented } = client()
    const heard = vi.fn()
    sse.addListener('message', heard)
    sse.connect()
    FakeEventSource.latest().message('ping')
    expect(presented).toEqual([])
    expect(heard).toHaveBeenCalledWith('ping')
  })

  it('a listener that throws is logged and the others still run', () => {
    const { sse } = client()
    const second = vi.fn()
    sse.addListener('open', () => {
      throw new Error('bad listener')
    })
    sse.addListener('open', second)
    sse.connect()
    FakeEventSource.latest().open()
    expect(second).toHaveBeenCalled()
    expect(console.error).toHaveBeenCalledWith('SSE事件open回调执行失败', expect.any(Error))
  })

  it('named events reach their listeners on every new stream until removed', () => {
    const { sse } = client()
    const named = vi.fn()
    sse.addListener('notice', named)
    sse.connect()
    FakeEventSource.latest().named_('notice', 'one')
    FakeEventSource.latest().fail()
    vi.advanceTimersByTime(5000)
    FakeEventSource.latest().named_('notice', 'two')
    sse.removeListener('notice')
    FakeEventSource.latest().named_('notice', 'three')
    expect(named.mock.calls.map(([event]) => event.data)).toEqual(['one', 'two'])
  })

  it('updateToken reconnects an open stream a second later with the stored token', () => {
    const { sse } = client()
    sse.connect()
    FakeEventSource.latest().open()
    setToken('renewed')
    sse.updateToken('renewed')
    expect(FakeEventSource.instances[0].closed).toBe(true)
    vi.advanceTimersByTime(999)
    expect(FakeEventSource.instances).toHaveLength(1)
    vi.advanceTimersByTime(1)
    expect(FakeEventSource.latest().url).toContain('token=renewed')
  })

  it('a pop-up window of the shell never opens the stream', () => {
    installFakeShell({ label: 'notification-reminder-1765700000' })
    const { sse } = client()
    sse.connect()
    setVisibility('hidden')
    setVisibility('visible')
    expect(FakeEventSource.instances).toHaveLength(0)
  })

  it('the main window of the shell opens it', () => {
    installFakeShell({ label: 'main' })
    const { sse } = client()
    sse.connect()
    expect(FakeEventSource.instances).toHaveLength(1)
  })
})
