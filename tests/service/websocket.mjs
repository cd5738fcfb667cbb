// The page's WebSocket at /pro/webSocket (ws): a client signs in with its session token, keeps a
// heartbeat, and receives business messages that tests (or plug-ins) send with `service.wsPush`.
import http from 'node:http'
import { webRequire } from '../lib/web-modules.mjs'
import { createRequestLog } from './request-log.mjs'

const { WebSocketServer } = webRequire('ws')

/** Answers an upgrade that gets no socket with `status`, and closes the connection. */
export function refuseUpgrade(socket, status) {
  socket.on('error', () => {})
  socket.end(`HTTP/1.1 ${status} ${http.STATUS_CODES[status]}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`)
}

/**
 * The socket's side of the service: `upgrade(req, socket, head, url)` takes an upgrade the server
 * admitted (its name known, its target read as `url`).
 */
export function attachWebSocket(service) {
  const wss = new WebSocketServer({ noServer: true, maxPayload: 64 * 1024 })
  const clients = new Map() // socket -> user id (null until signed in)
  // the frames received, for tests: {type, content, userId}; only under test controls, bounded, and
  // of a socket not signed in only the type
  const frames = createRequestLog({ recording: service.testControls, payload: 'content' })

  // An upgrade answers to the same origins as the HTTP routes: a page of another site gets no socket.
  function upgrade(req, socket, head, url) {
    if (url.pathname !== '/pro/webSocket') {
      socket.destroy()
      return
    }
    if (service.isForeign(req)) return refuseUpgrade(socket, 403)
    wss.handleUpgrade(req, socket, head, (ws) => wss.emit('connection', ws))
  }

  wss.on('connection', (ws) => {
    clients.set(ws, null)
    // A frame that breaks the protocol (too long, not UTF-8, reserved bits, unmasked, an unknown
    // opcode) has already made ws close this socket with the matching code; the error is this
    // socket's alone, and unheard it would end the whole service.
    ws.on('error', () => {})
    ws.on('message', (data) => {
      try {
        answer(ws, data)
      } catch {
        ws.close(1011, 'unexpected condition')
      }
    })
    ws.on('close', () => clients.delete(ws))
  })

  /** Answers one message of a socket. */
  function answer(ws, data) {
    let frame
    try {
      frame = JSON.parse(String(data))
    } catch {
      ws.send(JSON.stringify({ type: 'ERROR', content: '无法解析的消息' }))
      return
    }
    const userId = clients.get(ws)
    const entry = { type: frame?.type, content: undefined, userId }
    frames.add(entry)
    const signedIn = userId !== null || !service.requireToken
    if (frame?.type === 'LOGIN_REQUEST') frames.keep(entry, '***', 3)
    else if (signedIn) frames.keep(entry, frame?.content, data.length)
    switch (frame?.type) {
      case 'LOGIN_REQUEST': {
        // a token is a text; anything else ({"toString": 1}, a list) is a wrong token
        const user = typeof frame.content === 'string' ? service.userOfToken(frame.content) : null
        if (!user && service.requireToken) {
          ws.send(JSON.stringify({ type: 'LOGIN_RESPONSE', success: false, content: '未登录或登录已过期' }))
          ws.close(4001, 'unauthorised')
          return
        }
        clients.set(ws, user?.id ?? null)
        ws.send(JSON.stringify({ type: 'LOGIN_RESPONSE', success: true }))
        break
      }
      case 'HEARTBEAT_REQUEST':
        ws.send(JSON.stringify({ type: 'HEARTBEAT_RESPONSE' }))
        break
      case 'LOGOUT_REQUEST':
        ws.close(1000, 'logout')
        break
      default:
        break
    }
  }

  /**
   * Sends a business message to every signed-in socket (or only to `userId`'s); a frame object is
   * sent as JSON with type BUSINESS_MESSAGE unless it names its own type. Answers the count reached.
   */
  service.wsPush = (message, { userId } = {}) => {
    const frame = typeof message === 'string' ? message : JSON.stringify({ type: 'BUSINESS_MESSAGE', ...message })
    let sent = 0
    for (const [ws, owner] of clients) {
      if (owner === null && service.requireToken) continue
      if (userId && owner !== userId) continue
      ws.send(frame)
      sent += 1
    }
    return sent
  }
  service.wsFrames = frames.entries
  Object.defineProperty(service, 'wsClientCount', {
    get: () => [...clients.values()].filter((u) => u !== null || !service.requireToken).length,
  })

  return {
    upgrade,
    close() {
      for (const ws of clients.keys()) ws.terminate()
      wss.close()
    },
  }
}
