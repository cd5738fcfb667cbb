import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { removeToken, setToken } from '@/core/cache'
import { clearAppCache, CLEAR_REASON } from '@/core/stores/clear-app-cache.js'
import { createSessionExpiry } from '@/core/request/session.js'
import { getGlobalSSE, getWebSocket, SSE_STATUS } from './index.js'
import { FakeEventSource, FakeWebSocket } from './testing.js'

beforeEach(() => {
  vi.useFakeTimers()
  vi.stubGlobal('EventSource', FakeEventSource)
  vi.stubGlobal('WebSocket', FakeWebSocket)
  FakeEventSource.reset()
  FakeWebSocket.reset()
  setToken('tok')
  for (const level of ['info', 'warn', 'error']) vi.spyOn(console, level).mockImplementation(() => {})
})

afterEach(() => {
  removeToken()
  vi.unstubAllGlobals()
  vi.useRealTimers()
  vi.restoreAllMocks()
})

function openBoth() {
  const sse = getGlobalSSE()
  sse.connect()
  FakeEventSource.latest().open()
  const ws = getWebSocket()
  ws.init()
  FakeWebSocket.latest().open()
  return { sse, ws, source: FakeEventSource.latest(), socket: FakeWebSocket.latest() }
}

describe('the end of a session closes both channels', () => {
  it.each([
    ['sign-out', () => clearAppCache({ reason: CLEAR_REASON.SIGN_OUT })],
    ['an expired session (401)', () => createSessionExpiry({ clearCache: () => {}, reload: () => {} })()],
  ])('%s', (_, endSession) => {
    const { sse, source, socket } = openBoth()
    endSession()
    expect(source.closed).toBe(true)
    expect(sse.getStatus()).toBe(SSE_STATUS.CLOSED_BY_REQUEST)
    expect(socket.sentTypes()).toEqual(['LOGIN_REQUEST', 'LOGOUT_REQUEST'])
    expect(socket.closed).toBe(true)
    // Neither comes back by itself, also not when the window is shown again.
    document.dispatchEvent(new Event('visibilitychange'))
    vi.advanceTimersByTime(120000)
    expect(FakeEventSource.instances).toHaveLength(1)
    expect(FakeWebSocket.instances).toHaveLength(1)
  })

  it('a later sign-in connects the stream again', () => {
    const { sse } = openBoth()
    clearAppCache({ reason: CLEAR_REASON.SIGN_OUT })
    setToken('next')
    sse.connect()
    expect(FakeEventSource.latest().url).toContain('token=next')
  })
})
