// The WebSocket channel (`MyWebSocket`, one per window, published as $webSocket): started by the
// QR-code sign-in, it logs in with the session token, keeps a heartbeat and reconnects after
// errors, silence or a close. Pop-up windows never open it.
import { getToken } from '@/core/cache'
import { getBackendBaseUrl } from '@/core/request/base-url.js'
import * as native from '@/core/native'
import { businessNotice } from './message.js'
import { presentNotice } from './notify.js'

export const WS_MESSAGE = Object.freeze({
  LOGIN_REQUEST: 'LOGIN_REQUEST',
  LOGIN_RESPONSE: 'LOGIN_RESPONSE',
  HEARTBEAT_REQUEST: 'HEARTBEAT_REQUEST',
  HEARTBEAT_RESPONSE: 'HEARTBEAT_RESPONSE',
  BUSINESS_MESSAGE: 'BUSINESS_MESSAGE',
  LOGOUT_REQUEST: 'LOGOUT_REQUEST',
})

export const WS_DEFAULTS = Object.freeze({
  heartbeatInterval: 5000,
  heartbeatTimeout: 30000,
  reconnectDelay: 5000,
})

const OPEN = 1

/**
 * The socket address: the service host with "/pro/webSocket"; a secure service gives "wss://",
 * a plain local one (tests, development) "ws://".
 */
export function webSocketUrl(httpAddress = getBackendBaseUrl('/webSocket')) {
  const base = typeof window !== 'undefined' && window.location ? window.location.href : 'http://localhost/'
  const address = new URL(httpAddress, base)
  address.protocol = address.protocol === 'http:' ? 'ws:' : 'wss:'
  return address.toString()
}

export class MyWebSocket {
  /** @param {object} [options] url, heartbeatInterval, heartbeatTimeout, reconnectDelay; `present` for tests. */
  constructor(options = {}) {
    const { present, ...settings } = options
    Object.assign(this, WS_DEFAULTS, settings)
    this.present = present ?? presentNotice
    this.socket = null
    this.heartbeatTimer = null
    this.answerTimer = null
    this.reconnectTimer = null
    this.reconnecting = false
  }

  address() {
    return this.url || webSocketUrl()
  }

  init() {
    if (this.socket) return
    if (native.isPopupWindow()) {
      console.info('弹窗窗口不建立WebSocket连接')
      return
    }
    let socket
    try {
      socket = new WebSocket(this.address())
    } catch (error) {
      console.error('WebSocket连接失败:', error)
      return
    }
    this.socket = socket
    socket.onopen = () => {
      if (socket !== this.socket) return
      const token = getToken()
      if (token) this.send({ type: WS_MESSAGE.LOGIN_REQUEST, content: token })
    }
    socket.onmessage = (event) => {
      if (socket === this.socket) this.onMessage(event.data)
    }
    socket.onerror = () => {
      if (socket === this.socket) this.reconnect()
    }
    socket.onclose = () => {
      if (socket === this.socket) this.reconnect()
    }
  }

  onMessage(data) {
    let frame
    try {
      frame = JSON.parse(data)
    } catch {
      console.warn('WebSocket消息无法解析')
      return
    }
    switch (frame?.type) {
      case WS_MESSAGE.LOGIN_RESPONSE:
        this.startHeartbeat()
        break
      case WS_MESSAGE.HEARTBEAT_RESPONSE:
        clearTimeout(this.answerTimer)
        this.answerTimer = null
        break
      case WS_MESSAGE.BUSINESS_MESSAGE: {
        const notice = businessNotice(frame)
        if (notice) this.present(notice)
        break
      }
      default:
        break
    }
  }

  send(frame) {
    try {
      this.socket.send(JSON.stringify(frame))
    } catch (error) {
      console.warn('WebSocket发送失败:', error)
    }
  }

  sendMessage(text) {
    if (this.socket && this.socket.readyState === OPEN) {
      try {
        this.socket.send(text)
      } catch (error) {
        console.warn('WebSocket发送失败:', error)
      }
    } else {
      this.reconnect()
    }
  }

  startHeartbeat() {
    this.clearHeartbeat()
    this.heartbeatTimer = setInterval(() => {
      this.sendMessage(JSON.stringify({ type: WS_MESSAGE.HEARTBEAT_REQUEST }))
      clearTimeout(this.answerTimer)
      this.answerTimer = setTimeout(() => {
        this.answerTimer = null
        this.reconnect()
      }, this.heartbeatTimeout)
    }, this.heartbeatInterval)
  }

  clearHeartbeat() {
    clearInterval(this.heartbeatTimer)
    clearTimeout(this.answerTimer)
    this.heartbeatTimer = null
    this.answerTimer = null
  }

  /** Stops every timer of the client. */
  clearTimer() {
    this.clearHeartbeat()
    clearTimeout(this.reconnectTimer)
    this.reconnectTimer = null
    this.reconnecting = false
  }

  reconnect() {
    if (!getToken() || this.reconnecting) return
    this.clearHeartbeat()
    clearTimeout(this.reconnectTimer)
    this.reconnecting = true
    this.reconnectTimer = setTimeout(() => {
      this.reconnectTimer = null
      this.drop()
      this.init()
      this.reconnecting = false
    }, this.reconnectDelay)
  }

  drop() {
    const socket = this.socket
    this.socket = null
    if (!socket) return
    socket.onopen = socket.onmessage = socket.onerror = socket.onclose = null
    try {
      socket.close()
    } catch {
      // already gone
    }
  }

  /** Ends the session on the socket and closes it for good (sign-out, expired session). */
  close() {
    this.clearTimer()
    if (this.socket && this.socket.readyState === OPEN) this.send({ type: WS_MESSAGE.LOGOUT_REQUEST })
    this.drop()
  }
}
