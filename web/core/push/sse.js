// The server-event stream of the signed-in user (`GlobalSSE`, one per window, published as $sse).
// It reconnects after errors with growing delays, reopens when a hidden window becomes visible
// again, and never opens in the shell's pop-up windows (each push opens exactly one pop-up).
import { getToken } from '@/core/cache'
import { getBackendBaseUrl } from '@/core/request/base-url.js'
import * as native from '@/core/native'
import { mayRetry, reconnectDelay, SSE_DEFAULTS } from './backoff.js'
import { parseEventData } from './message.js'
import { presentNotice } from './notify.js'

export const SSE_STATUS = Object.freeze({ CLOSED: 0, CONNECTING: 1, OPEN: 2, CLOSED_BY_REQUEST: 3 })
const CORE_EVENTS = new Set(['open', 'message', 'error', 'close', 'maxRetryReached'])
const UPDATE_TOKEN_DELAY_MS = 1000

function withToken(url, token) {
  const base = typeof window !== 'undefined' && window.location ? window.location.href : 'http://localhost/'
  const address = new URL(url, base)
  address.searchParams.set('token', token)
  return address.toString()
}

export class GlobalSSE {
  /**
   * @param {object} [options] url, retryInterval, maxRetryInterval, maxRetry, jitterRatio;
   *   `random` and `present` (how a pushed message is shown) are seams for tests.
   */
  constructor(options = {}) {
    const { random, present, ...settings } = options
    Object.assign(this, SSE_DEFAULTS, { url: getBackendBaseUrl('/sse/connect') }, settings)
    this.status = SSE_STATUS.CLOSED
    this.token = ''
    this.retryCount = 0
    this.eventSource = null
    this.listeners = new Map()
    this.retryTimer = null
    this.random = random ?? Math.random
    this.present = present ?? presentNotice
    this.supported = typeof EventSource !== 'undefined'
    if (!this.supported) console.error('当前浏览器不支持SSE（EventSource），无法建立连接')
    this.watchVisibility()
  }

  watchVisibility() {
    if (typeof document === 'undefined') return
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible' && this.status === SSE_STATUS.CLOSED) {
        this.retryCount = 0
        this.connect()
      }
    })
  }

  getStatus() {
    return this.status
  }

  connect() {
    if (!this.supported) return
    if (native.isPopupWindow()) {
      console.info('弹窗窗口不建立SSE连接')
      return
    }
    if (this.status === SSE_STATUS.CONNECTING || this.status === SSE_STATUS.OPEN) {
      console.warn('SSE连接已存在或正在建立中')
      return
    }
    this.token = getToken() || ''
    if (!this.token) {
      console.warn('未获取到用户token，无法建立SSE连接')
      return
    }
    this.status = SSE_STATUS.CONNECTING
    try {
      const source = new EventSource(withToken(this.url, this.token))
      this.eventSource = source
      source.onopen = () => this.onOpen(source)
      source.onmessage = (event) => this.onMessage(source, event)
      source.onerror = () => this.onError(source)
      for (const [event, fns] of this.listeners) {
        if (CORE_EVENTS.has(event)) continue
        for (const entry of fns) source.addEventListener(event, entry.attached)
      }
    } catch (error) {
      console.error('SSE连接初始化失败', error)
      this.eventSource = null
      this.status = SSE_STATUS.CLOSED
      this.emit('error', error)
    }
  }

  onOpen(source) {
    if (source !== this.eventSource) return
    this.status = SSE_STATUS.OPEN
    this.retryCount = 0
    this.emit('open')
    console.info('SSE连接已建立')
  }

  onMessage(source, event) {
    if (source !== this.eventSource) return
    const { parsed, notice } = parseEventData(event.data)
    if (parsed === undefined) {
      this.emit('message', event.data)
      return
    }
    console.info('SSE接收到消息：', parsed)
    if (notice) this.present(notice)
    this.emit('message', parsed, event.lastEventId)
  }

  onError(source) {
    if (source !== this.eventSource) return
    this.emit('error')
    console.warn('SSE连接错误/断开，准备重连')
    this.close(false)
    if (!mayRetry(this.retryCount, this.maxRetry)) {
      console.warn(`已达到最大重连次数（${this.maxRetry}次），停止重连`)
      this.status = SSE_STATUS.CLOSED
      this.emit('maxRetryReached')
      return
    }
    this.retryCount += 1
    const count = this.retryCount
    const delay = reconnectDelay(count, this, this.random)
    clearTimeout(this.retryTimer)
    this.retryTimer = setTimeout(() => {
      this.retryTimer = null
      console.info(`第${count}次重连，${delay}毫秒后执行...`)
      this.connect()
    }, delay)
  }

  /** Closes the stream. On request (sign-out) it stays closed; otherwise errors and visibility reopen it. */
  close(byRequest = true) {
    if (this.eventSource) {
      const source = this.eventSource
      this.eventSource = null
      try {
        source.close()
      } catch {
        // already closed
      }
    }
    if (byRequest) {
      clearTimeout(this.retryTimer)
      this.retryTimer = null
    }
    this.status = byRequest ? SSE_STATUS.CLOSED_BY_REQUEST : SSE_STATUS.CLOSED
    this.emit('close')
    console.info('SSE连接已关闭')
  }

  updateToken(token) {
    this.token = token || ''
    if (this.status === SSE_STATUS.OPEN) {
      this.close()
      setTimeout(() => this.connect(), UPDATE_TOKEN_DELAY_MS)
    }
  }

  addListener(event, fn) {
    if (typeof fn !== 'function') return
    const entry = { fn, attached: (e) => this.callListener(event, fn, [e]) }
    if (!this.listeners.has(event)) this.listeners.set(event, [])
    this.listeners.get(event).push(entry)
    if (!CORE_EVENTS.has(event) && this.eventSource) this.eventSource.addEventListener(event, entry.attached)
  }

  removeListener(event, fn) {
    const entries = this.listeners.get(event) || []
    const removed = fn ? entries.filter((entry) => entry.fn === fn) : entries
    for (const entry of removed) this.eventSource?.removeEventListener(event, entry.attached)
    const kept = entries.filter((entry) => !removed.includes(entry))
    if (kept.length) this.listeners.set(event, kept)
    else this.listeners.delete(event)
  }

  callListener(event, fn, args) {
    try {
      fn(...args)
    } catch (error) {
      console.error(`SSE事件${event}回调执行失败`, error)
    }
  }

  emit(event, ...args) {
    for (const entry of [...(this.listeners.get(event) || [])]) this.callListener(event, entry.fn, args)
  }
}

let instance = null

/** The window's one stream client. */
export const sseInstance = {
  getInstance(options) {
    if (!instance) instance = new GlobalSSE(options)
    return instance
  },
  destroy() {
    if (instance) instance.close()
    instance = null
  },
  /** The instance when one was created, without creating it. */
  peek() {
    return instance
  },
}
