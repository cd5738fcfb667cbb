import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { removeToken, setToken } from '@/core/cache'
import { installFakeShell } from '@/core/native/testing.js'
import { MyWebSocket, webSocketUrl } from './websocket.js'
import { FakeWebSocket } from './testing.js'

function client() {
  const presented = []
  const ws = new MyWebSocket({ url: 'ws://127.0.0.1:9/pro/webSocket', present: (n) => presented.push(n) })
  return { ws, presented }
}

beforeEach(() => {
  vi.useFakeTimers()
  vi.stubGlobal('WebSocket', FakeWebSocket)
  FakeWebSocket.reset()
  setToken('tok')
  vi.spyOn(console, 'info').mockImplementation(() => {})
  vi.spyOn(console, 'warn').mockImplementation(() => {})
})

afterEach(() => {
  removeToken()
  vi.unstubAllGlobals()
  vi.useRealTimers()
  vi.restoreAllMocks()
  delete window.__orvela
})

describe('webSocketUrl', () => {
  it.each([
    ['https://svc.example.com/pro/webSocket', 'wss://svc.example.com/pro/webSocket'],
    ['http://127.0.0.1:8787/pro/webSocket', 'ws://127.0.0.1:8787/pro/webSocket'],
    ['https://svc.example.com/base/pro/webSocket', 'wss://svc.example.com/base/pro/webSocket'],
  ])('%s becomes %s', (http, ws) => {
    expect(webSocketUrl(http)).toBe(ws)
  })
})

describe('MyWebSocket', () => {
  it('logs in on open and starts the heartbeat when the login is accepted', () => {
    const { ws } = client()
    ws.init()
    ws.init()
    expect(FakeWebSocket.instances).toHaveLength(1)
    const socket = FakeWebSocket.latest()
    socket.open()
    expect(socket.sent).toEqual([{ type: 'LOGIN_REQUEST', content: 'tok' }])
    vi.advanceTimersByTime(5000)
    expect(socket.sentTypes()).toEqual(['LOGIN_REQUEST'])
    socket.receive({ type: 'LOGIN_RESPONSE' })
    vi.advanceTimersByTime(15000)
    expect(socket.sentTypes()).toEqual(['LOGIN_REQUEST', 'HEARTBEAT_REQUEST', 'HEARTBEAT_REQUEST', 'HEARTBEAT_REQUEST'])
  })

  it('every heartbeat restarts the answer timer, so a socket whose service never answers stays connected', () => {
    const { ws } = client()
    ws.init()
    const first = FakeWebSocket.latest()
    first.open()
    first.receive({ type: 'LOGIN_RESPONSE' })
    vi.advanceTimersByTime(120000)
    expect(FakeWebSocket.instances).toHaveLength(1)
    expect(first.sentTypes().filter((type) => type === 'HEARTBEAT_REQUEST')).toHaveLength(24)
    first.receive({ type: 'HEARTBEAT_RESPONSE' })
    expect(first.closed).toBe(false)
  })

  it('a heartbeat that finds the socket no longer open replaces it five seconds later', () => {
    const { ws } = client()
    ws.init()
    const first = FakeWebSocket.latest()
    first.open()
    first.receive({ type: 'LOGIN_RESPONSE' })
    vi.advanceTimersByTime(5000)
    // The socket went quiet without a close event: the next heartbeat finds it not open.
    first.readyState = 3
    vi.advanceTimersByTime(5000)
    expect(FakeWebSocket.instances).toHaveLength(1)
    vi.advanceTimersByTime(5000)
    expect(first.closed).toBe(true)
    expect(FakeWebSocket.instances).toHaveLength(2)
  })

  it('an error followed by a close reconnects once, after five seconds', () => {
    const { ws } = client()
    ws.init()
    FakeWebSocket.latest().open()
    FakeWebSocket.latest().drop()
    vi.advanceTimersByTime(4999)
    expect(FakeWebSocket.instances).toHaveLength(1)
    vi.advanceTimersByTime(1)
    expect(FakeWebSocket.instances).toHaveLength(2)
    vi.advanceTimersByTime(60000)
    expect(FakeWebSocket.instances).toHaveLength(2)
  })

  it('without a token it does not reconnect', () => {
    const { ws } = client()
    ws.init()
    removeToken()
    FakeWebSocket.latest().drop()
    vi.advanceTimersByTime(60000)
    expect(FakeWebSocket.instances).toHaveLength(1)
  })

  it('sendMessage sends on an open socket and reconnects otherwise', () => {
    const { ws } = client()
    ws.init()
    ws.sendMessage(JSON.stringify({ type: 'X' }))
    vi.advanceTimersByTime(5000)
    expect(FakeWebSocket.instances).toHaveLength(2)
    FakeWebSocket.latest().open()
    ws.sendMessage(JSON.stringify({ type: 'X' }))
    expect(FakeWebSocket.latest().sentTypes()).toEqual(['LOGIN_REQUEST', 'X'])
  })

  it.each([
    [
      'content as an object',
      { type: 'BUSINESS_MESSAGE', content: { title: '提醒', content: '开会' } },
      { title: '提醒', body: '开会' },
    ],
    [
      'content as JSON text',
      { type: 'BUSINESS_MESSAGE', content: '{"title":"提醒"}' },
      { title: '提醒', body: '提醒' },
    ],
    [
      'fields on the frame',
      { type: 'BUSINESS_MESSAGE', title: '提醒', content: '喝水' },
      { title: '提醒', body: '喝水' },
    ],
  ])('a business message with %s is shown', (_, frame, notice) => {
    const { ws, presented } = client()
    ws.init()
    FakeWebSocket.latest().open()
    FakeWebSocket.latest().receive(frame)
    FakeWebSocket.latest().receive('not json')
    expect(presented).toEqual([notice])
  })

  it('close logs out, stops every timer and does not come back', () => {
    const { ws } = client()
    ws.init()
    const socket = FakeWebSocket.latest()
    socket.open()
    socket.receive({ type: 'LOGIN_RESPONSE' })
    ws.close()
    expect(socket.sentTypes()).toEqual(['LOGIN_REQUEST', 'LOGOUT_REQUEST'])
    expect(socket.closed).toBe(true)
    vi.advanceTimersByTime(120000)
    expect(FakeWebSocket.instances).toHaveLength(1)
    expect(vi.getTimerCount()).toBe(0)
  })

  it('a pop-up window of the shell never opens it', () => {
    installFakeShell({ label: 'notification-success-1765700000' })
    const { ws } = client()
    ws.init()
    expect(FakeWebSocket.instances).toHaveLength(0)
  })
})
